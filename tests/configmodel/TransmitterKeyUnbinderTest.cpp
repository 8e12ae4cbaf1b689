/*
 * Tests the removal of touch-memory keys that the transmitter entries in rpd_tm_num point to.
 * AddKey fills 1-based key slot k with the six bytes seed to seed+5, sets its first rights byte
 * and its mask bit, and raises tm_keys_count by one. Each test binds entries, calls Unbind, then
 * checks the returned text, the cleared key, the mask, the count and the binding bytes. A second
 * call must then find nothing left to unbind.
 */
#include <gtest/gtest.h>

#include "configmodel/TransmitterKeyUnbinder.h"
#include "ConfigTestSupport.h"

using namespace SarvoMap;

namespace {

template <class Keys>
void AddKey(TSarvoMemoryMap& map, std::size_t k, std::uint8_t seed) {
  auto& keys = map.Block<Keys>("tm_keys").Value;
  for (std::size_t b = 0; b < 6; ++b) keys.Key(k - 1)[b] = static_cast<std::uint8_t>(seed + b);
  keys.Rights(k - 1)[0] = 0xFF;
  map.Block<TKeyMask>("tm_keys_mask").Value.Set(k - 1, true);
  auto& count = map.Block<TByteValue>("tm_keys_count").Value;
  count = static_cast<std::uint8_t>(count + 1);
}

}  // namespace

TEST(TransmitterKeyUnbinder, RemovesKeysBoundToTransmitters) {
  auto map = ConfigTest::Map48();
  AddKey<TTouchMemoryKeys48>(*map, 3, 0xA0);
  AddKey<TTouchMemoryKeys48>(*map, 7, 0x01);
  AddKey<TTouchMemoryKeys48>(*map, 9, 0x30);
  auto& bindings = map->Block<TRPDIAssignment>("rpd_tm_num").Value;
  // Binding entries hold 1-based key numbers, and 0 means no key, which is the value unbound
  // entries are reset to.
  bindings.SetU8(0, 3);
  bindings.SetU8(10, 7);
  bindings.SetU8(11, 7);   // the same key twice: removed once
  bindings.SetU8(12, 49);  // above 48: taken as no key
  const std::string lines = TransmitterKeyUnbinder::Unbind(*map);
  // Each removed key is listed once, as its number, a colon and its six bytes in reverse order:
  // key 3, seeded 0xA0, holds A0 to A5 and prints A5A4A3A2A1A0.
  EXPECT_EQ(lines, "3: A5A4A3A2A1A0\n7: 060504030201\n");

  const auto& keys = map->Block<TTouchMemoryKeys48>("tm_keys").Value;
  // A removed key reads as all 0xFF with zeroed rights, while key 9, which is not bound, keeps its
  // bytes.
  for (auto b : keys.Key(2)) EXPECT_EQ(b, 0xFF);
  for (auto b : keys.Rights(2)) EXPECT_EQ(b, 0);
  EXPECT_EQ(keys.Key(8)[0], 0x30);
  const auto& mask = map->Block<TKeyMask>("tm_keys_mask").Value;
  EXPECT_FALSE(mask.Has(2));
  EXPECT_FALSE(mask.Has(6));
  EXPECT_TRUE(mask.Has(8));
  // Three keys were added and two removed, so the count falls from 3 to 1.
  EXPECT_EQ(static_cast<std::uint8_t>(map->Block<TByteValue>("tm_keys_count").Value), 1);
  EXPECT_EQ(bindings.U8(0), 0);
  EXPECT_EQ(bindings.U8(11), 0);
  EXPECT_EQ(bindings.U8(12), 49);
  EXPECT_TRUE((*map)["tm_keys"].Modified);
  EXPECT_EQ(TransmitterKeyUnbinder::Unbind(*map), "");  // nothing bound any more
}

TEST(TransmitterKeyUnbinder, SixteenPartitionKeyFormAndCountFloor) {
  auto map = ConfigTest::Map16();
  AddKey<TTouchMemoryKeys>(*map, 2, 0x11);
  // The count is set to 0 while a key is still bound, so the removal has to leave it at 0 instead
  // of wrapping to 255.
  map->Block<TByteValue>("tm_keys_count").Value = 0;  // inconsistent count: never wraps
  map->Block<TRPDIAssignment>("rpd_tm_num").Value.SetU8(191, 2);
  // Binding entry 191 is still taken into account on the 16-partition map.
  EXPECT_EQ(TransmitterKeyUnbinder::Unbind(*map), "2: 161514131211\n");
  EXPECT_EQ(map->Block<TTouchMemoryKeys>("tm_keys").Value.Key(1)[5], 0xFF);
  EXPECT_EQ(map->Block<TTouchMemoryKeys>("tm_keys").Value.Key(2)[0], 0xFF);  // neighbour untouched
  EXPECT_EQ(static_cast<std::uint8_t>(map->Block<TByteValue>("tm_keys_count").Value), 0);
}

TEST(TransmitterKeyUnbinder, OnlyForExtendedPanelsOfSystemsOneAndThree) {
  auto map = ConfigTest::Map16();
  map->Block<TRPDIAssignment>("rpd_tm_num").Value.SetU8(0, 1);
  // With variant word 'd' the unbinder does not apply, so the binding is left as it was.
  map->Block<TSarvoDescriptor>("descriptor").Value.SetVariantWord('d');
  EXPECT_FALSE(TransmitterKeyUnbinder::Applies(*map));
  EXPECT_EQ(TransmitterKeyUnbinder::Unbind(*map), "");
  EXPECT_EQ(map->Block<TRPDIAssignment>("rpd_tm_num").Value.U8(0), 1);
}
