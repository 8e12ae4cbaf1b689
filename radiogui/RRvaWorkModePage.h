#pragma once

#include "editor/SettingsPage.h"
#include "link/DeviceDescriptor.h"

#include <functional>
#include <optional>

class TRadioGroup;

// The receiver's work mode (`RvaModeRG`): receiver, МРО module or repeater. On the Demo
// default the choice rebuilds the settings tree for that kind of device; with a
// receiver connected, its firmware decides which modes it can take.
class TRRvaWorkModePage : public TSettingsPage {
    Q_OBJECT
public:
    TRRvaWorkModePage();

    bool HasLoad() const override { return true; }
    void PageLoad(TPageContext& context) override;

    // Supplied by the radio-network actions.
    // The configuration in memory is the Demo default.
    std::function<bool()> DemoConfigurationSource;
    // The connected device's descriptor; empty while nothing is connected.
    std::function<std::optional<TDeviceDescriptor>()> ConnectedDeviceSource;
    // Rebuilds the settings tree from a section of the menu file.
    std::function<void(const QString& section)> SectionBuilder;
    // Tells the installer that the receiver cannot take a mode.
    std::function<void(const QString& text)> Refusal;

    TRadioGroup* RvaModeRG() const { return m_group; }
    // The item the group shows as chosen (-1 none).
    int RememberedItem() const { return m_remembered; }
    // What a click on `item` does.
    void RvaModeRGClick(int item);

private:
    std::optional<int> ReceiverVersion() const;
    void ShowItems(bool withRepeater, int selected);

    TRadioGroup* m_group = nullptr;
    TPageContext* m_context = nullptr;
    int m_remembered = -1;
};
