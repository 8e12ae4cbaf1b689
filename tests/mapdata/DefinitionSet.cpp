/*
 * Loads every map definition once for the tests, together with what the tests expect of them. The
 * constructor first reads maplist.xml into families and a flat file list, then reads
 * expectations.txt into block uses and intended overlaps, and finally loads each listed file with
 * TSarvoMemoryMap. LoadMaps walks Files_, so it only works after ReadCatalogue has filled that
 * list. A file that fails to load gets an error text instead of a map. The lookups return null, an
 * empty string or an empty list for unknown names.
 */
#include "DefinitionSet.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

using SarvoMap::TSarvoMemoryMap;

// The function-local static is built on the first call. If the constructor throws, the exception
// reaches that caller, and the next call tries construction again.
const DefinitionSet& DefinitionSet::Get() {
  static const DefinitionSet set;
  return set;
}

// The data folder is found through the KELMO_SOURCE_DIR macro at build time, not relative to the
// running executable.
std::filesystem::path DefinitionSet::DataDir() { return std::filesystem::path(KELMO_SOURCE_DIR) / "drv_base"; }

DefinitionSet::DefinitionSet() {
  ReadCatalogue();
  ReadExpectations();
  LoadMaps();
}

// A family without a system attribute gets -1, and one without a type gets 0. rpp.xml is appended
// after all catalogue maps because no family lists it.
void DefinitionSet::ReadCatalogue() {
  pugi::xml_document document;
  if (!document.load_file((DataDir() / "maplist.xml").c_str()))
    throw std::runtime_error("maplist.xml cannot be read");
  for (const pugi::xml_node& node : document.document_element().children("family")) {
    Family family;
    family.Type = node.attribute("type").as_int();
    family.System = node.attribute("system").as_int(-1);
    family.Last = node.attribute("last").value();
    for (const pugi::xml_node& map : node.children("map")) {
      const std::string name = map.attribute("name").value();
      family.Maps.push_back(name);
      Files_.push_back(name);
      for (const pugi::xml_node& other : map.children("compatible"))
        family.Compatible[name].push_back(other.attribute("name").value());
    }
    Families_.push_back(std::move(family));
  }
  Files_.push_back("rpp.xml");
}

// Only lines with at least four words count. Shorter lines, lines starting with '#' and unknown
// kinds are skipped. An overlap is stored in both orders, so OverlapIntended finds it whichever
// block sorts first.
void DefinitionSet::ReadExpectations() {
  std::ifstream in(std::filesystem::path(KELMO_SOURCE_DIR) / "tests" / "mapdata" / "expectations.txt");
  if (!in) throw std::runtime_error("tests/mapdata/expectations.txt cannot be read");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, file, a, b;
    if (!(words >> kind >> file >> a >> b) || kind.starts_with('#')) continue;
    if (kind == "use") Uses_[file].push_back({a, b});
    if (kind == "overlap") {
      Overlaps_.insert({file + " " + a, b});
      Overlaps_.insert({file + " " + b, a});
    }
  }
}

// A name listed twice is loaded only once. The loader's exception text is kept rather than
// propagated, so one broken file does not stop the others from loading.
void DefinitionSet::LoadMaps() {
  for (const std::string& file : Files_) {
    if (Maps_.count(file) || Errors_.count(file)) continue;
    try {
      Maps_[file] = std::make_unique<TSarvoMemoryMap>(DataDir() / file);
    } catch (const std::exception& error) {
      Errors_[file] = error.what();
    }
  }
}

const TSarvoMemoryMap* DefinitionSet::Map(const std::string& file) const {
  const auto it = Maps_.find(file);
  return it == Maps_.end() ? nullptr : it->second.get();
}

std::string DefinitionSet::LoadError(const std::string& file) const {
  const auto it = Errors_.find(file);
  return it == Errors_.end() ? std::string() : it->second;
}

// The static empty vector lets a missing file get a valid reference back.
const std::vector<DefinitionSet::Use>& DefinitionSet::Uses(const std::string& file) const {
  static const std::vector<Use> none;
  const auto it = Uses_.find(file);
  return it == Uses_.end() ? none : it->second;
}

bool DefinitionSet::OverlapIntended(const std::string& file, const std::string& a, const std::string& b) const {
  return Overlaps_.count({file + " " + a, b}) != 0;
}
