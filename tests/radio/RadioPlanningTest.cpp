// What the pages and commands decide from the snapshot before anything is sent.
#include "RadioTables.h"
#include "radio/RadioPlanning.h"

#include <gtest/gtest.h>

namespace {
// Receiver 1 on channel 1 with transmitter 5, key fob 6 and repeater 12, transmitter 30
// behind the repeater; receiver 3 (index 2, second flag) on channel 3 with repeater 20.
TRadioTables SampleTables()
{
    // Receiver index 0 has number 1 and channel byte 0x01. Slots 1 to 4 hold transmitter 5, key
    // fob 6, repeater 12 (kind 2) and transmitter 30 owned by repeater 12. Entry gives each device
    // its table 20 byte. In Flags, 0x05 sets bits 0 and 2, the two receiver indexes present.
    return TRadioTables()
        .Receiver(0, 0x01)
        .Slot(0, 1, 1, 5, 1, 0x11)
        .Slot(0, 2, 1, 6, 1, 0x12)
        .Slot(0, 3, 2, 12, 1, 0x13)
        .Slot(0, 4, 1, 30, 12, 0x14)
        .Receiver(2, 0x03)
        .Slot(2, 1, 2, 20, 3, 0x31)
        .Entry(5, 0x8B)
        .Entry(6, 0x08)
        .Entry(12, 0x01)
        .Entry(30, 0x0C)
        .Entry(20, 0x01)
        .Flags(0x05, 0x42);
}

// The plan takes the lowest channel from 1 to 4 that no present receiver uses, judged by the
// channel byte's low bits. The parameter puts the number in the low byte and the channel in the
// high byte: number 3 on channel 3 gives 3 + 768 = 771. With channels 0x21 and 0x12 taken, the low
// bits 1 and 2 are used, so number 3 gets channel 3.
TEST(RadioPlanning, ReceiverRegistrationTakesTheLowestFreeChannel)
{
    struct Case {
        std::vector<std::pair<int, uint8_t>> receivers; // index, channel byte
        int number;
        int channel;
    };
    const Case cases[] = {
        {{}, 1, 1},
        {{{0, 1}, {2, 3}}, 2, 2},
        {{{0, 0x21}, {1, 0x12}}, 3, 3},     // high bits of the channel byte are not the channel
        {{{0, 2}, {1, 3}, {2, 1}}, 4, 4},
        {{{1, 4}}, 1, 1},
    };
    for (const Case& c : cases) {
        TRadioTables tables;
        for (const auto& [index, channel] : c.receivers)
            tables.Receiver(index, channel);
        const TReceiverRegistrationPlan plan = PlanReceiverRegistration(tables.Network(), c.number);
        // ASSERT stops the test here, because channel and parameter mean nothing for a refused
        // plan.
        ASSERT_FALSE(plan.Refused) << c.number << plan.Error;
        EXPECT_EQ(plan.Channel, c.channel) << c.number;
        EXPECT_EQ(plan.Parameter, c.number + 256 * c.channel) << c.number;
    }
}

// Both networks must be refused with parts 438 and 435. The plan and the request agree, and the
// request carries nothing to send.
TEST(RadioPlanning, FourRegisteredReceiversOrNoFreeChannelRefuseWithoutARequest)
{
    const std::vector<TRadioMessagePart> refusal{{438, std::nullopt}, {435, std::nullopt}};
    // Four registered by the count the panel states, though slot 0 of receiver 4 is empty.
    const TRadioNetwork four = TRadioTables().Receiver(0, 1).Receiver(1, 2).Receiver(2, 3).Flags(0x07, 0x04).Network();
    // Three counted, but every channel taken (the fourth registered slot carries no number).
    const TRadioNetwork taken = TRadioTables()
                                    .Receiver(0, 1)
                                    .Receiver(1, 2)
                                    .Receiver(2, 3)
                                    .Slot(3, 0, 1, 0, 0, 4)
                                    .Flags(0x0F, 0x03)
                                    .Network();
    // Pointers let both networks run through the same checks without copying them.
    for (const TRadioNetwork* net : {&four, &taken}) {
        const TReceiverRegistrationPlan plan = PlanReceiverRegistration(*net, 4);
        EXPECT_TRUE(plan.Refused);
        EXPECT_EQ(plan.Refusal, refusal);
        const TPlannedRadioRequest request = ReceiverRegistrationRequest(*net, 4);
        EXPECT_FALSE(request.Request.has_value());
        EXPECT_EQ(request.Refusal, refusal);
    }
}

// Numbers 0, 5 and -1 fall outside receivers 1 to 4. They give an error text with no refusal
// parts, which keeps them apart from a full network.
TEST(RadioPlanning, ReceiverRequestsOutsideTheNetworkAreErrorsNotRefusals)
{
    const TRadioNetwork net = SampleTables().Network();
    for (int number : {0, 5, -1}) {
        const TPlannedRadioRequest request = ReceiverRegistrationRequest(net, number);
        EXPECT_FALSE(request.Request) << number;
        EXPECT_TRUE(request.Refusal.empty()) << number;
        EXPECT_FALSE(request.Error.empty()) << number;
    }
    EXPECT_FALSE(ReceiverRegistrationRequest(net, 1).Request) << "receiver 1 is registered";
    EXPECT_FALSE(ReceiverDeletionRequest(net, 2).Request) << "receiver 2 is not there";
    const TPlannedRadioRequest deletion = ReceiverDeletionRequest(net, 3);
    ASSERT_TRUE(deletion.Request) << deletion.Error;
    EXPECT_EQ(deletion.Request->Receiver, 3);
    // The poll parameter for a receiver deletion is the receiver number itself.
    EXPECT_EQ(RadioPollParameter(*deletion.Request), 3);
}

// Each listed receiver gives its index, its number and the second flag. Entry adds 256 when that
// flag is set, so receiver 3 with the flag gives 0x100 + 3 = 0x103. Repeaters are grouped by the
// number of the receiver that owns them.
TEST(RadioPlanning, RegistrationDialogListsReceiversWithTheirEntriesAndRepeatersByOwner)
{
    const TRadioNetwork net = SampleTables().Network();
    const std::vector<TRegisteredReceiver> expected{{0, 1, false}, {2, 3, true}};
    EXPECT_EQ(RegisteredReceivers(net), expected);
    EXPECT_EQ(RegisteredReceivers(net)[1].Entry(), 0x103);
    const std::map<int, std::vector<int>> repeaters{{1, {12}}, {3, {20}}};
    EXPECT_EQ(RepeatersByReceiver(net), repeaters);
}

// Repeater 0 means a direct registration with no repeater channel. Otherwise the repeater channel
// is the channel byte of the repeater's own slot: 0x13 for repeater 12 in receiver 1's slot 3.
// Number 196 is the top of the accepted range.
TEST(RadioPlanning, TransmitterRegistrationSendsTheReceiverAndRepeaterChannelBytes)
{
    const TRadioNetwork net = SampleTables().Network();
    struct Case {
        int receiver, repeater, number;
        uint8_t channel, repeaterChannel;
    };
    for (const Case& c : {Case{1, 0, 50, 0x01, 0}, Case{1, 12, 51, 0x01, 0x13}, Case{3, 20, 196, 0x03, 0x31}}) {
        const TTransmitterRegistrationPlan plan = PlanTransmitterRegistration(net, c.receiver, c.repeater, c.number);
        ASSERT_TRUE(plan.Ok) << c.number << ": " << plan.Error;
        EXPECT_EQ(plan.Receiver, c.receiver);
        EXPECT_EQ(plan.Number, c.number);
        EXPECT_EQ(plan.Channel, c.channel) << c.number;
        EXPECT_EQ(plan.RepeaterChannel, c.repeaterChannel) << c.number;
    }
}

// Each error text must contain the phrase in why. Repeater 20 belongs to receiver 3 and not to
// receiver 1, and device 5 is a transmitter, not a repeater. Both 4 and 197 fall just outside 5 to
// 196.
TEST(RadioPlanning, TransmitterRegistrationRefusesWhatTheDialogWouldNotOffer)
{
    const TRadioNetwork net = SampleTables().Network();
    struct Case {
        int receiver, repeater, number;
        const char* why;
    };
    const Case cases[] = {
        {1, 0, 5, "registered already"},  {2, 0, 50, "not registered"}, {1, 20, 50, "no repeater 20"},
        {1, 5, 50, "no repeater 5"},      {1, 0, 4, "5 to 196"},        {1, 0, 197, "5 to 196"},
    };
    for (const Case& c : cases) {
        const TTransmitterRegistrationPlan plan = PlanTransmitterRegistration(net, c.receiver, c.repeater, c.number);
        EXPECT_FALSE(plan.Ok) << c.why;
        EXPECT_NE(plan.Error.find(c.why), std::string::npos) << plan.Error;
    }
}

// Kind 1 is a transmitter and kind 2 a repeater. The owner is the receiver number for a direct
// device and the repeater number for one behind a repeater. The target receiver follows the
// repeater's owner: 31 hangs on 20, which belongs to receiver 3, so it is addressed through
// receiver 3.
TEST(RadioPlanning, DevicesBehindARepeaterAreAddressedThroughTheRepeatersReceiver)
{
    TRadioTables tables = SampleTables();
    // Transmitter 31 hangs on repeater 20, which belongs to receiver 3, though its own
    // slot sits in receiver 1's table.
    tables.Slot(0, 5, 1, 31, 20, 0x15).Entry(31, 0x84);
    const TRadioNetwork net = tables.Network();
    struct Case {
        int number;
        uint8_t receiver, kind, owner;
    };
    for (const Case& c : {Case{5, 1, 1, 1}, Case{12, 1, 2, 1}, Case{30, 1, 1, 12}, Case{31, 3, 1, 20}}) {
        const auto target = ResolveTransmitterTarget(net, c.number);
        ASSERT_TRUE(target) << c.number;
        EXPECT_EQ(target->Receiver, c.receiver) << c.number;
        EXPECT_EQ(target->Kind, c.kind) << c.number;
        EXPECT_EQ(target->Number, c.number);
        EXPECT_EQ(target->Owner, c.owner) << c.number;
    }
    // Number 99 is in no slot, so it has no target.
    EXPECT_FALSE(ResolveTransmitterTarget(net, 99));
    const TPlannedRadioRequest deletion = TransmitterDeletionRequest(net, 31);
    ASSERT_TRUE(deletion.Request);
    EXPECT_EQ(deletion.Request->Receiver, 3);
    EXPECT_EQ(deletion.Request->Kind, 1);
    EXPECT_EQ(deletion.Request->Number, 31);
    const TPlannedRadioRequest test = TransmitterTestRequest(net, 31);
    ASSERT_TRUE(test.Request) << test.Error;
    EXPECT_EQ(test.Request->Receiver, 3);
    // Device 6 is refused a test while transmitter 5 and 31 are accepted, and the refusal rests on
    // its table 20 byte.
    EXPECT_FALSE(TransmitterTestRequest(net, 6).Request) << "key fob 6 has no test flag";
}

// Device 40 names owner 77, which is in no slot, so deletion fails with an error that mentions the
// repeater.
TEST(RadioPlanning, DeviceBehindARepeaterThatIsGoneCannotBeAddressed)
{
    const TRadioNetwork net = TRadioTables().Receiver(0, 1).Slot(0, 1, 1, 40, 77, 0x11).Entry(40, 0x84).Network();
    const TPlannedRadioRequest deletion = TransmitterDeletionRequest(net, 40);
    EXPECT_FALSE(deletion.Request);
    EXPECT_NE(deletion.Error.find("repeater"), std::string::npos) << deletion.Error;
}

// The sample has key fob 6 and gets a request. The second network has a receiver but no device in
// any slot, so no request is made.
TEST(RadioPlanning, KeyFobRegistrationNeedsARegisteredKeyFob)
{
    const TPlannedRadioRequest request = KeyFobRegistrationRequest(SampleTables().Network());
    ASSERT_TRUE(request.Request);
    EXPECT_EQ(request.Request->Operation, TRadioOperation::RegisterKeyFob);
    EXPECT_FALSE(KeyFobRegistrationRequest(TRadioTables().Receiver(0, 1).Entry(5, 4).Network()).Request);
}

// Menu fields run Register, Settings, Delete, DeleteAll, Refresh, and Refresh stays on in every
// case. Registered receiver 1 offers settings and deletion, while unregistered row 2 offers
// registration. A disconnected link or no selected row leaves only Refresh.
TEST(RadioPlanning, ReceiverMenuFollowsTheSelectedRowAndTheConnection)
{
    const TRadioNetwork net = SampleTables().Network();
    struct Case {
        std::optional<int> row;
        bool connected;
        TReceiverMenu menu; // Register, Settings, Delete, DeleteAll, Refresh
    };
    const Case cases[] = {
        {std::nullopt, true, {false, false, false, false, true}},
        {1, true, {false, true, true, true, true}},
        {2, true, {true, false, false, true, true}},
        {3, false, {false, false, false, false, true}},
        {4, false, {false, false, false, false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReceiverMenuAvailability(net, c.row, c.connected), c.menu) << c.row.value_or(0) << c.connected;
}

// Rows are device numbers. Transmitter 5 adds Test, key fob 6 adds KeyFobAsKey, repeater 12 adds
// RepeaterMode, and unused 50 offers Register. DeleteAllFrom is on whenever the link is up and a
// row is chosen.
TEST(RadioPlanning, TransmitterMenuFollowsTheRowsEntryAndSlot)
{
    const TRadioNetwork net = SampleTables().Network();
    struct Case {
        std::optional<int> row;
        bool connected;
        TTransmitterMenu menu; // Register, Delete, DeleteAllFrom, Test, RepeaterMode, KeyFobAsKey, Refresh
    };
    const Case cases[] = {
        {5, true, {false, true, true, true, false, false, true}},
        {6, true, {false, true, true, false, false, true, true}},
        {12, true, {false, true, true, false, true, false, true}},
        {50, true, {true, false, true, false, false, false, true}},
        {50, false, {false, false, false, false, false, false, true}},
        {std::nullopt, true, {false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransmitterMenuAvailability(net, c.row, c.connected), c.menu) << c.row.value_or(0) << c.connected;

    const TRadioNetwork empty = TRadioTables().Network();
    // Registration needs a receiver to register to, so an empty network turns it off even for a
    // free number.
    EXPECT_FALSE(TransmitterMenuAvailability(empty, 50, true).Register) << "no receiver registered";
}
} // namespace
