#pragma once
#include <string>
#include <utility>

// The outcome of a session operation. The window shows Message (a catalogue number) in
// its status bar or a box; the CLI and logs show Cause, which says what failed and why.
struct TSessionResult {
    bool Ok = true;
    std::string Cause;
    int Message = 0;
    // Nothing reached the device: the host refused the request before sending it.
    bool Refused = false;

    explicit operator bool() const { return Ok; }

    static TSessionResult Success(int message = 0) { return {true, {}, message, false}; }
    static TSessionResult Failure(std::string cause, int message = 0)
    {
        return {false, std::move(cause), message, false};
    }
    static TSessionResult Refusal(std::string cause, int message = 0)
    {
        return {false, std::move(cause), message, true};
    }
};
