#include "editor/pages/RSpecSettingsPage.h"

#include "configmodel/MapVersion.h"
#include "configmodel/PanelSettingsCodec.h"
#include "configmodel/SarvoMemoryMap.h"
#include "editor/pages/PageBlocks.h"
#include "editor/pages/RadioGroup.h"
#include "ui/ZDevSettingsForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace PS = SarvoMap::PanelSettings;

namespace {

std::uint8_t IndexByte(int index, std::uint8_t stored)
{
    return index < 0 ? stored : static_cast<std::uint8_t>(index);
}

std::string SlotBlock(const char* prefix, int slot)
{
    return prefix + std::to_string(slot + 1);
}

PS::TSlotBytes ReadSlots(const SarvoMap::TSarvoMemoryMap& map, const char* prefix)
{
    PS::TSlotBytes bytes{};
    for (int slot = 0; slot < PS::kReceiverSlots; ++slot)
        bytes[slot] = PageBlocks::ReadByte(map, SlotBlock(prefix, slot), 0);
    return bytes;
}

bool HasExtendedLin(const SarvoMap::TSarvoMemoryMap& map)
{
    return PS::HasExtendedLinChoice(SarvoMap::VersionMajor(map), SarvoMap::VersionMinor(map));
}

} // namespace

TRSpecSettingsPage::TRSpecSettingsPage(QWidget* parent) : TPanelSettingsPage(QStringLiteral("RSpecSettingsTS"), parent)
{
    const QStringList offOn{tr("Выкл."), tr("Вкл.")};
    auto* grid = new QGridLayout;
    Body()->addLayout(grid);

    TelComm = new TRadioGroup(QStringLiteral("TelComm"), tr("Телефонный коммуникатор"), offOn, GroupBox());
    PstnModemLabel = new QLabel(tr("(PSTN Модем)"), GroupBox());
    PstnModemLabel->setObjectName(QStringLiteral("PstnModemLabel"));
    grid->addWidget(TelComm, 0, 0);
    grid->addWidget(PstnModemLabel, 0, 1);
    GSMComm = new TRadioGroup(QStringLiteral("GSMComm"), tr("GSM коммуникатор"), offOn, GroupBox());
    grid->addWidget(GSMComm, 1, 0);
    ExternalKB = new TRadioGroup(QStringLiteral("ExternalKB"), tr("Пульт контроля и управления"), offOn, GroupBox());
    grid->addWidget(ExternalKB, 2, 0);

    UseExtLIN = new QGroupBox(tr("Включить расширенный протокол LIN для РПУ:"), GroupBox());
    UseExtLIN->setObjectName(QStringLiteral("UseExtLIN"));
    auto* boxes = new QHBoxLayout(UseExtLIN);
    for (int i = 0; i < PS::kReceiverSlots; ++i) {
        Rpu[i] = new QCheckBox(tr("РПУ %1").arg(i + 1), UseExtLIN);
        Rpu[i]->setObjectName(QStringLiteral("Rpu%1").arg(i + 1));
        boxes->addWidget(Rpu[i]);
        Track(static_cast<QAbstractButton*>(Rpu[i]));
    }
    grid->addWidget(UseExtLIN, 3, 0, 1, 2);

    ClearEventlogBtn = new QPushButton(tr("Очистить журнал событий"), GroupBox());
    ClearEventlogBtn->setObjectName(QStringLiteral("ClearEventlogBtn"));
    grid->addWidget(ClearEventlogBtn, 4, 0, Qt::AlignLeft);
    Body()->addStretch(1);

    for (TRadioGroup* group : {TelComm, GSMComm, ExternalKB})
        Track(group);
    Track(static_cast<QWidget*>(UseExtLIN));
    Track(static_cast<QWidget*>(ClearEventlogBtn));
    connect(ClearEventlogBtn, &QPushButton::clicked, this, &TRSpecSettingsPage::ClearEventlogBtnClick);
}

void TRSpecSettingsPage::LoadFrom(SarvoMap::TSarvoMemoryMap& map, TZDevSettingsForm* form)
{
    m_form = form;
    ClearEventlogBtn->setEnabled(form->DeviceConnected());
    TelComm->SetItemIndex(PageBlocks::ReadByte(map, "tel", 0) & 1);
    GSMComm->SetItemIndex(PageBlocks::ReadByte(map, "gsm", 0) & 1);
    PstnModemLabel->setVisible(SarvoMap::VersionMajor(map) == 1 && SarvoMap::VariantLetter(map) == 'e');

    UseExtLIN->setVisible(HasExtendedLin(map));
    if (HasExtendedLin(map))
        LoadReceiverBoxes(map);

    const bool wide = SarvoMap::IsPartitions48(map);
    ExternalKB->setVisible(wide);
    if (wide)
        ExternalKB->SetItemIndex(PageBlocks::ReadByte(map, "external_lin_keyboard", 0) & 1);
}

void TRSpecSettingsPage::StoreInto(SarvoMap::TSarvoMemoryMap& map)
{
    PageBlocks::StoreByte(map, "tel", IndexByte(TelComm->ItemIndex(), PageBlocks::ReadByte(map, "tel", 0)));
    PageBlocks::StoreByte(map, "gsm", IndexByte(GSMComm->ItemIndex(), PageBlocks::ReadByte(map, "gsm", 0)));
    if (HasExtendedLin(map))
        StoreReceiverBoxes(map);
    if (SarvoMap::IsPartitions48(map)) {
        // The high byte is the keypad's partition, edited on the assignment page.
        const std::uint8_t stored = PageBlocks::ReadByte(map, "external_lin_keyboard", 0);
        PageBlocks::StoreByte(map, "external_lin_keyboard", IndexByte(ExternalKB->ItemIndex(), stored));
    }
}

void TRSpecSettingsPage::LoadReceiverBoxes(const SarvoMap::TSarvoMemoryMap& map)
{
    const auto boxes = PS::LinBoxesFromSlots(ReadSlots(map, "rpu_sys_num_"), ReadSlots(map, "old_new_rpu_"));
    for (int i = 0; i < PS::kReceiverSlots; ++i) {
        Rpu[i]->setEnabled(boxes[i].Enabled);
        Rpu[i]->setChecked(boxes[i].Checked);
    }
}

void TRSpecSettingsPage::StoreReceiverBoxes(SarvoMap::TSarvoMemoryMap& map)
{
    std::array<PS::TLinBox, PS::kReceiverSlots> boxes{};
    for (int i = 0; i < PS::kReceiverSlots; ++i)
        boxes[i] = {Rpu[i]->isEnabledTo(UseExtLIN), Rpu[i]->isChecked()};
    const PS::TSlotBytes values =
        PS::SlotsFromLinBoxes(ReadSlots(map, "rpu_sys_num_"), ReadSlots(map, "old_new_rpu_"), boxes);
    for (int slot = 0; slot < PS::kReceiverSlots; ++slot)
        PageBlocks::StoreByte(map, SlotBlock("old_new_rpu_", slot), values[slot]);
}

void TRSpecSettingsPage::ClearEventlogBtnClick()
{
    if (m_form && m_form->ClearEventLogHook)
        m_form->ClearEventLogHook();
}
