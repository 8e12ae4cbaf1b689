/*
 * Tests for TSarvoMemoryMap and its image: lookup by name and index through a remembered last
 * index, building an image in which later blocks overwrite earlier ones, loading an image back
 * with version and length checks, factory reset and the Modified flags, and the set of system
 * block names. The image tests cover grouping addresses into ranges by access bit, and moving
 * those ranges over a TBlockDevice. FakeBlockDevice keeps the device memory in a vector, records
 * every request, and can fail one request or close the link after a count, which lets the transfer
 * tests count exactly how many requests were made.
 */
#include <gtest/gtest.h>

#include "configmodel/BlockDevice.h"
#include "ConfigTestSupport.h"

using namespace SarvoMap;
using ConfigTest::BlockXml;
using ConfigTest::MapFromBlocks;

TEST(SarvoMemoryMap, LookupByNameAndIndex) {
  auto map = ConfigTest::Map16();
  EXPECT_EQ((*map)["tm_keys"].Size(), 768);
  // A lookup by name leaves LastIndex at the block it found; a lookup by index moves it too, as
  // the bare lookup below shows.
  const int keysIndex = map->LastIndex();
  EXPECT_EQ((*map)[keysIndex].Name(), "tm_keys");
  EXPECT_EQ(&(*map)["tm_keys"], &(*map)[keysIndex]);
  (*map)[2];
  EXPECT_EQ(map->LastIndex(), 2);
  // Indexes outside 0 to Count()-1 throw, a missing name throws TBlockNotFound, Find returns
  // nullptr instead, and Block<T> with the wrong record type throws bad_cast.
  EXPECT_THROW((*map)[map->Count()], std::out_of_range);
  EXPECT_THROW((*map)[-1], std::out_of_range);
  try {
    (*map)["no_such_block"];
    FAIL();
  } catch (const TBlockNotFound& e) {
    EXPECT_STREQ(e.what(), "Check source: ConfigBlock[\"no_such_block\"] not found!");
  }
  EXPECT_EQ(map->Find("no_such_block"), nullptr);
  EXPECT_THROW(map->Block<TRelay48>("relay_1"), std::bad_cast);
  EXPECT_EQ(map->Block<TRelay>("relay_1").Value.U8(0), 3);
}

// When two blocks share a name, a lookup by name returns the one LastIndex points at, so the
// answer depends on the lookups made before it.
TEST(SarvoMemoryMap, NameLookupTriesTheLastFoundBlockFirst) {
  auto map = MapFromBlocks(BlockXml("same", "Byte", 0, 1, "rw", "byte", "1") +
                           BlockXml("same", "Byte", 1, 1, "rw", "byte", "2"));
  EXPECT_EQ((*map)["same"].Address(), 0);
  (*map)[1];  // LastIndex now points at the second one, which has the same name
  EXPECT_EQ((*map)["same"].Address(), 1);
}

