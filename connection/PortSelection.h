#pragma once

#include <functional>
#include <memory>
#include <string>

class TPort;

// Turns a port option into a factory of the transport the main window uses:
// "usb" (the default), "sim:<device type>" (the built-in simulator, its memory
// seeded with the factory values of the device's definition) or
// "unix:<socket path>" (a separate kelmo-sim process). An unknown option gives an
// empty factory and the reason in `error`.
std::function<std::unique_ptr<TPort>()> PortFactoryFor(const std::string& option, const std::string& dataFolder,
                                                       std::string& error);
