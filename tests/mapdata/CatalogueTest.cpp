// The catalogue finds a definition for every device type and lists compatibility only
// between definitions of one layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "DefinitionSet.h"
#include "configmodel/DeviceGeneration.h"
#include "configmodel/MapCatalogue.h"
#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"

using SarvoMap::TMapCatalogue;
using SarvoMap::TSarvoDescriptor;

namespace {

// Every test reads the same DefinitionSet, built once on the first call of DefinitionSet::Get, so
// all definitions are parsed once per test run.
const DefinitionSet& Set() { return DefinitionSet::Get(); }

// Builds the descriptor a device would report. The letter goes to byte 2 and the line to byte 3.
// For example, Descriptor(305, 'e', 'M', 1, 7, 5) stands for type 305, 'e' in byte 2, 'M' in byte
// 3 and version 1.7.5. The classic cases below put the line letter in byte 2 and 'd' in byte 3
// instead.
TSarvoDescriptor Descriptor(int type, char letter, char line, int major, int minor, int build) {
  TSarvoDescriptor d;
  d.SetDeviceType(static_cast<std::uint16_t>(type));
  d.SetU8(2, static_cast<std::uint8_t>(letter));
  d.SetU8(3, static_cast<std::uint8_t>(line));
  d.SetVersion(static_cast<std::uint8_t>(major), static_cast<std::uint8_t>(minor), static_cast<std::uint8_t>(build));
  return d;
}

// DeviceType is only a label for SCOPED_TRACE. Reported is what the lookups receive.
struct DeviceCase {
  const char* DeviceType;
  TSarvoDescriptor Reported;
};

}  // namespace

// One shared set spans all families, so a map name that appears in two different families also
// counts as listed twice. rpp.xml is checked on its own because ReadCatalogue appends it outside
// any family.
TEST(MapCatalogue, EveryNameItListsIsADefinitionFile) {
  std::set<std::string> listed;
  for (const auto& family : Set().Families()) {
    EXPECT_TRUE(std::filesystem::exists(DefinitionSet::DataDir() / family.Last)) << family.Last;
    for (const auto& map : family.Maps) {
      // insert().second is false when the name was already in the set.
      EXPECT_TRUE(listed.insert(map).second) << map << " is listed twice";
      // at() needs an entry for every listed map. ReadCatalogue creates one only when the map has
      // at least one compatible element; without one, at() throws std::out_of_range.
      for (const auto& other : family.Compatible.at(map))
        EXPECT_TRUE(std::filesystem::exists(DefinitionSet::DataDir() / other)) << other;
    }
  }
  EXPECT_TRUE(std::filesystem::exists(DefinitionSet::DataDir() / "rpp.xml"));
}

// A listed firmware must find exactly its own file, the one whose name MapFileName derives from
// the descriptor, and not a fallback. Only major and minor are compared against the loaded map,
// not the build.
TEST(MapCatalogue, EveryDeviceTypeFindsItsOwnDefinition) {
  const DeviceCase cases[] = {
      {"QVM-M-e", Descriptor(305, 'e', 'M', 1, 7, 5)},    {"QVM-M-e (1.6.3)", Descriptor(305, 'e', 'M', 1, 6, 3)},
      {"QVM-M-e-9", Descriptor(305, 'e', 'M', 1, 9, 4)},  {"QVM-M-d", Descriptor(305, 'M', 'd', 1, 5, 0)},
      {"QVM-D-e", Descriptor(305, 'e', 'D', 3, 11, 4)},   {"QVM-D-e-13", Descriptor(305, 'e', 'D', 3, 13, 3)},
      {"QVM-D-d", Descriptor(305, 'D', 'd', 3, 5, 0)},    {"QV-D-e", Descriptor(305, 'e', 'D', 5, 6, 0)},
      {"QV-D-d", Descriptor(305, 'D', 'd', 5, 2, 0)},     {"QVM-MRO", Descriptor(18, 0, 'd', 1, 2, 0)},
      {"QVM-RPU-VELD", Descriptor(18, 0, 'd', 6, 0, 0)},  {"QVM-RPU", Descriptor(18, 0, 'd', 10, 3, 0)},
      {"QVM-RPU-NEW", Descriptor(18, 0, 'd', 10, 4, 0)},
  };
  const TMapCatalogue catalogue(DefinitionSet::DataDir());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.DeviceType);
    const auto path = catalogue.FindMapPath(c.Reported);
    EXPECT_EQ(path.filename().string(), TMapCatalogue::MapFileName(c.Reported));
    const auto map = catalogue.FindMapFile(c.Reported);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(SarvoMap::VersionMajor(*map), c.Reported.Major());
    EXPECT_EQ(SarvoMap::VersionMinor(*map), c.Reported.Minor());
  }
}

