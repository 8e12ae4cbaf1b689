// The USB transport without a device attached (no device is present on build machines;
// the device paths are covered through the simulator port).
#include "link/AtmUsbPipe.h"

#include <gtest/gtest.h>

TEST(AtmUsbPipe, WithoutADeviceOpenFindsNoneAndStaysClosed)
{
    int reports = 0;
    // Each call of the callback counts as one report; with no device attached the test expects the
    // count to stay at zero.
    TAtmUsbPipe pipe(0xFFFE, 0xFFFE, [&](const std::string&, const std::string&) { ++reports; });
    EXPECT_EQ(pipe.Open(), 0);
    EXPECT_FALSE(pipe.IsOpen());
    uint8_t buffer[64] = {};
    EXPECT_FALSE(pipe.Read(buffer, 64));
    EXPECT_EQ(pipe.BytesRead(), 0u);
    EXPECT_FALSE(pipe.Write(buffer, 4));
    EXPECT_EQ(pipe.BytesWritten(), 0u);
    // Close runs twice on a pipe that never opened, so a second Close must be harmless.
    pipe.Close();
    pipe.Close();
    pipe.PollEvents();
    EXPECT_EQ(reports, 0) << "no device is not an error of the pipe";
}

TEST(AtmUsbPipe, UserValueAndReservedSlots)
{
    TAtmUsbPipe pipe;
    pipe.SetUserValue(-42);
    EXPECT_EQ(pipe.GetUserValue(), -42);
    EXPECT_EQ(pipe.Reserved1(), 0);
    EXPECT_EQ(pipe.Reserved2(), 0);
    EXPECT_EQ(pipe.Reserved3(), 0);
    EXPECT_TRUE(pipe.IsReady());
}

TEST(AtmUsbPipe, ParsesUsbIds)
{
    uint16_t vendor = 0, product = 0;
    EXPECT_TRUE(TAtmUsbPipe::ParseUsbId("03eb:2410", vendor, product));
    EXPECT_EQ(vendor, 0x03EB);
    EXPECT_EQ(product, 0x2410);
    // Each rejected id breaks one rule of the accepted form, four hex digits, a colon, four hex
    // digits: empty, no colon, no product, three-digit vendor, five-digit product, non-hex digits,
    // wrong separator.
    for (const char* bad : {"", "03eb", "03eb:", "3eb:2410", "03eb:24100", "zzzz:2410", "03eb-2410"})
        EXPECT_FALSE(TAtmUsbPipe::ParseUsbId(bad, vendor, product)) << bad;
}
