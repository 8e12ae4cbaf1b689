#pragma once
#include "link/ErrorReporter.h"
#include "link/Port.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Everything a port may need besides its specification text.
struct TPortOptions {
    uint16_t UsbVendorId = 0;  // 0: the transport's default
    uint16_t UsbProductId = 0;
    TErrorReporter Reporter;
    std::vector<uint8_t> SimulatorMemory; // empty: built from DataFolder, else erased (0xFF)
    // Memory-map definitions ("drv_base") a simulator without SimulatorMemory starts
    // from: the factory configuration of its definition with realistic content.
    std::string DataFolder;
};

// Turns a port specification into a port: "usb" (the default), "sim:<device type>" (an
// in-process simulator) or "unix:<socket path>" (a kelmo-sim process).
class TPortFactory {
public:
    static std::unique_ptr<TPort> Create(const std::string& spec, const TPortOptions& options, std::string& error);
    static std::string Usage();
};
