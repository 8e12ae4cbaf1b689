/*
 * Sets up the receiver-settings dialog with a control-time list and a frequency-letter list, and
 * converts between the receiver's codes and positions in those lists. Preset puts the reported
 * values into both lists. After the dialog is accepted, ControlTimeValue and Letter turn the
 * choices back into codes. OK stays enabled only while both lists have a current item.
 */
#include "radiogui/RvaSetsFrm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Item i > 0 of the time list stands for i + 4 minutes, from 5 to 40.
constexpr int kMinutesOffset = 4;
constexpr int kLongestMinutes = 40;
constexpr int kLetters = 3;
} // namespace

TRvaSetsFrm::TRvaSetsFrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RvaSetsFrm"));
    setWindowTitle(tr("Настройка РПУ"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_time = new QComboBox(this);
    m_time->setObjectName(QStringLiteral("ChCtrlTime"));
    m_time->addItem(tr("нет"));
    // Item 0 is "нет", followed by 5 to 40 minutes, so there are 37 items and item i shows i + 4
    // minutes.
    for (int minutes = kMinutesOffset + 1; minutes <= kLongestMinutes; ++minutes)
        m_time->addItem(tr("%1 мин").arg(minutes));
    m_letter = new QComboBox(this);
    m_letter->setObjectName(QStringLiteral("FreqLit"));
    for (int letter = 1; letter <= kLetters; ++letter)
        m_letter->addItem(QString::number(letter));
    form->addRow(tr("Время контроля канала:"), m_time);
    form->addRow(tr("Частотная литера:"), m_letter);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("OkButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Without a letter the receiver would be sent the "ask" value and report nothing
    // written; a time outside the list likewise. OK waits for both.
    connect(m_time, &QComboBox::currentIndexChanged, this, &TRvaSetsFrm::UpdateOk);
    connect(m_letter, &QComboBox::currentIndexChanged, this, &TRvaSetsFrm::UpdateOk);
}

void TRvaSetsFrm::Preset(int controlCode, int letter)
{
    // Code 12 becomes item 8 (12 minutes). Codes 4 and below become item 0. Code 41 becomes item
    // 37, which equals the count, so it falls to -1 and OK is disabled.
    const int timeItem = controlCode > kMinutesOffset ? controlCode - kMinutesOffset : 0;
    m_time->setCurrentIndex(timeItem < m_time->count() ? timeItem : -1);
    // Letter 2 selects index 1; letters 0 or 4 clear the selection.
    m_letter->setCurrentIndex(letter > 0 && letter <= kLetters ? letter - 1 : -1);
    // setCurrentIndex emits currentIndexChanged only when the index actually changes, so the
    // explicit call covers a preset that leaves both lists where they were.
    UpdateOk();
}

int TRvaSetsFrm::ControlTimeValue() const
{
    const int item = m_time->currentIndex();
    // Item 8 gives 12. Item 0 gives 0, and so does -1, which OK can never accept anyway.
    return item > 0 ? item + kMinutesOffset : 0;
}

int TRvaSetsFrm::Letter() const
{
    return m_letter->currentIndex() >= 0 ? m_letter->currentIndex() + 1 : 0;
}

void TRvaSetsFrm::UpdateOk()
{
    m_ok->setEnabled(m_time->currentIndex() >= 0 && m_letter->currentIndex() >= 0);
}
