#pragma once

#include "editor/SettingsPage.h"

#include <functional>

class TCheckListBox;
namespace SarvoMap {
class TSarvoMemoryMap;
}

// Removal of radio devices from a receiver (`TraListLB`): one row per record of the
// receiver's registration backup "rpu_backup"; the ticked records are cleared in the
// configuration, and writing to the device sends only the backup ranges.
class TRRemoveTraPage : public TSettingsPage {
    Q_OBJECT
public:
    static constexpr int kRows = 48;

    TRRemoveTraPage();

    bool HasLoad() const override { return true; }
    bool HasStore() const override { return true; }
    void PageLoad(TPageContext& context) override;
    void PageStore(TPageContext& context) override;

    // Reads the registration-backup ranges of the connected device into the map;
    // supplied by the radio-network actions. False when the read failed.
    std::function<bool(SarvoMap::TSarvoMemoryMap& map)> BackupReader;

    // The records on screen were read from the connected device by the last load: only
    // then may the backup go back to it.
    bool BackupFromDevice() const { return m_fromDevice; }
    TCheckListBox* TraListLB() const { return m_list; }

private:
    void ShowRecords(const TPageContext& context, const SarvoMap::TSarvoMemoryMap& map);

    TCheckListBox* m_list = nullptr;
    bool m_fromDevice = false;
};
