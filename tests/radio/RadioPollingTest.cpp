// The wait's poll of each operation code and the windowless wait loop, against the
// simulated panel on fake clocks.
#include "radio/RadioOperationRunner.h"
#include "tests/sim/SimBench.h"

#include <gtest/gtest.h>

namespace {
// Each test starts with the simulated panel connected on the radio network link. The tests count
// received frames before a call and read only the ones after it.
class RadioPolling : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kRadioNetwork)); }

    // The radio frames (code, payload) the panel received since `from`, acknowledgements left out.
    std::vector<std::vector<uint8_t>> RadioFramesSince(size_t from) const
    {
        // A kept frame becomes its code byte (byte 3) followed by the bytes from index 5 up to,
        // but not including, the last two. For a 9-byte frame that is the code plus bytes 5 and 6.
        std::vector<std::vector<uint8_t>> frames;
        const auto& all = bench.sim->ReceivedFrames();
        for (size_t i = from; i < all.size(); ++i) {
            const auto& f = all[i];
            // Frames of 5 bytes or fewer are skipped before byte 3 and the slice from byte 5 are
            // read.
            if (f.size() > 5 && (f[3] == 0xA0 || f[3] == 0xA1)) {
                std::vector<uint8_t> body{f[3]};
                body.insert(body.end(), f.begin() + 5, f.end() - 2);
                frames.push_back(body);
            }
        }
        return frames;
    }
    size_t Frames() const { return bench.sim->ReceivedFrames().size(); }

    TSimBench bench{"QVM-D-e-13"};
};

// Each tag sends its own status command, tags 7 and 8 send two frames, and tags 0 and 10 send
// nothing. The parameter is sent low byte first: 0x0302 becomes 02 then 03 after the subcommand.
TEST_F(RadioPolling, EachTagPollsItsStatusCommand)
{
    struct Case {
        int tag;
        uint16_t parameter;
        std::vector<std::vector<uint8_t>> frames;
    };
    const Case cases[] = {
        {1, 0x0302, {{0xA0, 0x03, 0x02, 0x03}}},
        {2, 3, {{0xA0, 0x05, 0x03, 0x00}}},
        {2, 0, {{0xA0, 0x05, 0x00, 0x00}}},
        {3, 0, {{0xA1, 0x05}}},
        {4, 0, {{0xA1, 0x08}}},
        {5, 0, {{0xA1, 0x1C}}},
        {6, 0, {{0xA1, 0x1E}}},
        {7, 2, {{0xA1, 0x0D, 0x02, 0x00, 0x00}, {0xA1, 0x0E}}},
        {8, 4, {{0xA1, 0x19, 0x04, 0x00, 0x00}, {0xA1, 0x1A}}},
        {9, 0, {{0xA1, 0x20}}},
        {0, 0, {}},
        {10, 0, {}},
    };
    for (const Case& c : cases) {
        const size_t from = Frames();
        // The poll takes the parameter by reference and can overwrite it, as tag 1 does, so each
        // row polls with a fresh copy.
        uint16_t parameter = c.parameter;
        PollRadioOperation(bench.device, c.tag, parameter, 0);
        EXPECT_EQ(RadioFramesSince(from), c.frames) << "tag " << c.tag;
    }
}

// With PollsUntilDone at 1 the first poll finishes. Tag 1 writes the reply's parameter back, the
// key fob tag reports the second status byte, and the receiver letter tag returns its result in
// Result16.
TEST_F(RadioPolling, ResultsLandWhereTheWaitKeepsThem)
{
    auto& settings = bench.sim->Radio().Settings();
    settings.PollsUntilDone = 1;
    ASSERT_TRUE(bench.device.RegisterReceiver(0x0202));
    uint16_t parameter = 0;
    TRadioPollResult r = PollRadioOperation(bench.device, RadioTag::kReceiverRegistration, parameter, 0);
    EXPECT_TRUE(r.Finished);
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(parameter, 0x0202) << "tag 1 takes the parameter from the reply";

    settings.FinalStatus = 2;
    settings.KeyFobSecondByte = 23;
    ASSERT_TRUE(bench.device.RegisterKeyFob());
    r = PollRadioOperation(bench.device, RadioTag::kKeyFob, parameter, 0);
    EXPECT_TRUE(r.Finished);
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.SecondByte, 23);

    ASSERT_TRUE(bench.device.ReceiverLetter(1, 3));
    parameter = 1;
    r = PollRadioOperation(bench.device, RadioTag::kReceiverLetter, parameter, 0);
    EXPECT_TRUE(r.Finished);
    EXPECT_EQ(r.Result16, 3);
}

// A poll that comes before the simulator is done reports unfinished and leaves the parameter
// alone.
TEST_F(RadioPolling, BusyPollIsNotFinishedAndKeepsTheParameter)
{
    bench.sim->Radio().Settings().PollsUntilDone = 5;
    ASSERT_TRUE(bench.device.RegisterReceiver(0x0202));
    uint16_t parameter = 0x0202;
    const TRadioPollResult r = PollRadioOperation(bench.device, RadioTag::kReceiverRegistration, parameter, 0);
    EXPECT_FALSE(r.Finished);
    EXPECT_EQ(parameter, 0x0202);
}

