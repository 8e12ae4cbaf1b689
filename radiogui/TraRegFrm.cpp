/*
 * Fills the receiver list from the choices the caller passes in, and rebuilds the repeater list
 * whenever a different receiver is selected. Each item keeps its receiver or repeater number as
 * item data, so the chosen numbers are read from that data rather than from the captions. The
 * repeater list always begins with "-", which carries 0.
 */
#include "radiogui/TraRegFrm.h"

#include "messages/Mui.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Returns the text of catalogue message `number` as a QString.
QString Msg(int number)
{
    return QString::fromStdString(Mui::MessageText(number));
}
} // namespace

TTraRegFrm::TTraRegFrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TraRegFrm"));
    setWindowTitle(tr("Регистрация РПД"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_rva = new QComboBox(this);
    m_rva->setObjectName(QStringLiteral("Rva"));
    m_rtr = new QComboBox(this);
    m_rtr->setObjectName(QStringLiteral("Rtr"));
    form->addRow(tr("Выберите РПУ: "), m_rva);
    form->addRow(tr("Выберите РТР:"), m_rtr);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_rva, &QComboBox::currentIndexChanged, this, &TTraRegFrm::FillRepeaters);
}

void TTraRegFrm::SetReceivers(std::vector<TReceiverChoice> receivers)
{
    m_receivers = std::move(receivers);
    // While signals are blocked, clearing and refilling the list does not call FillRepeaters at
    // every intermediate index. Because the signal stays blocked for setCurrentIndex too, the
    // repeaters are filled once, explicitly, at the end.
    const QSignalBlocker blocker(m_rva);
    m_rva->clear();
    for (const TReceiverChoice& receiver : m_receivers) {
        // The caption is message 508 followed by the receiver number, with message 509 appended
        // when the receiver carries the second flag.
        QString caption = Msg(508) + QString::number(receiver.Number);
        if (receiver.SecondFlag)
            caption += Msg(509);
        m_rva->addItem(caption, receiver.Number);
    }
    m_rva->setCurrentIndex(m_receivers.empty() ? -1 : 0);
    FillRepeaters(m_rva->currentIndex());
}

void TTraRegFrm::FillRepeaters(int receiverIndex)
{
    m_rtr->clear();
    m_rtr->addItem(QStringLiteral("-"), 0);
    // An index of -1 (no receivers) or an out-of-range index leaves only the "-" item.
    if (receiverIndex >= 0 && receiverIndex < static_cast<int>(m_receivers.size()))
        for (int repeater : m_receivers[static_cast<size_t>(receiverIndex)].Repeaters)
            m_rtr->addItem(Msg(510) + QString::number(repeater), repeater);
    m_rtr->setCurrentIndex(0);
}

int TTraRegFrm::ChosenReceiver() const
{
    // The item data is the receiver's Number, not its position in the list.
    return m_rva->currentIndex() >= 0 ? m_rva->currentData().toInt() : 0;
}

int TTraRegFrm::ChosenRepeater() const
{
    // Index 0 is the "-" item and index -1 means nothing is chosen; both yield 0.
    return m_rtr->currentIndex() > 0 ? m_rtr->currentData().toInt() : 0;
}