// FindLatestMapFile takes the type and the system number and returns a bare file name. For
// example, system 1 of type 305 must give 305_e_1_9_4.xml, not the older 305_e_1_7_5.xml.
TEST(MapCatalogue, DemoSystemsOpenTheNewestDefinitionOfTheirFamily) {
  const TMapCatalogue catalogue(DefinitionSet::DataDir());
  const struct {
    int Type, System;
    const char* Expected;
  } cases[] = {{305, 1, "305_e_1_9_4.xml"}, {305, 3, "305_e_3_13_3.xml"}, {305, 5, "305_e_5_6_0.xml"},
               {305, 7, "305_e_7_1_0.xml"}, {18, 0, "18_d_10_4.xml"}};
  for (const auto& c : cases) EXPECT_EQ(catalogue.FindLatestMapFile(c.Type, c.System), c.Expected);
}

// Blocks are compared by index, so two compatible definitions must also list their blocks in the
// same order, not merely hold the same set.
TEST(MapCatalogue, CompatibleDefinitionsShareTheirLayoutBlockForBlock) {
  const TMapCatalogue catalogue(DefinitionSet::DataDir());
  // Counting the pairs keeps the test from passing vacuously when the catalogue lists no
  // compatible entries.
  int pairs = 0;
  for (const auto& family : Set().Families())
    for (const auto& [name, others] : family.Compatible)
      for (const auto& other : others) {
        SCOPED_TRACE(name + " <- " + other);
        const auto* a = Set().Map(name);
        const auto* b = Set().Map(other);
        // An ASSERT here returns from the whole test body, not just from this pair, so later pairs
        // go unchecked after the first failure.
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->MemSize(), b->MemSize());
        ASSERT_EQ(a->Count(), b->Count());
        for (int i = 0; i < a->Count(); ++i) {
          const auto& x = *a->Blocks()[i];
          const auto& y = *b->Blocks()[i];
          EXPECT_EQ(x.Name(), y.Name());
          EXPECT_EQ(x.ClassName(), y.ClassName()) << x.Name();
          EXPECT_EQ(x.Address(), y.Address()) << x.Name();
          EXPECT_EQ(x.Size(), y.Size()) << x.Name();
          EXPECT_EQ(x.Access(), y.Access()) << x.Name();
        }
        // The listing map's descriptor goes first as current and the listed one second as loaded,
        // matching the argument order of IsCompatibleMap.
        TSarvoDescriptor current, loaded;
        ASSERT_TRUE(SarvoMap::GetDescriptor(*a, current));
        ASSERT_TRUE(SarvoMap::GetDescriptor(*b, loaded));
        EXPECT_TRUE(catalogue.IsCompatibleMap(current, loaded));
        ++pairs;
      }
  EXPECT_GT(pairs, 0);
}

// Versions 1.7.x and 1.9.4 of one line differ in layout and must be rejected in both directions.
// 1.7.5 against 1.7.3 shows that a differing build alone does not break compatibility.
TEST(MapCatalogue, DefinitionsOfDifferentLayoutsAreNotCompatible) {
  const TMapCatalogue catalogue(DefinitionSet::DataDir());
  const auto older = Descriptor(305, 'e', 'M', 1, 7, 5);
  const auto wider = Descriptor(305, 'e', 'M', 1, 9, 4);
  EXPECT_FALSE(catalogue.IsCompatibleMap(wider, older));
  EXPECT_FALSE(catalogue.IsCompatibleMap(older, wider));
  EXPECT_TRUE(catalogue.IsCompatibleMap(older, Descriptor(305, 'e', 'M', 1, 7, 3)));
}

