#pragma once

namespace SarvoMap {
class TSarvoMemoryMap;
}

// What the main window needs to know from the object that owns the device and the
// configuration; set once with TZDevSettingsForm::SetController. Without one, the window
// has no map, no device and no exchange running.
class IWindowController {
public:
    virtual ~IWindowController() = default;
    // The configuration being edited (null: none). Pages read and store its blocks.
    virtual SarvoMap::TSarvoMemoryMap* CurrentMap() const = 0;
    virtual bool DeviceConnected() const = 0;
    // True while an exchange with the device runs; the window does not close then.
    virtual bool ExchangeRunning() const = 0;
    // Empties the connected panel's event log; false on failure.
    virtual bool ClearEventLog() = 0;
    // The rest of closing once the closing question was answered Yes: the unsaved changes
    // offered, the device released. False keeps the window open: changes the installer
    // wanted kept were not written or saved.
    virtual bool FinishClosing() = 0;
    // The window is being destroyed; its children (a controller among them) go after it,
    // so from now on nothing may call the window.
    virtual void WindowDestroyed() {}
};
