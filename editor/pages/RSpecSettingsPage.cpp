/*
 * Gathers the on/off switches for the telephone and GSM communicators and the external keypad, the
 * extended LIN protocol choice for each RPU slot, and a button that clears the panel's event log.
 * The switches are carried by bindings. AfterLoad keeps the page context, enables the button only
 * while a device is connected, and shows the PSTN remark only when the capabilities call for it.
 */
#include "editor/pages/RSpecSettingsPage.h"

#include "editor/PageContext.h"
#include "editor/bindings/ChoiceBinding.h"
#include "editor/pages/LinSlotsBinding.h"
#include "editor/pages/RadioGroup.h"
#include "shell/MessageBoxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const std::vector<std::string> kByte{"Byte"};

} // namespace

TRSpecSettingsPage::TRSpecSettingsPage(QWidget* parent) : TPanelSettingsPage(QStringLiteral("RSpecSettingsTS"), parent)
{
    // In all three switches, item 0 is off and item 1 is on.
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
    for (int i = 0; i < TLinSlotsBinding::kSlots; ++i) {
        Rpu[i] = new QCheckBox(tr("РПУ %1").arg(i + 1), UseExtLIN);
        Rpu[i]->setObjectName(QStringLiteral("Rpu%1").arg(i + 1));
        boxes->addWidget(Rpu[i]);
        // The cast selects Track's QAbstractButton overload for each slot check box; the clear
        // button uses the QWidget overload.
        Track(static_cast<QAbstractButton*>(Rpu[i]));
    }
    grid->addWidget(UseExtLIN, 3, 0, 1, 2);

    ClearEventlogBtn = new QPushButton(tr("Очистить журнал событий"), GroupBox());
    ClearEventlogBtn->setObjectName(QStringLiteral("ClearEventlogBtn"));
    grid->addWidget(ClearEventlogBtn, 4, 0, Qt::AlignLeft);
    Body()->addStretch(1);

    BindFields();
    Track(static_cast<QWidget*>(ClearEventlogBtn));
    connect(ClearEventlogBtn, &QPushButton::clicked, this, &TRSpecSettingsPage::ClearEventlogBtnClick);
}

void TRSpecSettingsPage::BindFields()
{
    // Both communicator bytes are read through mask 0x01.
    Bind<TChoiceBinding>(TelComm, "tel", 0, kByte).Mask(0x01);
    Bind<TChoiceBinding>(GSMComm, "gsm", 0, kByte).Mask(0x01);
    // One binding covers the group box and every slot check box; it is tied to the
    // ExtendedLinChoice capability.
    Bind<TLinSlotsBinding>(UseExtLIN, Rpu).When(&TCapabilities::ExtendedLinChoice);
    // The high byte is the keypad's partition, edited on the assignment page.
    Bind<TChoiceBinding>(ExternalKB, "external_lin_keyboard", 0, std::vector<std::string>{"Word"})
        .Mask(0x01)
        .When(&TCapabilities::ExternalKeypad);
}

void TRSpecSettingsPage::AfterLoad(TPageContext& context, const TCapabilities& capabilities)
{
    // Kept for the clear button; until the first load it is null, and a click does nothing.
    m_context = &context;
    ClearEventlogBtn->setEnabled(context.DeviceConnected());
    PstnModemLabel->setVisible(capabilities.PstnModemRemark);
}

void TRSpecSettingsPage::ClearEventlogBtnClick()
{
    if (!m_context)
        return;
    // Emptying the panel's log cannot be undone, and the log is what proves what happened
    // on site: one stray click must not cost it.
    if (m_context->DeviceConnected()
        && !TMessageBoxes::Question(window(), tr("Очистить журнал событий прибора? Записи журнала будут удалены "
                                                 "без возможности восстановления."),
                                    true))
        return;
    // With no device connected, the request is made without asking; the result decides the
    // message, which includes the error text on failure.
    const TPageActionResult result = m_context->ClearEventLog();
    if (!result.Ok)
        TMessageBoxes::Warning(window(), tr("Журнал событий прибора не очищен: %1").arg(result.Error));
    else
        TMessageBoxes::Information(window(), tr("Журнал событий прибора очищен."));
}
