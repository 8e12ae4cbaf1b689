// The snapshot of the radio network built from memory tables 16 to 20.
#include "RadioTables.h"

#include <gtest/gtest.h>

namespace {
TEST(RadioNetwork, ZeroFlagBytesDeriveRegisteredReceiversAndTheirCountFromSlotZeroKinds)
{
    // Both flag bytes stay zero, so registration comes from the kind in each receiver's slot 0:
    // receivers 0 and 2 get one from Receiver, receiver 1's slot 0 holds kind 2, and receiver 3
    // has none.
    const TRadioNetwork net = TRadioTables().Receiver(0, 1).Receiver(2, 3).Slot(1, 0, 2, 2, 2, 2).Network();
    EXPECT_TRUE(net.Registered(0));
    EXPECT_FALSE(net.Registered(1)) << "kind 2 in slot 0 is not a receiver";
    EXPECT_TRUE(net.Registered(2));
    EXPECT_FALSE(net.Registered(3));
    EXPECT_EQ(net.RegisteredCount(), 2);
    for (int r = 0; r < TRadioNetwork::kReceivers; ++r)
        EXPECT_FALSE(net.SecondFlag(r)) << r;
}

TEST(RadioNetwork, FlagBytesGiveRegisteredSecondFlagAndCountAsThePanelStatesThem)
{
    struct Case {
        uint8_t byte196, byte197;
        bool registered[4];
        bool second[4];
        int count;
    };
    // The expected values fit byte 196's low four bits as one registered bit per receiver, byte
    // 197's high four bits as second flags and its low four bits as the count. So 0x22 flags
    // receiver 1 and counts 2, and 0x81 flags receiver 3 and counts 1. The count can differ from
    // the registered bits, as 0x00 with 0x81 shows.
    const Case cases[] = {
        {0x05, 0x22, {true, false, true, false}, {false, true, false, false}, 2},
        {0x00, 0x81, {false, false, false, false}, {false, false, false, true}, 1},
        {0x0F, 0xF4, {true, true, true, true}, {true, true, true, true}, 4},
    };
    for (const Case& c : cases) {
        // Slot 0 kinds say otherwise: the flag bytes win once either is set.
        const TRadioNetwork net = TRadioTables().Receiver(3, 1).Flags(c.byte196, c.byte197).Network();
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(net.Registered(r), c.registered[r]) << int(c.byte196) << " receiver " << r;
            EXPECT_EQ(net.SecondFlag(r), c.second[r]) << int(c.byte197) << " receiver " << r;
        }
        EXPECT_EQ(net.RegisteredCount(), c.count) << int(c.byte197);
    }
}

TEST(RadioNetwork, SlotsTransmittersAndChannelsComeFromTheirTables)
{
    const TRadioNetwork net = TRadioTables()
                                  .Receiver(1, 0xA3)
                                  .Slot(1, 1, 2, 12, 2, 0x21)
                                  .Slot(1, 2, 1, 40, 12, 0x22)
                                  .Entry(12, 0x01)
                                  .Entry(40, 0x8B)
                                  .Entry(196, 0x70)
                                  .Network();
    EXPECT_EQ(net.ReceiverChannel(1), 3) << "low four bits of the channel byte";
    const TSlot slot = net.Slot(1, 2);
    EXPECT_EQ(slot.Kind, 1);
    EXPECT_EQ(slot.Number, 40);
    EXPECT_EQ(slot.Owner, 12);
    EXPECT_EQ(slot.Channel, 0x22);
    // 0x8B gives type 11 from its low four bits and the test flag from bit 7, while 0x01 gives
    // type 1 without the flag.
    EXPECT_EQ(net.Transmitter(40).Type, 11);
    EXPECT_TRUE(net.Transmitter(40).Test);
    EXPECT_EQ(net.Transmitter(12).Type, 1);
    EXPECT_FALSE(net.Transmitter(12).Test);
    EXPECT_EQ(net.Transmitter(196).Type, 0) << "bits 4-6 are not part of the type";
    // Of the three entries only 12 and 40 have a non-zero type, and the count is 2.
    EXPECT_EQ(net.TransmitterCount(), 2);
    EXPECT_EQ(net.FindSlot(40), (TSlotRef{1, 2}));
    EXPECT_EQ(net.FindSlot(2), (TSlotRef{1, 0}));
    EXPECT_FALSE(net.FindSlot(41));
    EXPECT_FALSE(net.FindSlot(0)) << "empty slots carry number 0";
    EXPECT_EQ(net.Transmitter(4).Type, 0);
    EXPECT_EQ(net.Transmitter(197).Type, 0);
}

