/*
 * Checks TCrc16's ARC and Modbus variants and TCrc8Maxim against their check values for the string
 * "123456789". A sum split into ranges must end where one pass does, whether it is carried on
 * through Continue or through a seed argument. An empty range must yield the initial value: 0xFFFF
 * for Modbus and 0 for ARC.
 */
#include "link/Crc16.h"
#include "link/Crc8Maxim.h"

#include <gtest/gtest.h>

#include <string>

namespace {
const std::string kCheck = "123456789";
const uint8_t* CheckBytes() { return reinterpret_cast<const uint8_t*>(kCheck.data()); }
} // namespace

TEST(Checksum, StandardCheckValues)
{
    EXPECT_EQ(TCrc16::Arc(CheckBytes(), kCheck.size()), 0xBB3D);
    EXPECT_EQ(TCrc16::Modbus(CheckBytes(), kCheck.size()), 0x4B37);
    EXPECT_EQ(TCrc8Maxim::Compute(CheckBytes(), kCheck.size()), 0xA1);
}

TEST(Checksum, ContinuingAcrossRangesEqualsOneRange)
{
    const TCrc16 modbus(TCrc16::kModbusInit);
    const uint16_t firstPart = modbus.Compute(CheckBytes(), 4);
    EXPECT_EQ(modbus.Continue(firstPart, CheckBytes() + 4, 5), 0x4B37);
    const uint8_t crc8First = TCrc8Maxim::Compute(CheckBytes(), 3);
    EXPECT_EQ(TCrc8Maxim::Compute(CheckBytes() + 3, 6, crc8First), 0xA1);
}

TEST(Checksum, EmptyRangeGivesInitialValue)
{
    EXPECT_EQ(TCrc16(TCrc16::kModbusInit).Compute(nullptr, 0), 0xFFFF);
    EXPECT_EQ(TCrc16::Arc(nullptr, 0), 0x0000);
}
