// The messages each radio operation shows for each way it can end.
#include "radio/RadioOperationTable.h"

#include "messages/Mui.h"

#include <gtest/gtest.h>

namespace {
using Parts = std::vector<TRadioMessagePart>;
// Marks a message part that has no number to format into its text.
constexpr auto kNone = std::nullopt;
constexpr TRadioBoxKind kInfo = TRadioBoxKind::Information;
constexpr TRadioBoxKind kWarn = TRadioBoxKind::Warning;
constexpr TRadioBoxKind kPlain = TRadioBoxKind::Plain;

// The helpers fill TRadioOutcome in field order: started, finished, status, second byte. A timeout
// is a started but unfinished operation, and Status always counts as started and finished.
TRadioOutcome NotStarted() { return {false, false, 0, 0}; }
TRadioOutcome TimedOut() { return {true, false, 0, 0}; }
TRadioOutcome Status(uint8_t status, uint8_t second = 0) { return {true, true, status, second}; }

// Receivers, transmitters and key fobs each have their own tags and tick budgets, but deleting one
// device and deleting all of them share a tag. Every wait text carries operand 7 except those of
// DeleteAllReceivers and RegisterKeyFob.
TEST(RadioOperationTable, TagsTickBudgetsAndWaitTexts)
{
    struct Case {
        TRadioOperation op;
        int tag, maxTicks;
        TRadioMessagePart wait; // for operand 7
    };
    const Case cases[] = {
        {TRadioOperation::RegisterReceiver, 1, 45, {419, 7}},
        {TRadioOperation::DeleteReceiver, 2, 45, {420, 7}},
        {TRadioOperation::DeleteAllReceivers, 2, 45, {421, kNone}},
        {TRadioOperation::RegisterTransmitter, 3, 75, {418, 7}},
        {TRadioOperation::DeleteTransmitter, 4, 75, {423, 7}},
        {TRadioOperation::DeleteAllTransmitters, 4, 75, {422, 7}},
        {TRadioOperation::TestTransmitter, 5, 270, {424, 7}},
        {TRadioOperation::RegisterKeyFob, 9, 75, {467, kNone}},
    };
    for (const Case& c : cases) {
        const TRadioOperationTerms& terms = RadioOperationTerms(c.op);
        EXPECT_EQ(terms.Operation, c.op);
        // The message id names the failing row, since the operation itself is not printed.
        EXPECT_EQ(terms.Tag, c.tag) << c.wait.Message;
        EXPECT_EQ(terms.MaxTicks, c.maxTicks) << c.wait.Message;
        EXPECT_EQ(RadioWaitMessage(c.op, 7), c.wait);
    }
}

// Each operation is checked for status 1, status 0, another status, a timeout and a start that
// never went through. A timeout usually adds part 433 after the text of a failed status; for
// DeleteReceiver that gives 442 then 433. RegisterKeyFob's timeout has no 433, and
// RegisterTransmitter's failed start gives the same parts as its timeout. TestTransmitter's status
// 0 is the only failure with a plain box.
TEST(RadioOperationTable, OutcomeMessagesPerOperation)
{
    struct Case {
        TRadioOperation op;
        TRadioOutcome outcome;
        bool success;
        TRadioBoxKind box;
        Parts parts; // operand 9
    };
    using Op = TRadioOperation;
    const Case cases[] = {
        {Op::RegisterReceiver, Status(1), true, kInfo, {{436, 9}}},
        {Op::RegisterReceiver, Status(0), false, kWarn, {{437, 9}}},
        {Op::RegisterReceiver, Status(5), false, kWarn, {{438, kNone}}},
        {Op::RegisterReceiver, TimedOut(), false, kWarn, {{438, kNone}, {433, kNone}}},
        {Op::RegisterReceiver, NotStarted(), false, kWarn, {{439, kNone}}},
        {Op::DeleteReceiver, Status(1), true, kInfo, {{440, 9}}},
        {Op::DeleteReceiver, Status(0), false, kWarn, {{441, 9}}},
        {Op::DeleteReceiver, Status(2), false, kWarn, {{442, 9}}},
        {Op::DeleteReceiver, TimedOut(), false, kWarn, {{442, 9}, {433, kNone}}},
        {Op::DeleteReceiver, NotStarted(), false, kWarn, {{443, kNone}}},
        {Op::DeleteAllReceivers, Status(1), true, kInfo, {{444, kNone}}},
        {Op::DeleteAllReceivers, Status(0), false, kWarn, {{445, kNone}}},
        {Op::DeleteAllReceivers, Status(3), false, kWarn, {{446, kNone}}},
        {Op::DeleteAllReceivers, TimedOut(), false, kWarn, {{446, kNone}, {433, kNone}}},
        {Op::DeleteAllReceivers, NotStarted(), false, kWarn, {{443, kNone}}},
        {Op::RegisterTransmitter, Status(1), true, kInfo, {{431, 9}}},
        {Op::RegisterTransmitter, Status(0), false, kWarn, {{432, kNone}}},
        {Op::RegisterTransmitter, Status(4), false, kWarn, {{434, kNone}}},
        {Op::RegisterTransmitter, TimedOut(), false, kWarn, {{434, kNone}, {433, kNone}}},
        {Op::RegisterTransmitter, NotStarted(), false, kWarn, {{434, kNone}, {433, kNone}}},
        {Op::DeleteTransmitter, Status(1), true, kInfo, {{451, 9}}},
        {Op::DeleteTransmitter, Status(0), false, kWarn, {{452, 9}}},
        {Op::DeleteTransmitter, Status(7), false, kWarn, {{453, 9}}},
        {Op::DeleteTransmitter, TimedOut(), false, kWarn, {{453, 9}, {433, kNone}}},
        {Op::DeleteTransmitter, NotStarted(), false, kWarn, {{450, kNone}}},
        {Op::DeleteAllTransmitters, Status(1), true, kInfo, {{447, 9}}},
        {Op::DeleteAllTransmitters, Status(0), false, kWarn, {{448, kNone}}},
        {Op::DeleteAllTransmitters, Status(2), false, kWarn, {{449, kNone}}},
        {Op::DeleteAllTransmitters, TimedOut(), false, kWarn, {{449, kNone}, {433, kNone}}},
        {Op::DeleteAllTransmitters, NotStarted(), false, kWarn, {{450, kNone}}},
        {Op::TestTransmitter, Status(1), true, kInfo, {{454, 9}}},
        {Op::TestTransmitter, Status(0), false, kPlain, {{455, 9}}},
        {Op::TestTransmitter, Status(255), false, kWarn, {{456, 9}}},
        {Op::TestTransmitter, TimedOut(), false, kWarn, {{456, 9}, {433, kNone}}},
        {Op::TestTransmitter, NotStarted(), false, kWarn, {{457, kNone}}},
        // The key fob's texts take the second byte of its status reply, not the operand.
        {Op::RegisterKeyFob, Status(1, 14), true, kInfo, {{469, 14}}},
        {Op::RegisterKeyFob, Status(0, 14), false, kWarn, {{470, kNone}}},
        {Op::RegisterKeyFob, Status(2, 3), false, kWarn, {{471, kNone}, {475, 3}}},
        {Op::RegisterKeyFob, Status(3, 3), false, kWarn, {{471, kNone}, {476, kNone}}},
        {Op::RegisterKeyFob, Status(4, 3), false, kWarn, {{470, kNone}}},
        {Op::RegisterKeyFob, TimedOut(), false, kWarn, {{471, kNone}}},
        {Op::RegisterKeyFob, NotStarted(), false, kWarn, {{468, kNone}}},
    };
    // Every case uses operand 9, so a part carrying 9 shows the operand was passed through.
    for (const Case& c : cases) {
        const TRadioOutcomeMessage message = RadioOutcomeMessage(c.op, c.outcome, 9);
        // The label spells out the operation as an integer with the outcome flags, so a failure
        // points at its row.
        const std::string label = std::to_string(static_cast<int>(c.op)) + " started " +
                                  std::to_string(c.outcome.Started) + " finished " +
                                  std::to_string(c.outcome.Finished) + " status " + std::to_string(c.outcome.Status);
        EXPECT_EQ(message.Success, c.success) << label;
        EXPECT_EQ(message.Box, c.box) << label;
        EXPECT_EQ(message.Parts, c.parts) << label;
    }
}

// Composition needs the English message texts loaded from the source tree first. The texts are
// formatted with their numbers and joined by single spaces, and an empty list composes to an empty
// string.
TEST(RadioOperationTable, ComposedTextsFormatTheirNumberAndKeepSentencesApart)
{
    Mui::SetProgramFolder(KELMO_SOURCE_DIR "/");
    Mui::LoadMessages("EN");
    EXPECT_EQ(ComposeRadioMessage({{442, 3}, {433, std::nullopt}}),
              Mui::FormatMessage(442, {3LL}) + " " + Mui::MessageText(433));
    // The digit must appear in the text, which shows the number is really formatted in and not
    // dropped.
    EXPECT_NE(ComposeRadioMessage({{442, 3}}).find('3'), std::string::npos);
    // The refusal for receiver registration is part 438 followed by part 435.
    EXPECT_EQ(ComposeRadioMessage(ReceiverRegistrationRefusal()), Mui::MessageText(438) + " " + Mui::MessageText(435));
    EXPECT_EQ(ComposeRadioMessage({}), "");
}
} // namespace
