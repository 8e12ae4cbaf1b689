#pragma once

#include "ports/PortSelection.h"

#include <functional>
#include <memory>
#include <string>

class TPort;

// Turns a port option into the factory of the transport the main window uses:
// "usb" (the default), "sim:<device type>" (the built-in simulator, its memory the
// factory configuration of the device's definition with realistic content) or
// "unix:<socket path>" (a separate kelmo-sim process). The first port is made at
// once, so a wrong option is reported before the window opens: an empty factory
// and the reason in `error`.
std::function<std::unique_ptr<TPort>()> PortFactoryFor(const std::string& option, const std::string& dataFolder,
                                                       std::string& error, TPortOptions options = {});
