#pragma once
#include <string>

class TSarvoDevice;
class TSarvoTable;

// What the device object would refuse of a block transfer without sending anything: a
// link that moves no memory, or addresses its frames cannot carry. Asked before a
// transfer, so the message says the host refused it and why, instead of blaming the
// device.
class TBlockTransferCheck {
public:
    // Empty when the transfer can be tried; otherwise why it cannot.
    static std::string ReadRefusal(const TSarvoDevice& device, const TSarvoTable& block);
    static std::string WriteRefusal(const TSarvoDevice& device, const TSarvoTable& block);

private:
    struct TPages {
        unsigned long long First = 0;
        unsigned long long Count = 0;
    };
    static TPages CoveringPages(const TSarvoTable& block);
    static std::string Range(const TSarvoTable& block);
};
