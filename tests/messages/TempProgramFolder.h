/*
 * Test fixture that gives each test an empty temporary program folder with drv_base and help. It
 * points Mui's folder setting at that folder and clears the language for the test, then restores
 * both settings and deletes the folder.
 */
#pragma once
// A throw-away program folder (with drv_base/ and help/) for catalogue and help
// tests, and restoration of the module's global language and folder settings.

#include "messages/Mui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class TempProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep concurrent runs and different tests from sharing a
        // folder; remove_all clears whatever an interrupted earlier run left.
        root_ = std::filesystem::temp_directory_path() /
                ("kelmo-messages-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "drv_base");
        std::filesystem::create_directories(root_ / "help");
        // The settings are saved before being changed so TearDown can put back exactly what was
        // set before this test.
        savedFolder_ = Mui::ProgramFolder();
        savedLanguage_ = Mui::CurrentLanguage();
        Mui::SetProgramFolder(root_.string() + "/");
        Mui::SetCurrentLanguage("");
    }

    void TearDown() override {
        Mui::SetProgramFolder(savedFolder_);
        Mui::SetCurrentLanguage(savedLanguage_);
        std::filesystem::remove_all(root_);
    }

    void WriteFile(const std::string& relativePath, const std::string& content) {
        std::ofstream out(root_ / relativePath, std::ios::binary);
        out << content;
    }

    void WriteCatalogue(const std::string& language, const std::string& body) {
        // Catalogues are named Messages.<language>.xml in drv_base, and body goes between the
        // messages tags after a UTF-8 XML declaration.
        WriteFile("drv_base/Messages." + language + ".xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<messages>\n" + body + "</messages>\n");
    }

    std::filesystem::path root_;

private:
    std::string savedFolder_;
    std::string savedLanguage_;
};
