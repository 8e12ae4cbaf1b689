// Radio-network commands against the simulated panel.
#include "SimBench.h"

#include <gtest/gtest.h>

namespace {
// Each test starts connected on the radio-network link to a simulated QVM-D-e-13.
class SimRadio : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kRadioNetwork)); }
    // Counts the frames the simulator received that equal 0x55, 0, 0, 0, which the parameter test
    // takes as acknowledgements.
    size_t AcksSent() const
    {
        size_t acks = 0;
        for (const auto& frame : bench.sim->ReceivedFrames())
            if (frame == std::vector<uint8_t>{0x55, 0, 0, 0})
                ++acks;
        return acks;
    }
    TSimBench bench{"QVM-D-e-13"};
};
} // namespace

TEST_F(SimRadio, ConnectListsTablesSixteenToTwentyAndReadsThem)
{
    // Connecting lists the five radio tables, 16 to 20; ReadAllTables then fills them, and each
    // must match its simulated table byte for byte.
    const auto& tables = bench.device.Tables();
    ASSERT_EQ(tables.size(), 5u);
    EXPECT_EQ(tables[0].TableId(), 16);
    EXPECT_EQ(tables[0].Size(), 198);
    EXPECT_EQ(tables[4].TableId(), 20);
    EXPECT_EQ(tables[4].Size(), 192);
    ASSERT_TRUE(bench.device.ReadAllTables());
    for (const TSarvoTable& table : tables) {
        const auto* simulated = bench.sim->Radio().FindTable(static_cast<uint16_t>(table.TableId()));
        ASSERT_NE(simulated, nullptr);
        EXPECT_EQ(table.Bytes(), simulated->Data) << table.TableId();
    }
    EXPECT_EQ((*bench.device.FindTable(16))[196], 0x01) << "receiver 1 registered";
    EXPECT_EQ((*bench.device.FindTable(20))[12 - 5] & 0x0F, 12) << "door contact 12";
}

TEST_F(SimRadio, OperationFinishesAfterTheConfiguredPollsWithTheConfiguredStatus)
{
    bench.sim->Radio().Settings().PollsUntilDone = 3;
    ASSERT_TRUE(bench.device.RegisterReceiver(2 + 256 * 2));
    EXPECT_EQ(bench.device.LastError(), SarvoError::kNone);
    uint16_t param = 2 + 256 * 2;
    uint8_t status = 0;
    // With three polls configured, the first two come back busy, so the call returns false with
    // kNoReply; the third gives status 1 and leaves param unchanged.
    EXPECT_FALSE(bench.device.ReceiverRegistrationStatus(param, status));
    EXPECT_EQ(bench.device.LastError(), SarvoError::kNoReply) << "busy polls bring no valid reply";
    EXPECT_FALSE(bench.device.ReceiverRegistrationStatus(param, status));
    ASSERT_TRUE(bench.device.ReceiverRegistrationStatus(param, status));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(param, 2 + 256 * 2);
    ASSERT_TRUE(bench.device.ReadAllTables());
    EXPECT_EQ((*bench.device.FindTable(16))[196], 0x03);
    EXPECT_EQ((*bench.device.FindTable(19))[49], 2) << "receiver 2 on channel 2";
}

TEST_F(SimRadio, FailedOutcomeReportsItsStatusAndChangesNothing)
{
    bench.sim->Radio().Settings().PollsUntilDone = 1;
    // Final status 0 reports a failed deletion, so transmitter 5's entry, at index 0 of table 20,
    // must keep kind 11.
    bench.sim->Radio().Settings().FinalStatus = 0;
    ASSERT_TRUE(bench.device.DeleteTransmitter(1, 1, 5));
    uint8_t status = 9;
    ASSERT_TRUE(bench.device.TransmitterDeletionStatus(status));
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(bench.device.ReadAllTables());
    EXPECT_EQ((*bench.device.FindTable(20))[0] & 0x0F, 11);
}

TEST_F(SimRadio, DeclinedStartIsSentButLeavesLastErrorTwo)
{
    // With RefuseStatus the panel declines the start; TestTransmitter still returns true because
    // the request went out, while LastError records the refusal.
    bench.sim->SetFaultPlan({TSimFaultKind::RefuseStatus, 1, 1, 0});
    EXPECT_TRUE(bench.device.TestTransmitter(1, 5));
    EXPECT_EQ(bench.device.LastError(), SarvoError::kRefused);
}

TEST_F(SimRadio, ParameterResultSendsTwoFramesAndAcknowledgesBoth)
{
    bench.sim->Radio().Settings().PollsUntilDone = 1;
    ASSERT_TRUE(bench.device.ReceiverParameter(1, 12));
    // Reading the result brings four frames to the simulator, two of them acknowledgements, and
    // gives back the value 12.
    const uint64_t framesBefore = bench.sim->FramesReceived();
    const size_t acksBefore = AcksSent();
    uint16_t result = 0;
    ASSERT_TRUE(bench.device.ReceiverParameterResult(1, result));
    EXPECT_EQ(result, 12);
    EXPECT_EQ(bench.sim->FramesReceived() - framesBefore, 4u);
    EXPECT_EQ(AcksSent() - acksBefore, 2u);
}

TEST_F(SimRadio, RepeatedQueriesFinishWhenEachCallPollsOnce)
{
    bench.sim->Radio().Settings().PollsUntilDone = 3;
    ASSERT_TRUE(bench.device.ReceiverLetter(1, 2));
    uint16_t letter = 0;
    int calls = 0;
    // Each call polls only once; with three polls configured, the third call succeeds, well under
    // the limit of ten.
    while (!bench.device.ReceiverLetterResult(1, letter) && ++calls < 10) {
    }
    EXPECT_LT(calls, 10);
    EXPECT_EQ(letter, 2);
}

TEST_F(SimRadio, KeyFobStatusCarriesTheSecondByte)
{
    bench.sim->Radio().Settings().PollsUntilDone = 1;
    bench.sim->Radio().Settings().FinalStatus = 3;
    bench.sim->Radio().Settings().KeyFobSecondByte = 17;
    ASSERT_TRUE(bench.device.RegisterKeyFob());
    uint8_t status = 0, second = 0;
    ASSERT_TRUE(bench.device.KeyFobStatus(status, second));
    EXPECT_EQ(status, 3);
    EXPECT_EQ(second, 17);
}

TEST_F(SimRadio, ReadTableOfUnknownIdFails)
{
    // Table 99 is not among the simulated tables, so the read gets no reply.
    TSarvoTable table(99, 0, 10);
    EXPECT_FALSE(bench.device.ReadTable(table));
    EXPECT_EQ(bench.device.LastError(), SarvoError::kNoReply);
}