TEST(RadioNetwork, TablesTheDeviceDoesNotListStayZero)
{
    // Without table 17 the slot's number reads 0 while its owner keeps 1, so number and owner come
    // from different tables; without table 20 no transmitter counts although Entry(9, 4) was set.
    const TRadioNetwork net =
        TRadioTables().Receiver(0, 1).Slot(0, 1, 1, 9, 1, 0x11).Entry(9, 4).Without(17).Without(20).Network();
    EXPECT_TRUE(net.Registered(0));
    EXPECT_EQ(net.Slot(0, 1).Number, 0);
    EXPECT_EQ(net.Slot(0, 1).Owner, 1);
    EXPECT_EQ(net.TransmitterCount(), 0);
}

TEST(RadioNetwork, AShortTableEndsTheLoadWithAMessageNamingItAndAnEmptySnapshot)
{
    struct Case {
        int32_t table;
        int32_t size;
    };
    // Each size is too short for its table, table 19 being empty; the load must fail, name the
    // table and still clear what the earlier snapshot held.
    for (const Case c : {Case{16, 197}, Case{17, 195}, Case{18, 100}, Case{19, 0}, Case{20, 191}}) {
        // net starts with receiver 0 registered, so the checks below show that the failed load
        // emptied it.
        TRadioNetwork net = TRadioTables().Receiver(0, 1).Entry(5, 4).Network();
        ASSERT_TRUE(net.Registered(0));
        const TRadioLoadResult result =
            TRadioTables().Receiver(0, 1).Slot(0, 1, 1, 5, 1, 1).Entry(5, 4).Resized(c.table, c.size).LoadInto(net);
        EXPECT_FALSE(result.Ok) << c.table;
        EXPECT_NE(result.Error.find("table " + std::to_string(c.table)), std::string::npos) << result.Error;
        EXPECT_FALSE(net.Registered(0)) << c.table;
        EXPECT_EQ(net.RegisteredCount(), 0) << c.table;
        EXPECT_EQ(net.TransmitterCount(), 0) << c.table;
        EXPECT_FALSE(net.FindSlot(5)) << c.table;
    }
}

TEST(RadioNetwork, LongerTablesLoadTheirLeadingBytes)
{
    TRadioNetwork net;
    // Tables 16 and 20 padded to 256 bytes still load, using only their leading bytes.
    const TRadioLoadResult result = TRadioTables().Receiver(0, 2).Resized(16, 256).Resized(20, 256).LoadInto(net);
    EXPECT_TRUE(result.Ok) << result.Error;
    EXPECT_TRUE(net.Registered(0));
}

TEST(RadioNetwork, EveryLoadStartsFromAnEmptySnapshot)
{
    TRadioNetwork net = TRadioTables().Receiver(0, 1).Slot(0, 1, 1, 5, 1, 1).Entry(5, 4).Network();
    ASSERT_EQ(net.TransmitterCount(), 1);
    // Absent tables are not an error: with all five missing the load succeeds and the snapshot is
    // empty.
    EXPECT_TRUE(TRadioTables().Without(16).Without(17).Without(18).Without(19).Without(20).LoadInto(net).Ok);
    EXPECT_FALSE(net.Registered(0));
    EXPECT_EQ(net.TransmitterCount(), 0);
    EXPECT_FALSE(net.FindSlot(5));
}
} // namespace
