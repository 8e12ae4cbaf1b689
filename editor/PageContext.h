#pragma once

#include "configmodel/DeviceCapabilities.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;
namespace SarvoMap {
class TSarvoMemoryMap;
}

// The outcome of an action a page asks of the rest of the program.
struct TPageActionResult {
    bool Ok = false;
    // Why it failed, for the installer; empty on success.
    QString Error;
};

// What a settings page may use of the program: the configuration being edited, what
// its firmware can do, whether a device is connected, the message catalogue and the
// one device action a page starts (clearing the panel's event log). Pages report a
// user's change and the control that got the focus through its signals.
class TPageContext : public QObject {
    Q_OBJECT
public:
    explicit TPageContext(QObject* parent = nullptr);

    // Supplied by the owner of the configuration.
    std::function<SarvoMap::TSarvoMemoryMap*()> MapSource;
    std::function<bool()> DeviceConnectedSource;
    std::function<TPageActionResult()> EventLogClearer;

    // Null while no configuration is open.
    SarvoMap::TSarvoMemoryMap* Map() const;
    // The capabilities of the current map's firmware, worked out once per map (all
    // false without a map).
    const SarvoMap::TDeviceCapabilities& Capabilities();
    bool DeviceConnected() const;
    QString Message(int number) const;
    TPageActionResult ClearEventLog() const;

signals:
    // A control was changed by the user: the configuration on screen differs from the map.
    void Edited();
    // A control of a page got the focus: the help pane shows its anchor.
    void ControlEntered(QWidget* control);

private:
    // The map the capabilities were worked out for, told apart from a later map at the
    // same address by its descriptor bytes and version text.
    const SarvoMap::TSarvoMemoryMap* m_capabilitiesMap = nullptr;
    std::array<std::uint8_t, 9> m_capabilitiesDescriptor{};
    std::string m_capabilitiesFwVer;
    SarvoMap::TDeviceCapabilities m_capabilities;
};
