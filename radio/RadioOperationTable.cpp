/*
 * Maps each radio operation to its wait terms and catalogue message numbers, and turns an outcome
 * into the parts of a message box. One row per operation holds both. Lookups search the rows by
 * operation. Part decides from the kFormatted list alone whether a message number keeps its
 * operand, and ComposeRadioMessage fetches the texts from the catalogue and joins them.
 */
#include "radio/RadioOperationTable.h"

#include "messages/Mui.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {
// Appended after the main message when no poll was answered, and after start failures flagged
// StartFailedWithNoAnswer.
constexpr int kNoAnswerSuffix = 433;

// Messages of an operation by outcome; 0 = none.
struct TOutcomeMessages {
    int Success = 0;
    int StatusZero = 0;
    int OtherStatus = 0;
    int StartFailed = 0;
    bool StartFailedWithNoAnswer = false; // the start failure reads like a timeout
};

struct TRow {
    TRadioOperationTerms Terms;
    TOutcomeMessages Messages;
};

// Each row is {operation, tag, tick budget, wait message, formatted} then {success, status 0,
// other status, start failed, no-answer flag}. RadioOutcomeMessage sends the key fob to
// KeyFobOutcome, so that function does not read the key fob's message row.
const std::array<TRow, 8> kRows{{
    {{TRadioOperation::RegisterReceiver, RadioTag::kReceiverRegistration, 45, 419, true}, {436, 437, 438, 439}},
    {{TRadioOperation::DeleteReceiver, RadioTag::kReceiverDeletion, 45, 420, true}, {440, 441, 442, 443}},
    {{TRadioOperation::DeleteAllReceivers, RadioTag::kReceiverDeletion, 45, 421, false}, {444, 445, 446, 443}},
    {{TRadioOperation::RegisterTransmitter, RadioTag::kTransmitterRegistration, 75, 418, true},
     {431, 432, 434, 434, true}},
    {{TRadioOperation::DeleteTransmitter, RadioTag::kTransmitterDeletion, 75, 423, true}, {451, 452, 453, 450}},
    {{TRadioOperation::DeleteAllTransmitters, RadioTag::kTransmitterDeletion, 75, 422, true}, {447, 448, 449, 450}},
    {{TRadioOperation::TestTransmitter, RadioTag::kTest, 270, 424, true}, {454, 455, 456, 457}},
    {{TRadioOperation::RegisterKeyFob, RadioTag::kKeyFob, 75, 467, false}, {469, 470, 470, 468}},
}};

// Catalogue entries that are formats with one integer placeholder.
constexpr std::array<int, 21> kFormatted{419, 436, 437, 420, 440, 441, 442, 418, 431, 423, 451,
                                         452, 453, 424, 454, 455, 456, 422, 447, 469, 475};

// Every TRadioOperation needs a row in kRows, because the find_if result is dereferenced
// unchecked.
const TRow& RowOf(TRadioOperation operation)
{
    return *std::find_if(kRows.begin(), kRows.end(), [&](const TRow& row) { return row.Terms.Operation == operation; });
}

TRadioMessagePart Part(int message, int value)
{
    // Any number missing from kFormatted drops its value: Part(433, 3) gives {433, none}, while
    // Part(436, 3) gives {436, 3}.
    const bool formatted = std::find(kFormatted.begin(), kFormatted.end(), message) != kFormatted.end();
    return formatted ? TRadioMessagePart{message, value} : TRadioMessagePart{message, std::nullopt};
}

TRadioOutcomeMessage Warning(std::vector<TRadioMessagePart> parts)
{
    return {false, TRadioBoxKind::Warning, std::move(parts)};
}

TRadioOutcomeMessage KeyFobOutcome(const TRadioOutcome& outcome)
{
    const int second = outcome.SecondByte;
    if (!outcome.Started)
        return Warning({Part(468, second)});
    if (!outcome.Finished)
        return Warning({Part(471, second)});
    switch (outcome.Status) {
    case 1: return {true, TRadioBoxKind::Information, {Part(469, second)}};
    // Statuses 2 and 3 add a second explanatory message after 471. Any status other than 1, 2 or 3
    // gives 470 alone.
    case 2: return Warning({Part(471, second), Part(475, second)});
    case 3: return Warning({Part(471, second), Part(476, second)});
    default: return Warning({Part(470, second)});
    }
}
} // namespace

const TRadioOperationTerms& RadioOperationTerms(TRadioOperation operation)
{
    return RowOf(operation).Terms;
}

TRadioMessagePart RadioWaitMessage(TRadioOperation operation, int operand)
{
    return Part(RowOf(operation).Terms.WaitMessage, operand);
}

TRadioOutcomeMessage RadioOutcomeMessage(TRadioOperation operation, const TRadioOutcome& outcome, int operand)
{
    if (operation == TRadioOperation::RegisterKeyFob)
        return KeyFobOutcome(outcome);
    const TOutcomeMessages& m = RowOf(operation).Messages;
    // The start got no valid reply. For RegisterTransmitter with operand 9 this yields {434, 9}
    // then {433, none}.
    if (!outcome.Started) {
        if (m.StartFailedWithNoAnswer)
            return Warning({Part(m.StartFailed, operand), Part(kNoAnswerSuffix, operand)});
        return Warning({Part(m.StartFailed, operand)});
    }
    // The start was acknowledged but no poll answered. For DeleteReceiver with operand 3 this
    // yields {442, 3} then {433, none}.
    if (!outcome.Finished)
        return Warning({Part(m.OtherStatus, operand), Part(kNoAnswerSuffix, operand)});
    if (outcome.Status == 1)
        return {true, TRadioBoxKind::Information, {Part(m.Success, operand)}};
    if (outcome.Status == 0) {
        // The test's "no answer from the device" is news, not a fault.
        const TRadioBoxKind box =
            operation == TRadioOperation::TestTransmitter ? TRadioBoxKind::Plain : TRadioBoxKind::Warning;
        return {false, box, {Part(m.StatusZero, operand)}};
    }
    return Warning({Part(m.OtherStatus, operand)});
}

std::vector<TRadioMessagePart> ReceiverRegistrationRefusal()
{
    // 438 is in kFormatted and so carries the value 0; 435 is not and carries none.
    return {Part(438, 0), Part(435, 0)};
}

std::string ComposeRadioMessage(const std::vector<TRadioMessagePart>& parts)
{
    std::string text;
    for (const TRadioMessagePart& part : parts) {
        // A part with a Value is formatted with it as a long long; a part without one takes the
        // catalogue text as it stands.
        const std::string piece = part.Value ? Mui::FormatMessage(part.Message, {static_cast<long long>(*part.Value)})
                                             : Mui::MessageText(part.Message);
        // The catalogue's sentences end without a blank; two of them would run together.
        if (!text.empty() && !piece.empty() && !std::isspace(static_cast<unsigned char>(text.back())) &&
            !std::isspace(static_cast<unsigned char>(piece.front())))
            text += ' ';
        text += piece;
    }
    return text;
}
