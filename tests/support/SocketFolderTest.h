#pragma once
// A test with a folder of its own (removed afterwards) holding the socket a simulator
// process serves on, and reading back what a file holds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

class TSocketFolderTest : public ::testing::Test {
protected:
    explicit TSocketFolderTest(std::string prefix) : m_prefix(std::move(prefix)) {}

    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / (m_prefix + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        socket = folder / "sim.sock";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::string Contents(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder;
    std::filesystem::path socket;

private:
    std::string m_prefix;
};
