#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The radio operations started from the receivers and transmitters pages (and the
// `kelmo radio` commands), each finished by the panel over the air and polled.
enum class TRadioOperation {
    RegisterReceiver,
    DeleteReceiver,
    DeleteAllReceivers,
    RegisterTransmitter,
    DeleteTransmitter,
    DeleteAllTransmitters,
    TestTransmitter,
    RegisterKeyFob,
};

// The wait dialog's operation codes: which status command a wait polls.
namespace RadioTag {
constexpr int kReceiverRegistration = 1;
constexpr int kReceiverDeletion = 2;
constexpr int kTransmitterRegistration = 3;
constexpr int kTransmitterDeletion = 4;
constexpr int kTest = 5;
constexpr int kRepeaterMode = 6;
constexpr int kReceiverParameter = 7;
constexpr int kReceiverLetter = 8;
constexpr int kKeyFob = 9;
} // namespace RadioTag

// One message of a composed text; with a Value the catalogue entry is a format with one
// integer placeholder.
struct TRadioMessagePart {
    int Message = 0;
    std::optional<int> Value;
    bool operator==(const TRadioMessagePart&) const = default;
};

enum class TRadioBoxKind {
    Information, // caption message 3
    Warning,     // caption message 3
    Plain,       // no caption, no icon
};

struct TRadioOperationTerms {
    TRadioOperation Operation{};
    int Tag = 0;
    int MaxTicks = 45;
    int WaitMessage = 0;
    bool WaitMessageFormatted = false; // formatted with the operand (receiver or device number)
};

// How an operation went: started = the start command got a valid reply; finished = a
// poll got a valid reply (its status tells the rest).
struct TRadioOutcome {
    bool Started = false;
    bool Finished = false;
    uint8_t Status = 0;
    uint8_t SecondByte = 0;
};

// What to show for an outcome: the parts concatenated, in a box of the given kind.
struct TRadioOutcomeMessage {
    bool Success = false;
    TRadioBoxKind Box = TRadioBoxKind::Warning;
    std::vector<TRadioMessagePart> Parts;
};

const TRadioOperationTerms& RadioOperationTerms(TRadioOperation operation);
// The wait text, formatted with operand (receiver number or device number) where it takes one.
TRadioMessagePart RadioWaitMessage(TRadioOperation operation, int operand);
// The outcome's messages. operand is the receiver number (receiver operations and
// "delete all from"), the transmitter's number (registration, deletion, test); the key
// fob's messages take the second byte of its status reply instead.
TRadioOutcomeMessage RadioOutcomeMessage(TRadioOperation operation, const TRadioOutcome& outcome, int operand);

// The message refusing a receiver registration before anything is sent.
std::vector<TRadioMessagePart> ReceiverRegistrationRefusal();

// Concatenates the parts' texts as the catalogue (messageText: number -> format) gives them.
std::string ComposeRadioMessage(const std::vector<TRadioMessagePart>& parts);
