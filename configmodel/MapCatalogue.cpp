/*
 * Resolves a device descriptor to a memory-map definition file by way of the catalogue
 * "maplist.xml" in the data folder. Choose builds the expected file name from the descriptor,
 * reparses the catalogue and walks the family elements that match the device: an exact entry wins,
 * otherwise Fallback opens candidate definitions and keeps one that fits the device. FindMapPath
 * and FindMapFile both go through Choose, and FindMapFile reuses any map Fallback has already
 * built. IsCompatibleMap reads compatible names nested inside a definition's entry, and
 * FindLatestMapFile reads a family's "last" attribute.
 */
#include "configmodel/MapCatalogue.h"

#include <pugixml.hpp>
#include <tuple>
#include <vector>

#include "configmodel/DeviceGeneration.h"
#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"

namespace SarvoMap {
namespace {

constexpr int kPanel = TSarvoDescriptor::kPanelType;
constexpr int kReceiver = TSarvoDescriptor::kReceiverType;

// Catalogue names are plain file names inside the data folder; anything that could
// reach outside it is treated as no entry.
bool IsPlainFileName(const std::string& name) {
  // For example "305_d_1_2.xml" passes, while "../x.xml", "sub\\x.xml" and "C:x.xml" fail on their
  // separator characters, and an empty name fails as well.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find(':') == std::string::npos;
}

bool LoadCatalogue(const std::filesystem::path& directory, pugi::xml_document& document) {
  // False when the file is missing or malformed; the callers then behave as if nothing were
  // listed.
  return static_cast<bool>(document.load_file((directory / "maplist.xml").c_str()));
}

// A family entry that matches a descriptor's type (and system for panels).
bool FamilyMatches(const pugi::xml_node& family, int type, int system) {
  // A missing or non-numeric attribute reads as -1.
  const int familyType = family.attribute("type").as_int(-1);
  if (familyType != type) return false;
  // For panels Choose and IsCompatibleMap pass the descriptor's Major as `system`.
  if (type == kPanel) return family.attribute("system").as_int(-1) == system;
  // Types other than panel and receiver never match, even when the attribute equals them.
  return type == kReceiver;
}

// Looks only at direct element children and returns the first match; the returned node is empty
// (false) when nothing matches.
pugi::xml_node FindMapEntry(const pugi::xml_node& family, const std::string& fileName) {
  for (const pugi::xml_node& entry : family.children())
    if (entry.type() == pugi::node_element && fileName == entry.attribute("name").value()) return entry;
  return {};
}

// The definition's own descriptor, as its factory value gives it.
bool GetFactoryDescriptor(const TSarvoMemoryMap& map, TSarvoDescriptor& descriptor) {
  // A definition without a "descriptor" block yields false, so Fallback skips it.
  const TConfigBlockBase* block = map.Find("descriptor");
  if (!block) return false;
  // Zero first: a shorter factory value leaves the remaining bytes zero, and a longer one is cut
  // to the descriptor's size.
  descriptor.Bytes.fill(0);
  const auto& factory = block->FactoryValue();
  std::copy_n(factory.begin(), std::min(factory.size(), descriptor.Bytes.size()), descriptor.Bytes.begin());
  return true;
}

bool IsNewer(const TSarvoDescriptor& a, const TSarvoDescriptor& b) {
  // Compares lexicographically: 2.0.0 is newer than 1.9.9, and equal versions are not newer.
  return std::make_tuple(a.Major(), a.Minor(), a.Build()) > std::make_tuple(b.Major(), b.Minor(), b.Build());
}

}  // namespace

TMapCatalogue::TMapCatalogue(std::filesystem::path dataDirectory) : DataDirectory_(std::move(dataDirectory)) {}

// Example: a panel with variant 'e' and version 3.1.7 gives "305_e_3_1_7.xml"; with any other
// variant it gives "305_d_3_1.xml", and the build is dropped.
std::string TMapCatalogue::MapFileName(const TSarvoDescriptor& d) {
  const auto n = [](int v) { return std::to_string(v); };
  if (d.DeviceType() == kPanel) {
    if (d.VariantLetter() == 'e')
      return "305_e_" + n(d.Major()) + "_" + n(d.Minor()) + "_" + n(d.Build()) + ".xml";
    return "305_d_" + n(d.Major()) + "_" + n(d.Minor()) + ".xml";
  }
  if (d.DeviceType() == kReceiver) return "18_d_" + n(d.Major()) + "_" + n(d.Minor()) + ".xml";
  return {};
}

std::unique_ptr<TSarvoMemoryMap> TMapCatalogue::OpenMapFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code overload does not throw, so a missing file or a failing check returns null.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
  return std::make_unique<TSarvoMemoryMap>(path);
}

std::filesystem::path TMapCatalogue::FindMapPath(const TSarvoDescriptor& descriptor) const {
  return Choose(descriptor).Path;
}

std::unique_ptr<TSarvoMemoryMap> TMapCatalogue::FindMapFile(const TSarvoDescriptor& descriptor) const {
  TChoice choice = Choose(descriptor);
  // The fallback's map has already been parsed to judge it, so it is handed on instead of being
  // opened a second time.
  if (choice.Map) return std::move(choice.Map);
  return choice.Path.empty() ? nullptr : OpenMapFile(choice.Path);
}

