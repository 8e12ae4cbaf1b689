#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "configmodel/SarvoMemoryMap.h"

// Every definition of the data folder, loaded once with the program's own loader, together
// with what the catalogue and the generator's expectation list say about them.
class DefinitionSet {
 public:
  struct Family {
    int Type = 0;
    int System = -1;
    std::string Last;
    std::vector<std::string> Maps;
    std::map<std::string, std::vector<std::string>> Compatible;
  };
  struct Use {
    std::string Block;
    std::string ClassName;  // "*" when any class will do
  };

  static const DefinitionSet& Get();

  static std::filesystem::path DataDir();
  const std::vector<Family>& Families() const { return Families_; }
  // File names of every definition: the catalogue's maps and the radio-module definition.
  const std::vector<std::string>& Files() const { return Files_; }
  // The loaded map, or null when loading failed (LoadError then tells why).
  const SarvoMap::TSarvoMemoryMap* Map(const std::string& file) const;
  std::string LoadError(const std::string& file) const;
  const std::vector<Use>& Uses(const std::string& file) const;
  bool OverlapIntended(const std::string& file, const std::string& a, const std::string& b) const;

 private:
  DefinitionSet();
  void ReadCatalogue();
  void ReadExpectations();
  void LoadMaps();

  std::vector<Family> Families_;
  std::vector<std::string> Files_;
  std::map<std::string, std::unique_ptr<SarvoMap::TSarvoMemoryMap>> Maps_;
  std::map<std::string, std::string> Errors_;
  std::map<std::string, std::vector<Use>> Uses_;
  std::set<std::pair<std::string, std::string>> Overlaps_;
};