struct TRunRecord {
    std::vector<int> ticks;
    int maxSeen = 0;
};

// TestTransmitter has a 270-tick budget and polls every fifth tick, so 270 / 5 = 54 polls follow
// the start frame. Progress is reported on ticks 1 to 271 with 270 as the maximum. The clock
// sleeps 272 one-second ticks, one more than the reported ticks.
TEST_F(RadioPolling, TestWaitsUpTo270TicksPollingEveryFifth)
{
    bench.sim->Radio().Settings().PollsUntilDone = 1000; // never done
    TFakeClock ticks;
    TRadioOperationRunner runner(bench.device, ticks);
    TRunRecord record;
    runner.SetProgress([&](int tick, int max) {
        record.ticks.push_back(tick);
        record.maxSeen = max;
    });
    TRadioOperationRequest request;
    request.Operation = TRadioOperation::TestTransmitter;
    request.Receiver = 1;
    request.Number = 5;
    const size_t from = Frames();
    const TRadioRunOutcome outcome = runner.Run(request);
    EXPECT_TRUE(outcome.Started);
    EXPECT_FALSE(outcome.Finished);
    const auto frames = RadioFramesSince(from);
    ASSERT_FALSE(frames.empty());
    // The start frame carries receiver 1 as a byte and number 5 low byte first.
    EXPECT_EQ(frames.front(), (std::vector<uint8_t>{0xA1, 0x1B, 1, 0, 5}));
    EXPECT_EQ(frames.size() - 1, 54u) << "polls on ticks 5, 10, ... 270";
    EXPECT_EQ(outcome.Ticks, 271);
    EXPECT_EQ(ticks.TotalSleptMs(), 272u * 1000u) << "the tick after the budget closes the wait";
    ASSERT_EQ(record.ticks.size(), 271u);
    EXPECT_EQ(record.ticks.back(), 271);
    EXPECT_EQ(record.maxSeen, 270);
}

// With three polls needed, the polls go out on ticks 5, 10 and 15. The wait ends on tick 15
// without sleeping an extra tick, and the parameter comes back unchanged.
TEST_F(RadioPolling, AnsweredPollEndsTheWaitOnItsTick)
{
    bench.sim->Radio().Settings().PollsUntilDone = 3;
    TFakeClock ticks;
    TRadioOperationRunner runner(bench.device, ticks);
    TRadioOperationRequest request;
    request.Operation = TRadioOperation::RegisterReceiver;
    request.Parameter = 2 + 256 * 2;
    const TRadioRunOutcome outcome = runner.Run(request);
    EXPECT_TRUE(outcome.Finished);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(outcome.Ticks, 15);
    EXPECT_EQ(ticks.TotalSleptMs(), 15u * 1000u);
    EXPECT_EQ(outcome.Parameter, 2 + 256 * 2);
}

// Each case builds its own bench so a fault plan cannot carry into the next one.
// RegisterTransmitter's 75-tick budget allows 75 / 5 = 15 polls when every poll goes unanswered.
// One corrupted poll costs one poll, so two needed answers take 3.
TEST_F(RadioPolling, FaultsInTheMiddleOfAnOperation)
{
    struct Case {
        const char* name;
        TSimFaultPlan plan;
        bool started, finished;
        uint8_t status;
        int polls;
    };
    const Case cases[] = {
        {"start unanswered", {TSimFaultKind::DropReply, 1, 1, 0}, false, false, 0, 0},
        {"start declined", {TSimFaultKind::RefuseStatus, 1, 1, 0}, true, true, 0, 1},
        {"polls unanswered", {TSimFaultKind::DropReply, 2, 0, 0}, true, false, 0, 15},
        {"poll corrupted once", {TSimFaultKind::CorruptCrc, 3, 1, 0}, true, true, 1, 3},
    };
    for (const Case& c : cases) {
        TSimBench local{"QVM-D-e-13"};
        ASSERT_TRUE(local.device.Connect(local.port.get(), SarvoLink::kRadioNetwork));
        local.sim->Radio().Settings().PollsUntilDone = 2;
        local.sim->SetFaultPlan(c.plan);
        TFakeClock ticks;
        TRadioOperationRunner runner(local.device, ticks);
        TRadioOperationRequest request;
        request.Operation = TRadioOperation::RegisterTransmitter;
        request.Receiver = 1;
        request.Number = 50;
        request.Channel = 1;
        const size_t from = local.sim->ReceivedFrames().size();
        const TRadioRunOutcome outcome = runner.Run(request);
        EXPECT_EQ(outcome.Started, c.started) << c.name;
        EXPECT_EQ(outcome.Finished, c.finished) << c.name;
        EXPECT_EQ(outcome.Status, c.status) << c.name;
        size_t polls = 0;
        const auto& all = local.sim->ReceivedFrames();
        for (size_t i = from; i < all.size(); ++i)
            polls += all[i].size() > 5 && all[i][3] == 0xA1 ? 1 : 0;
        // The first 0xA1 frame is the start request, so polls are the 0xA1 frames minus one.
        EXPECT_EQ(static_cast<int>(polls) - 1, c.polls) << c.name;
    }
}
} // namespace
