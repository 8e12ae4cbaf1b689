#pragma once
#include "link/ErrorReporter.h"
#include "link/Port.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Everything a port may need besides its port name.
struct TPortOptions {
    uint16_t UsbVendorId = 0; // 0: the transport's default
    uint16_t UsbProductId = 0;
    TErrorReporter Reporter;
    std::vector<uint8_t> SimulatorMemory; // empty: built from DataFolder, else erased (0xFF)
    // Memory-map definitions ("drv_base") a simulator without SimulatorMemory starts
    // from: the factory configuration of its definition with realistic content.
    std::string DataFolder;

    // Takes the USB ids from "VVVV:PPPP" (hexadecimal), the form of the "UsbDeviceId"
    // setting and of --usb-id; false (ids unchanged) when malformed.
    bool SetUsbIds(const std::string& text);
};

// Turns a port name into a port: "usb" (the default), "sim:<device type>" (an
// in-process simulator) or "unix:<socket path>" (a kelmo-sim process).
class TPortSelection {
public:
    using TFactory = std::function<std::unique_ptr<TPort>()>;

    // Null with `error` set when the port name is of no known kind or an unknown
    // simulated device.
    static std::unique_ptr<TPort> Create(const std::string& portName, const TPortOptions& options, std::string& error);
    // A factory for a program that makes its port when it first connects. The first port
    // is made at once, so a wrong port name is reported at start: an empty factory
    // and the reason in `error`. An in-process simulator is one device: every call after
    // the first makes a port to a new device in its start state.
    static TFactory FactoryFor(const std::string& portName, const TPortOptions& options, std::string& error);
    static std::string Usage();
};
