/*
 * Runs one radio operation from start to its last poll. Run sends the start command, then looks up
 * the operation's tag and tick budget and passes them to Wait with the request's poll parameter.
 * Wait sleeps one tick through the injected clock, reports progress, and polls only on every
 * kPollEveryTicks-th tick. Any parameter a poll rewrites is carried into the next poll and into
 * the outcome.
 */
#include "radio/RadioOperationRunner.h"

#include "link/Clock.h"
#include "link/SarvoDevice.h"

TRadioOperationRunner::TRadioOperationRunner(TSarvoDevice& device, TClock& clock) : device_(device), clock_(clock) {}

TRadioRunOutcome TRadioOperationRunner::Run(const TRadioOperationRequest& request)
{
    // A failed start sends no poll and returns a default outcome with Started false, so the
    // message table picks the start-failure message.
    if (!StartRadioOperation(device_, request))
        return {};
    const TRadioOperationTerms& terms = RadioOperationTerms(request.Operation);
    TRadioRunOutcome outcome = Wait(terms.Tag, terms.MaxTicks, RadioPollParameter(request));
    outcome.Started = true;
    return outcome;
}

// Tick by tick as the wait dialog's one-second timer: a tick past the budget ends the
// wait, every fifth tick polls, an answered poll ends it.
TRadioRunOutcome TRadioOperationRunner::Wait(int tag, int maxTicks, uint16_t parameter, uint8_t second)
{
    TRadioRunOutcome outcome;
    outcome.Started = true;
    outcome.Parameter = parameter;
    int counter = 0;
    for (;;) {
        clock_.Sleep(tickMs_);
        // The budget is checked after the sleep and before counting. With maxTicks 45 there are
        // polls at ticks 5 through 45, progress reports a final tick 46, and the next sleep ends
        // the wait with Ticks 46.
        if (counter > maxTicks)
            break;
        ++counter;
        if (progress_)
            progress_(counter, maxTicks);
        if (counter % kPollEveryTicks != 0)
            continue;
        // outcome.Parameter goes by reference, so a registration poll that rewrites it reaches the
        // next poll and the caller.
        const TRadioPollResult poll = PollRadioOperation(device_, tag, outcome.Parameter, second);
        if (poll.Finished) {
            outcome.Finished = true;
            outcome.Status = poll.Status;
            outcome.SecondByte = poll.SecondByte;
            outcome.Result16 = poll.Result16;
            break;
        }
    }
    outcome.Ticks = counter;
    return outcome;
}
