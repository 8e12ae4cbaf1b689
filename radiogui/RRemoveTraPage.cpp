/*
 * Shows the 48 records of the receiver's registration backup as rows and clears the ticked ones in
 * the configuration. Loading may first read the backup ranges from the connected device through
 * BackupReader; captions come from the unscrambled record types, and only rows with a named type
 * can be ticked. Storing works on the scrambled block and happens only when the last load read it
 * from the device, which m_fromDevice carries between the two calls.
 */
#include "radiogui/RRemoveTraPage.h"

#include "configmodel/SarvoMemoryMap.h"
#include "editor/CheckListBox.h"
#include "editor/PageContext.h"
#include "radio/RadioTypeNames.h"
#include "radio/RpuBackupScrambler.h"

#include <QGroupBox>
#include <QVBoxLayout>
#include <vector>

namespace {
constexpr const char* kBackupBlock = "rpu_backup";

// Scrambling the stored bytes again unscrambles them; without the block the result is empty, so
// every row reads type 0 and is disabled.
std::vector<uint8_t> PlainBackup(const SarvoMap::TSarvoMemoryMap& map)
{
    const SarvoMap::TConfigBlockBase* block = map.Find(kBackupBlock);
    if (!block)
        return {};
    std::vector<uint8_t> data(block->CurrentValue().begin(), block->CurrentValue().end());
    ScrambleRpuBackup(data);
    return data;
}
} // namespace

TRRemoveTraPage::TRRemoveTraPage() : TSettingsPage(QStringLiteral("RRemoveTraTS"))
{
    m_list = new TCheckListBox(GroupBox());
    m_list->setObjectName(QStringLiteral("TraListLB"));
    for (int row = 0; row < kRows; ++row)
        m_list->AddCheckItem(QString::number(row + 1), false, false);
    m_list->SetColumns(2);
    Body()->addWidget(m_list, 1);
    connect(m_list, &TCheckListBox::CheckChanged, this, &TSettingsPage::ControlChanged);
}

void TRRemoveTraPage::PageLoad(TPageContext& context)
{
    // Reset before the early return, so a load without a map never leaves an earlier device read
    // for PageStore to trust.
    m_fromDevice = false;
    SarvoMap::TSarvoMemoryMap* map = context.Map();
    if (!map)
        return;
    for (int row = 0; row < kRows; ++row)
        m_list->item(row)->setText(QString::number(row + 1));
    // Without a reader, or when the read fails, the flag stays false and the list is disabled.
    if (context.DeviceConnected())
        m_fromDevice = BackupReader && BackupReader(*map);
    // Ticks clear records that go back to the device: only what was read from it.
    m_list->setEnabled(m_fromDevice);
    ShowRecords(context, *map);
}

void TRRemoveTraPage::ShowRecords(const TPageContext& context, const SarvoMap::TSarvoMemoryMap& map)
{
    const std::vector<uint8_t> plain = PlainBackup(map);
    for (int row = 0; row < kRows; ++row) {
        // A record whose byte 2 is 0x30 has type 3, which has no name: its row shows only its
        // number and is disabled and unticked.
        const int message = RadioTypeNameMessage(RpuBackupRecordType(plain, static_cast<size_t>(row)));
        const bool named = message != 0;
        m_list->item(row)->setText(named ? QStringLiteral("%1 - [%2]").arg(row + 1).arg(context.Message(message))
                                         : QString::number(row + 1));
        m_list->SetItemEnabled(row, named);
        if (!named)
            m_list->SetChecked(row, false);
    }
}

void TRRemoveTraPage::PageStore(TPageContext& context)
{
    SarvoMap::TSarvoMemoryMap* map = context.Map();
    // Records not read from the connected device by the last load are never written back.
    if (!map || !context.DeviceConnected() || !m_fromDevice)
        return;
    SarvoMap::TConfigBlockBase* block = map->Find(kBackupBlock);
    if (!block)
        return;
    std::vector<size_t> ticked;
    // Disabled rows are skipped even if ticked, so only records with a named type are cleared.
    for (int row = 0; row < kRows; ++row)
        if (m_list->IsChecked(row) && m_list->IsItemEnabled(row))
            ticked.push_back(static_cast<size_t>(row));
    // Clearing works on the scrambled copy, so every byte outside the ticked records is stored as
    // it was.
    std::vector<uint8_t> scrambled(block->CurrentValue().begin(), block->CurrentValue().end());
    ClearRpuBackupRecords(scrambled, ticked);
    block->StoreValue(scrambled);
}