// A firmware build the catalogue does not list takes the newest definition of its own
// generation: a 16-partition panel never gets the 48-partition layout its family's
// "last" describes, and a classic panel never an extended one. Where the family has
// nothing of the device's generation there is no map.
TEST(MapCatalogue, UnlistedFirmwareFallsBackWithinItsGeneration) {
  // Each case names the file the fallback must pick. For example, 1.5.0 and 1.7.4 both land on
  // 305_e_1_7_5.xml, while 1.8.0 and 1.9.7 land on the wider 305_e_1_9_4.xml.
  const TMapCatalogue catalogue(DefinitionSet::DataDir());
  const struct {
    const char* Device;
    TSarvoDescriptor Reported;
    const char* Expected;  // "" for no map
  } cases[] = {
      {"QVM-M-e 1.7.4", Descriptor(305, 'e', 'M', 1, 7, 4), "305_e_1_7_5.xml"},
      {"QVM-M-e 1.5.0", Descriptor(305, 'e', 'M', 1, 5, 0), "305_e_1_7_5.xml"},
      {"QVM-M-e-9 1.8.0", Descriptor(305, 'e', 'M', 1, 8, 0), "305_e_1_9_4.xml"},
      {"QVM-M-e-9 1.9.7", Descriptor(305, 'e', 'M', 1, 9, 7), "305_e_1_9_4.xml"},
      {"QVM-D-e 3.11.9", Descriptor(305, 'e', 'D', 3, 11, 9), "305_e_3_11_4.xml"},
      {"QVM-D-e-13 3.12.0", Descriptor(305, 'e', 'D', 3, 12, 0), "305_e_3_13_3.xml"},
      {"QVM-M-d 1.6", Descriptor(305, 'M', 'd', 1, 6, 0), "305_d_1_5.xml"},
      {"QVM-D-d 3.9", Descriptor(305, 'D', 'd', 3, 9, 0), "305_d_3_5.xml"},
      {"QV-D-e 5.7.0", Descriptor(305, 'e', 'D', 5, 7, 0), "305_e_5_6_0.xml"},
      {"QV-D-d 5.3", Descriptor(305, 'D', 'd', 5, 3, 0), "305_d_5_2.xml"},
      {"receiver 10.9", Descriptor(18, 0, 'd', 10, 9, 0), "18_d_10_4.xml"},
      {"classic system 7", Descriptor(305, 'D', 'd', 7, 0, 0), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Device);
    // For the no-map case, the filename of the returned path is compared with "", so FindMapPath
    // must yield a path without a file name.
    EXPECT_EQ(catalogue.FindMapPath(c.Reported).filename().string(), c.Expected);
    const auto map = catalogue.FindMapFile(c.Reported);
    // The map must be null exactly when Expected is the empty string.
    EXPECT_EQ(map != nullptr, *c.Expected != '\0');
    // A fallback map must also pass the same fit check a write path uses for the reported device.
    if (map) EXPECT_TRUE(SarvoMap::MapFitsDevice(*map, SarvoMap::ToIdentification(c.Reported)));
  }
}

// Every definition fits the devices it is listed for and no device of another layout:
// a write path can prove with it that a map belongs to the connected device.
TEST(MapFitsDevice, EveryDefinitionFitsItsOwnGenerationOnly) {
  // Collects the descriptor of every catalogue map. rpp.xml is not in any family and so takes no
  // part.
  std::vector<std::pair<std::string, TSarvoDescriptor>> own;
  for (const auto& family : Set().Families())
    for (const auto& name : family.Maps) {
      const auto* map = Set().Map(name);
      ASSERT_NE(map, nullptr) << name;
      TSarvoDescriptor d;
      ASSERT_TRUE(SarvoMap::GetDescriptor(*map, d)) << name;
      own.emplace_back(name, d);
    }
  // This is a full cross product, self pairs included. A map must fit the device of every other
  // map with the same memory size and a layout-sharing generation, and of no other map. A map must
  // always fit its own device.
  for (const auto& [name, descriptor] : own) {
    const auto& map = *Set().Map(name);
    for (const auto& [otherName, other] : own) {
      const bool sameLayout = Set().Map(otherName)->MemSize() == map.MemSize() &&
                              SarvoMap::TDeviceGeneration::OfMap(*Set().Map(otherName))
                                  .SharesLayoutWith(SarvoMap::TDeviceGeneration::OfMap(map));
      EXPECT_EQ(SarvoMap::MapFitsDevice(map, SarvoMap::ToIdentification(other)), sameLayout)
          << name << " for a device of " << otherName;
    }
  }
  // Spot checks against the wide 1.9 layout. The second field packs 'e' into the low byte and 'M'
  // into the high byte. A 1.7.4 device is refused, an unlisted 1.9.9 build is accepted, and type
  // 26 is refused.
  const auto& wide = *Set().Map("305_e_1_9_4.xml");
  EXPECT_FALSE(SarvoMap::MapFitsDevice(wide, TDeviceDescriptor{305, 'e' | ('M' << 8), 1, 7, 4}));
  EXPECT_TRUE(SarvoMap::MapFitsDevice(wide, TDeviceDescriptor{305, 'e' | ('M' << 8), 1, 9, 9}));
  EXPECT_FALSE(SarvoMap::MapFitsDevice(wide, TDeviceDescriptor{26, 'e', 1, 9, 4}));  // a device of unknown memory
}