TEST(SarvoMemoryMap, BuildImageLaterBlockWinsAndAccessZeroStaysOut) {
  // 16909060 is 0x01020304, stored low byte first as 4,3,2,1; block b then overwrites bytes 2 and
  // 3 with FF FF, and their flags with w (2). The block with empty access stays out: byte 5 keeps
  // data 0 and flags 0.
  auto map = MapFromBlocks(BlockXml("a", "DWord", 0, 4, "r", "dword", "16909060") +
                           BlockXml("b", "Word", 2, 2, "w", "word", "65535") +
                           BlockXml("none", "Byte", 5, 1, "", "byte", "9"));
  const auto& image = map->BuildImage();
  EXPECT_EQ(std::vector<std::uint8_t>(image.Data().begin(), image.Data().begin() + 6),
            (std::vector<std::uint8_t>{4, 3, 0xFF, 0xFF, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(image.Flags().begin(), image.Flags().begin() + 6),
            (std::vector<std::uint8_t>{1, 1, 2, 2, 0, 0}));
}

TEST(SarvoMemoryMap, BuildImageRestoresAnImageThatWasReusedForAFile) {
  ConfigTest::ScratchDir dir;
  auto map = ConfigTest::Map16();
  // Three values load a 3-byte image into the map's own image.
  ConfigTest::WriteFile(dir / "x.cfg1", "1\r\n2\r\n5\r\n");
  ASSERT_TRUE(map->Image().LoadFromFile(dir / "x.cfg1", TConfigFileFormat::Text));
  EXPECT_EQ(map->Image().Length(), 3);
  // BuildImage sets the length back to 4096, rewrites the header and puts byte 19's built value
  // back.
  const auto& image = map->BuildImage();
  EXPECT_EQ(image.Length(), 4096);
  EXPECT_EQ(image.Header.HeaderSize, 4096u);
  EXPECT_EQ(image.Header.Descriptor.Minor(), 7);
  EXPECT_EQ(image.Data()[19], 0x81);
}

TEST(SarvoMemoryMap, LoadFromImageChecksVersionAndCoverage) {
  auto map = ConfigTest::Map16();
  auto& pw = (*map)["user_pw"];
  // A copy, so the edits below do not touch the map's own image.
  TSarvoMemoryMapImage image = map->BuildImage();
  image.Data()[pw.Address()] = 0x89;
  image.Data()[map->Find("scratch")->Address()] = 0x44;  // access 0: not loaded
  pw.Modified = true;
  // The load takes user_pw's byte, leaves the access-0 block at 7 and clears every Modified flag.
  ASSERT_TRUE(map->LoadFromImage(image));
  EXPECT_EQ(pw.CurrentValue()[0], 0x89);
  EXPECT_FALSE(map->AnyModified());
  EXPECT_EQ((*map)["scratch"].CurrentValue()[0], 7);

  TSarvoMemoryMapImage otherVersion = image;
  otherVersion.Data()[pw.Address()] = 0x11;
  // A different firmware version is refused before any byte is taken: user_pw keeps 0x89, not
  // 0x11.
  otherVersion.Header.Descriptor.SetVersion(1, 8, 0);
  EXPECT_FALSE(map->LoadFromImage(otherVersion));
  EXPECT_EQ(pw.CurrentValue()[0], 0x89);

  TSarvoMemoryMapImage tooShort = image;
  // An image shorter than the map is refused the same way.
  tooShort.SetLength(100);
  EXPECT_FALSE(map->LoadFromImage(tooShort));
  EXPECT_EQ(pw.CurrentValue()[0], 0x89);

  auto plain = MapFromBlocks(BlockXml("a", "Byte", 0, 1, "rw", "byte", "1"));
  EXPECT_FALSE(plain->LoadFromImage(plain->BuildImage()));  // no descriptor block
}

// Receiver maps (18_d) take an image whatever its version; address 1792 is where rpu_settings
// begins.
TEST(SarvoMemoryMap, ReceiverImagesLoadWhateverTheirVersion) {
  auto map = ConfigTest::LoadFixture("18_d_10_4.xml");
  TSarvoMemoryMapImage image = map->BuildImage();
  image.Header.Descriptor.SetVersion(1, 2, 0);
  image.Data()[1792] = 0x5A;
  ASSERT_TRUE(map->LoadFromImage(image));
  EXPECT_EQ((*map)["rpu_settings"].CurrentValue()[0], 0x5A);
}

TEST(SarvoMemoryMap, FactoryResetAndModifiedConvention) {
  auto map = ConfigTest::Map16();
  auto& pw = (*map)["user_pw"];
  auto& events = (*map)["event_count"];  // no factory bit
  pw.CurrentValue()[0] = 1;
  events.CurrentValue()[0] = 1;
  // Only blocks with the factory access bit go back to their factory value.
  map->ResetToFactory();
  EXPECT_EQ(pw.CurrentValue()[0], 0x81);
  EXPECT_EQ(events.CurrentValue()[0], 1);

  auto& relay = map->Block<TRelay>("relay_1");
  TRelay changed = relay.Value;
  changed.SetInverse(1);
  relay.StoreRecord(changed);
  EXPECT_TRUE(relay.Modified);
  EXPECT_TRUE(map->AnyModified());
  // Storing a record equal to the current one does not clear Modified.
  relay.StoreRecord(changed);  // the same record again: the unsaved edit stays marked
  EXPECT_TRUE(relay.Modified);
  map->SetModifiedAll(true);
  EXPECT_TRUE(events.Modified);
  map->SetModifiedAll(false);
  EXPECT_FALSE(map->AnyModified());
}

// Names match exactly: "Descriptor" is no system block, and neither is backup_region1, while
// regions 2 and 4 are.
TEST(SarvoMemoryMap, SystemBlocks) {
  for (const char* name : {"descriptor", "firmware_status", "firmware_version", "conf_state", "data_crc",
                           "descriptor_crc", "event_count", "event_vector", "event_start", "backup_region2",
                           "backup_region4"})
    EXPECT_TRUE(TSarvoMemoryMap::IsSystemBlock(name)) << name;
  EXPECT_FALSE(TSarvoMemoryMap::IsSystemBlock("backup_region1"));
  EXPECT_FALSE(TSarvoMemoryMap::IsSystemBlock("Descriptor"));
}

TEST(SarvoMemoryMapImage, ComputeRanges) {
  TSarvoMemoryMapImage image;
  image.SetLength(4);
  const std::uint8_t flags[] = {1, 1, 0, 1};
  std::copy(std::begin(flags), std::end(flags), image.Flags().begin());
  // Ranges are runs of neighbouring bytes whose flags share the mask bit: {1,1,0,1} with mask 1
  // gives {0,2} and {3,1}.
  image.ComputeRanges(1);
  EXPECT_EQ(image.Ranges, (std::vector<adr_size_pair>{{0, 2}, {3, 1}}));
  image.ComputeRanges(2);
  EXPECT_TRUE(image.Ranges.empty());
  // Byte 3 now holds only w (2), so with mask 1 it falls out of the ranges.
  image.Flags()[3] = 2;
  image.ComputeRanges(1);
  EXPECT_EQ(image.Ranges, (std::vector<adr_size_pair>{{0, 2}}));

  auto map = MapFromBlocks(BlockXml("a", "DWord", 10, 4, "r", "dword", "0") +
                           BlockXml("b", "Word", 14, 2, "rw", "word", "0"));
  // An r block at 10 to 13 next to an rw block at 14 to 15 merges into one range {10,6}.
  map->BuildImage().ComputeRanges(1);
  EXPECT_EQ(map->Image().Ranges, (std::vector<adr_size_pair>{{10, 6}}));
  EXPECT_THROW(image.SetLength(TSarvoMemoryMapImage::kMaxLength + 1), std::length_error);
}

namespace {

// A device memory in a vector, with a switch to close the link or fail a request.
class FakeBlockDevice : public TBlockDevice {
 public:
  // 64 bytes of device memory; tests must keep every range inside it.
  std::vector<std::uint8_t> Memory = std::vector<std::uint8_t>(64, 0);
  // A copy of each table requested, in order, whether it succeeded or not.
  std::vector<TSarvoTable> Requests;
  bool Open = true;
  // The zero-based index of the request to fail; -1 fails none.
  int FailAt = -1;
  // The request count at which the link reports closed; -1 never closes it.
  int CloseAfter = -1;
  int Maximum = -1;
  // Keeps the maximum the transfer gives the gauge.
  TProgressGauge Gauge_{[this](int m) { Maximum = m; }, {}};

  bool IsLinkOpen() const override { return Open; }
  bool ReadBlock(TSarvoTable& block) override {
    if (!Record(block)) return false;
    std::copy_n(Memory.begin() + block.Start(), block.Size(), block.Bytes().begin());
    return true;
  }
  bool WriteBlock(const TSarvoTable& block) override {
    if (!Record(block)) return false;
    std::copy(block.Bytes().begin(), block.Bytes().end(), Memory.begin() + block.Start());
    return true;
  }
  // Each byte costs the same and a read nothing more: ranges are read as they are.
  std::uint32_t ReadWaitMs(std::int32_t, std::int32_t size) const override {
    // The wait is equal to the byte count, so ranges are never merged or split for timing.
    return static_cast<std::uint32_t>(size);
  }
  const TProgressGauge& Gauge() const override { return Gauge_; }

 private:
  // The request is recorded before the failure check, so a failed request is still counted; the
  // link closes only after the request that reaches CloseAfter, which itself still succeeds.
  bool Record(const TSarvoTable& block) {
    Requests.push_back(block);
    if (static_cast<int>(Requests.size()) == CloseAfter) Open = false;
    return static_cast<int>(Requests.size()) - 1 != FailAt;
  }
};

}  // namespace

// With mask 1 the readable blocks form two ranges, {0,4} and {10,2}, read through table 15; block
// c is write-only and keeps its built 7.
TEST(SarvoMemoryMapImage, TransfersUseTables15And16PerRange) {
  auto map = MapFromBlocks(BlockXml("a", "DWord", 0, 4, "rw", "dword", "0") +
                           BlockXml("b", "Word", 10, 2, "r", "word", "0") +
                           BlockXml("c", "Byte", 20, 1, "w", "byte", "7"));
  auto& image = map->BuildImage();
  FakeBlockDevice device;
  for (int i = 0; i < 64; ++i) device.Memory[i] = static_cast<std::uint8_t>(i);
  ASSERT_TRUE(image.ReadRanges(device, 1));
  ASSERT_EQ(device.Requests.size(), 2u);
  EXPECT_EQ(device.Requests[0].TableId(), 15);
  EXPECT_EQ(device.Requests[1].Start(), 10);
  // 6 bytes / 252 gives 0 in integer division.
  EXPECT_EQ(device.Maximum, 0);  // 6 bytes / 252
  EXPECT_EQ(image.Data()[11], 11);
  EXPECT_EQ(image.Data()[20], 7);  // not readable: keeps the stored value

  device.Requests.clear();
  // With mask 2 the writable blocks a and c are written through table 16.
  ASSERT_TRUE(image.WriteRanges(device, 2));
  ASSERT_EQ(device.Requests.size(), 2u);
  EXPECT_EQ(device.Requests[1].TableId(), 16);
  EXPECT_EQ(device.Memory[20], 7);

  // Mask 4 matches no byte, so there is no range and the read fails without a request.
  EXPECT_FALSE(image.ReadRanges(device, 4));  // no backup ranges: fails at once
}

TEST(SarvoMemoryMapImage, TransferStopsAtFailureOrClosedLink) {
  // The gaps at addresses 1 and 3 keep the three blocks as three separate ranges.
  auto map = MapFromBlocks(BlockXml("a", "Byte", 0, 1, "r", "byte", "0") +
                           BlockXml("b", "Byte", 2, 1, "r", "byte", "0") +
                           BlockXml("c", "Byte", 4, 1, "r", "byte", "0"));
  auto& image = map->BuildImage();
  FakeBlockDevice failing;
  failing.Memory.assign(64, 0xAB);
  // The first read succeeds and the second fails, so the third is never sent.
  failing.FailAt = 1;
  EXPECT_FALSE(image.ReadRanges(failing, 1));
  EXPECT_EQ(failing.Requests.size(), 2u);
  EXPECT_EQ(image.Data()[0], 0xAB);  // read before the failure, kept

  FakeBlockDevice closing;
  // The first request succeeds but closes the link, so no second request is made and the read
  // still reports failure.
  closing.CloseAfter = 1;
  EXPECT_FALSE(image.ReadRanges(closing, 1));
  EXPECT_EQ(closing.Requests.size(), 1u);
}