TMapCatalogue::TChoice TMapCatalogue::Choose(const TSarvoDescriptor& descriptor) const {
  const std::string expected = MapFileName(descriptor);
  // An unsupported device type returns the empty choice without reading the catalogue.
  if (expected.empty()) return {};
  pugi::xml_document catalogue;
  if (!LoadCatalogue(DataDirectory_, catalogue)) return {};
  const int type = descriptor.DeviceType();
  TChoice chosen;
  for (const pugi::xml_node& family : catalogue.document_element().children()) {
    if (family.type() != pugi::node_element || !FamilyMatches(family, type, descriptor.Major())) continue;
    // An exact entry returns only a path, without checking that the file exists; FindMapFile then
    // opens it and may get null.
    if (FindMapEntry(family, expected)) return {DataDirectory_ / expected, nullptr};
    // Each matching receiver family overwrites the previous result, even with an empty one, so the
    // last family's fallback is the one that counts.
    chosen = Fallback(family, descriptor);
    // A later receiver family may still list the exact name; panels stop here.
    if (type == kPanel) break;
  }
  // Empty when no family matched or the fallback found nothing that fits.
  return chosen;
}

// The family's newest definition, "last", when it describes the device's generation
// (firmware family, partition count, memory size); otherwise the newest definition
// the family lists that does. A firmware build the catalogue does not know shares
// the layout of its generation, never that of another one.
TMapCatalogue::TChoice TMapCatalogue::Fallback(const pugi::xml_node& family, const TSarvoDescriptor& descriptor) const {
  // Index 0 is "last"; an absent attribute gives an empty name, which IsPlainFileName rejects.
  // Listed entries follow, and they may repeat the "last" name.
  std::vector<std::string> candidates{family.attribute("last").value()};
  for (const pugi::xml_node& entry : family.children())
    if (entry.type() == pugi::node_element) candidates.emplace_back(entry.attribute("name").value());
  TChoice best;
  TSarvoDescriptor bestOwn;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!IsPlainFileName(candidates[i])) continue;
    auto map = OpenMapFile(DataDirectory_ / candidates[i]);
    TSarvoDescriptor own;
    // Candidates that cannot be opened, do not fit the device or have no descriptor block are
    // skipped.
    if (!map || !MapFitsDevice(*map, descriptor) || !GetFactoryDescriptor(*map, own)) continue;
    // A fitting "last" is taken at once, without any version comparison.
    if (i == 0) return {DataDirectory_ / candidates[i], std::move(map)};
    // IsNewer is strict, so among equal versions the entry listed first is kept.
    if (!best.Map || IsNewer(own, bestOwn)) {
      best = {DataDirectory_ / candidates[i], std::move(map)};
      bestOwn = own;
    }
  }
  return best;
}

std::unique_ptr<TSarvoMemoryMap> TMapCatalogue::FindMapFileOf(const TSarvoMemoryMap& map) const {
  TSarvoDescriptor descriptor;
  // When the map yields no descriptor there is nothing to look up.
  if (!GetDescriptor(map, descriptor)) return nullptr;
  return FindMapFile(descriptor);
}

std::string TMapCatalogue::FindLatestMapFile(int deviceType, int system) const {
  pugi::xml_document catalogue;
  if (!LoadCatalogue(DataDirectory_, catalogue)) return {};
  for (const pugi::xml_node& family : catalogue.document_element().children()) {
    // The first family of matching type (and system, for panels) decides. An unusable "last"
    // returns empty rather than moving on to a later family.
    if (family.type() != pugi::node_element || family.attribute("type").as_int(-1) != deviceType) continue;
    if (deviceType == kPanel && family.attribute("system").as_int(-1) != system) continue;
    const std::string last = family.attribute("last").value();
    return IsPlainFileName(last) ? last : std::string();
  }
  return {};
}

bool TMapCatalogue::IsCompatibleMap(const TSarvoDescriptor& current, const TSarvoDescriptor& other) const {
  const int type = current.DeviceType();
  // Descriptors of different types are never compatible, and neither is any type other than panel
  // or receiver.
  if (type != other.DeviceType() || (type != kPanel && type != kReceiver)) return false;
  // Panels of different Major never match, because the family is chosen by the current
  // descriptor's Major.
  if (type == kPanel && current.Major() != other.Major()) return false;
  const std::string currentName = MapFileName(current);
  const std::string otherName = MapFileName(other);
  pugi::xml_document catalogue;
  if (!LoadCatalogue(DataDirectory_, catalogue)) return false;
  for (const pugi::xml_node& family : catalogue.document_element().children()) {
    if (family.type() != pugi::node_element || !FamilyMatches(family, type, current.Major())) continue;
    // The current definition's entry must be listed in the family; compatible names are nested as
    // children of that entry.
    const pugi::xml_node entry = FindMapEntry(family, currentName);
    if (!entry) {
      // Panels consult only their first matching family; receivers go on to later families.
      if (type == kPanel) return false;
      continue;
    }
    return static_cast<bool>(FindMapEntry(entry, otherName));
  }
  return false;
}

}  // namespace SarvoMap
