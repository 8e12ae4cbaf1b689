/*
 * Header-only helpers for the configuration-model tests. Fixtures are read from the configmodel
 * folder under the KELMO_TEST_DATA_DIR macro, and maps load from there or from definition XML
 * built in strings. ScratchDir gives each test an empty folder for the files it writes. WriteFile
 * and ReadFile move bytes without translation, so CR LF lines and binary headers survive.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "configmodel/SarvoMemoryMap.h"

// Shared helpers of the configuration-model tests: the fixture folder, a scratch
// folder per test and small definitions written inline.
namespace ConfigTest {

inline std::filesystem::path FixtureDir() { return std::filesystem::path(KELMO_TEST_DATA_DIR) / "configmodel"; }

inline std::unique_ptr<SarvoMap::TSarvoMemoryMap> LoadFixture(const std::string& name) {
  return std::make_unique<SarvoMap::TSarvoMemoryMap>(FixtureDir() / name);
}

inline std::unique_ptr<SarvoMap::TSarvoMemoryMap> Map16() { return LoadFixture("305_e_1_7_0.xml"); }
inline std::unique_ptr<SarvoMap::TSarvoMemoryMap> Map48() { return LoadFixture("305_e_1_9_0.xml"); }

// A fresh empty folder removed with the object.
class ScratchDir {
 public:
  ScratchDir() {
    // The process id, plus a counter shared by every ScratchDir in the process, keeps names
    // distinct between concurrent test processes and between objects within one.
    static int counter = 0;
    Path_ = std::filesystem::temp_directory_path() /
            ("kelmo-config-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // Clears whatever an earlier process with the same id left under this name.
    std::filesystem::remove_all(Path_);
    std::filesystem::create_directories(Path_);
  }
  ~ScratchDir() {
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(Path_, ec);
  }
  const std::filesystem::path& Path() const { return Path_; }
  std::filesystem::path operator/(const std::string& name) const { return Path_ / name; }

 private:
  std::filesystem::path Path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& content) {
  // Binary mode, so no line-end translation touches the content.
  std::ofstream out(path, std::ios::binary);
  out << content;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One block element of a definition.
inline std::string BlockXml(const std::string& name, const std::string& className, int address, int size,
                            const std::string& access, const std::string& type, const std::string& value) {
  // Arguments go into the markup unescaped, so callers pass plain names and values.
  return "<B name=\"" + name + "\" access=\"" + access + "\"><ClassName>" + className + "</ClassName><Address>" +
         std::to_string(address) + "</Address><Size>" + std::to_string(size) + "</Size><FactoryValue type=\"" +
         type + "\">" + value + "</FactoryValue></B>";
}

// Defaults: a 64-byte map, firmware 1.9.0 and device type 305.
inline std::string DefinitionXml(const std::string& blocks, int size = 64, const std::string& fwver = "1.9.0") {
  return "<map devprefix=\"T\" fwver=\"" + fwver + "\" size=\"" + std::to_string(size) + "\" devtype=\"305\">" +
         blocks + "</map>";
}

inline std::unique_ptr<SarvoMap::TSarvoMemoryMap> MapFromBlocks(const std::string& blocks, int size = 64,
                                                                const std::string& fwver = "1.9.0") {
  return SarvoMap::TSarvoMemoryMap::FromXmlText(DefinitionXml(blocks, size, fwver), "inline.xml");
}

}  // namespace ConfigTest
