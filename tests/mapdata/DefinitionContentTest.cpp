// Every definition loads with the program's loader and holds what the devices, the
// configuration files and the settings pages rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "DefinitionSet.h"
#include "configmodel/MapCatalogue.h"
#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"

using SarvoMap::TSarvoDescriptor;
using SarvoMap::TSarvoMemoryMap;

namespace {

const DefinitionSet& Set() { return DefinitionSet::Get(); }

// EXPECT is used rather than ASSERT because gtest's ASSERT cannot return from a function with a
// value. A failed read is recorded, and a default descriptor is returned.
TSarvoDescriptor DescriptorOf(const TSarvoMemoryMap& map) {
  TSarvoDescriptor descriptor;
  EXPECT_TRUE(SarvoMap::GetDescriptor(map, descriptor));
  return descriptor;
}

// This is true only for type 305 descriptors that are extended and have major 1 or 3. The backup
// and event-log tests use it to pick out these panels.
bool IsExtendedPartitionPanel(const TSarvoDescriptor& d) {
  return d.DeviceType() == 305 && d.IsExtended() && (d.Major() == 1 || d.Major() == 3);
}

// BuildImage needs a non-const map, which is why callers const_cast the maps from the set. Ranges
// is returned by value, so the caller gets a copy of what ComputeRanges left for backup access.
std::vector<SarvoMap::adr_size_pair> BackupRanges(TSarvoMemoryMap& map) {
  auto& image = map.BuildImage();
  image.ComputeRanges(SarvoMap::kAccessBackup);
  return image.Ranges;
}

}  // namespace

// Checks, for every file: it loads; it has at least one block; its descriptor's type equals
// DevType; and, except for rpp.xml, its file name is the one MapFileName derives from its own
// descriptor.
TEST(MapDefinitions, EveryDefinitionLoadsAndNamesItsOwnFirmware) {
  for (const std::string& file : Set().Files()) {
    SCOPED_TRACE(file);
    const TSarvoMemoryMap* map = Set().Map(file);
    ASSERT_NE(map, nullptr) << Set().LoadError(file);
    EXPECT_GT(map->Count(), 0);
    const TSarvoDescriptor descriptor = DescriptorOf(*map);
    EXPECT_EQ(descriptor.DeviceType(), map->DevType());
    if (file != "rpp.xml") {
      EXPECT_EQ(SarvoMap::TMapCatalogue::MapFileName(descriptor), file);
    }
    // operator[] is not const, hence the const_cast.
    const auto& block = (*const_cast<TSarvoMemoryMap*>(map))["descriptor"];
    EXPECT_EQ(block.Address(), 10);
    EXPECT_EQ(block.Size(), 9);
    // Access is a bit mask. Only the write bit has to be clear, so other bits on the descriptor
    // block are allowed.
    EXPECT_EQ(block.Access() & SarvoMap::kAccessWrite, 0u) << "the descriptor belongs to the device";
  }
}

// Also checks that every block ends within MemSize. For example, a block at 100 with size 20 ends
// at 120: a block starting at 110 overlaps it, and one starting at 120 does not.
TEST(MapDefinitions, NoBlocksOverlapExceptWhereIntended) {
  for (const std::string& file : Set().Files()) {
    SCOPED_TRACE(file);
    const TSarvoMemoryMap* map = Set().Map(file);
    ASSERT_NE(map, nullptr);
    std::vector<const SarvoMap::TConfigBlockBase*> blocks;
    for (const auto& block : map->Blocks()) blocks.push_back(block.get());
    // Only the local pointer copies are sorted. The map keeps its own block order.
    std::sort(blocks.begin(), blocks.end(), [](auto* a, auto* b) { return a->Address() < b->Address(); });
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const auto* a = blocks[i];
      EXPECT_LE(a->Address() + a->Size(), map->MemSize()) << a->Name();
      // Because the pointers are sorted by address, the scan can stop at the first block that
      // starts at or after the end of a. Every pair found this way must be listed as an intended
      // overlap.
      for (std::size_t j = i + 1; j < blocks.size() && blocks[j]->Address() < a->Address() + a->Size(); ++j)
        EXPECT_TRUE(Set().OverlapIntended(file, a->Name(), blocks[j]->Name()))
            << a->Name() << " overlaps " << blocks[j]->Name();
    }
  }
}

// Every file must have at least one use line in expectations.txt. Each used block must exist, and
// must have the named class unless the class is "*".
TEST(MapDefinitions, EveryBlockThePagesLookUpExistsWithItsClass) {
  int checked = 0;
  for (const std::string& file : Set().Files()) {
    SCOPED_TRACE(file);
    const TSarvoMemoryMap* map = Set().Map(file);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(Set().Uses(file).empty());
    for (const auto& use : Set().Uses(file)) {
      const auto* block = map->Find(use.Block);
      ASSERT_NE(block, nullptr) << use.Block;
      if (use.ClassName != "*") {
        EXPECT_EQ(block->ClassName(), use.ClassName) << use.Block;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// Text configuration files carry no header: the reader takes the descriptor from memory
// addresses 10 to 18, and the byte at address 2 (classic files: address 1) selects the form.
TEST(MapDefinitions, FactoryImagesReadBackAsTheirOwnFirmwareFromTextFiles) {
  // Only type 305 images are checked. For an extended panel, data[2] is the form byte: forms 1 and
  // 3 must be 22000 bytes, and form 5 is allowed only for 305_e_5_6_0.xml, whose descriptor bytes
  // are not compared. A classic image stores major * 10 + minor at address 1; for example, version
  // 1.5 gives 15. Its byte 2 must not be 1, 3 or 5, so a reader never mistakes a classic file for
  // an extended form.
  for (const std::string& file : Set().Files()) {
    SCOPED_TRACE(file);
    ASSERT_NE(Set().Map(file), nullptr);
    TSarvoMemoryMap& map = *const_cast<TSarvoMemoryMap*>(Set().Map(file));
    const TSarvoDescriptor d = DescriptorOf(map);
    if (d.DeviceType() != 305) continue;
    const auto data = map.BuildImage().Data();
    ASSERT_EQ(data.size(), static_cast<std::size_t>(map.MemSize()));
    if (d.IsExtended()) {
      const std::uint8_t form = data[2];
      if (form == 1 || form == 3) {
        EXPECT_EQ(map.MemSize(), 22000);
      }
      if (form == 5) {
        EXPECT_EQ(file, "305_e_5_6_0.xml");
      } else {
        EXPECT_TRUE(std::equal(d.Bytes.begin(), d.Bytes.end(), data.begin() + 10));
      }
    } else {
      EXPECT_EQ(data[1], d.Major() * 10 + d.Minor());
      EXPECT_TRUE(data[2] != 1 && data[2] != 3 && data[2] != 5);
      if (d.Major() != 5) {
        EXPECT_EQ(map.MemSize(), 4352);
      }
    }
  }
}

// The wide ranges keep the narrow sizes; only the addresses shift. 404 becomes 716 and 622 becomes
// 934 (both +312), 689 becomes 1021 (+332) and 1309 becomes 1705 (+396).
TEST(MapDefinitions, RegistrationBackupsCoverTheRegionsTheBackupFilesName) {
  using Ranges = std::vector<SarvoMap::adr_size_pair>;
  for (const std::string& file : Set().Files()) {
    SCOPED_TRACE(file);
    ASSERT_NE(Set().Map(file), nullptr);
    TSarvoMemoryMap& map = *const_cast<TSarvoMemoryMap*>(Set().Map(file));
    const TSarvoDescriptor d = DescriptorOf(map);
    // This branch must come first. The classic branch below also matches type 305 with major 1 or
    // 3 and would otherwise claim extended panels too.
    if (IsExtendedPartitionPanel(d)) {
      const bool wide = SarvoMap::IsPartitions48(map);
      const Ranges expected = wide ? Ranges{{716, 200}, {934, 7}, {1021, 588}, {1705, 192}}
                                   : Ranges{{404, 200}, {622, 7}, {689, 588}, {1309, 192}};
      EXPECT_EQ(BackupRanges(map), expected);
    } else if (d.DeviceType() == 305 && (d.Major() == 1 || d.Major() == 3)) {
      // classic panels: the two sections a classic backup file holds
      EXPECT_EQ(BackupRanges(map), (Ranges{{512, 256}, {3584, 768}}));
    } else if (d.DeviceType() == 18) {
      // receivers and the radio module: exactly one section
      EXPECT_EQ(BackupRanges(map), (Ranges{{0, 1792}}));
    } else {
      // Any other definition, such as a type 305 map with a major other than 1 or 3, must have no
      // backup range at all.
      EXPECT_TRUE(BackupRanges(map).empty());
    }
  }
}

TEST(MapDefinitions, EventLogLivesInTheMemoryOfExtendedPartitionPanels) {
  for (const std::string& file : Set().Files()) {
    SCOPED_TRACE(file);
    ASSERT_NE(Set().Map(file), nullptr);
    const TSarvoMemoryMap& map = *Set().Map(file);
    const auto* log = map.Find("eventlog_data");
    if (IsExtendedPartitionPanel(DescriptorOf(map))) {
      ASSERT_NE(log, nullptr);
      EXPECT_EQ(log->Size(), 15984);
      // Access must be exactly kAccessRead here, not merely include it.
      EXPECT_EQ(log->Access(), SarvoMap::kAccessRead);
    } else {
      EXPECT_EQ(log, nullptr);
    }
  }
}

// Factory values the pages show as "empty": codes and keys are 0xFF digits, passwords
// are set, delays and thresholds lie inside the ranges the pages accept.
TEST(MapDefinitions, FactoryValuesAreEmptyCodesAndValidSettings) {
  // Code and key records are 12 bytes in 48-partition maps and 8 bytes otherwise, and the first 6
  // bytes of each must be 0xFF. For example, record 2 of an 8-byte layout is checked at bytes 8 to
  // 13 and reported as number 2. ASSERT stops the test at the first record that is not empty.
  for (const std::string& file : Set().Files()) {
    SCOPED_TRACE(file);
    ASSERT_NE(Set().Map(file), nullptr);
    const TSarvoMemoryMap& map = *Set().Map(file);
    if (const auto* codes = map.Find("arm_codes")) {
      const int record = SarvoMap::IsPartitions48(map) ? 12 : 8;
      const auto& value = codes->FactoryValue();
      for (std::size_t at = 0; at < value.size(); at += record)
        for (int k = 0; k < 6; ++k) ASSERT_EQ(value[at + k], 0xFF) << "code " << at / record + 1;
    }
    if (const auto* keys = map.Find("tm_keys")) {
      const int record = SarvoMap::IsPartitions48(map) ? 12 : 8;
      const auto& value = keys->FactoryValue();
      for (std::size_t at = 0; at < value.size(); at += record)
        for (int k = 0; k < 6; ++k) ASSERT_EQ(value[at + k], 0xFF) << "key " << at / record + 1;
    }
    if (const auto* user = map.Find("user_pw")) {
      // Only the first byte is checked. Any value other than 0xFF counts as a set password.
      EXPECT_NE(user->FactoryValue()[0], 0xFF);
    }
    if (const auto* delays = map.Find("partition_delays")) {
      for (auto seconds : delays->FactoryValue()) EXPECT_LE(seconds, 254);
    }
    if (const auto* thresholds = map.Find("thresholds"))
      for (auto level : thresholds->FactoryValue()) {
        EXPECT_GE(level, 60);
        EXPECT_LE(level, 160);
      }
  }
}
