/*
 * A QSpinBox that carries one object name itself and another on its inner line edit. Typing beyond
 * the range is pulled to the nearest bound. A blank edit becomes "0" before the usual fixup runs.
 */
#include "editor/pages/ByteSpinBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TByteSpinBox::TByteSpinBox(const QString& upDownName, const QString& editName, int minimum, int maximum,
                           QWidget* parent)
    : QSpinBox(parent)
{
    setObjectName(upDownName);
    if (!editName.isEmpty())
        lineEdit()->setObjectName(editName);
    setRange(minimum, maximum);
    // Numbers above the range are taken as the maximum rather than thrown away.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

void TByteSpinBox::fixup(QString& input) const
{
    // Only blank or all-space text is replaced; the base fixup then handles any other text that is
    // not acceptable.
    if (input.trimmed().isEmpty())
        input = QStringLiteral("0");
    QSpinBox::fixup(input);
}

QLayout* TByteSpinBox::UnderCaption(QLabel* caption)
{
    // The buddy lets the caption's mnemonic move the focus to this box.
    caption->setBuddy(this);
    auto* column = new QVBoxLayout;
    // The stretch above pushes the caption and the box to the bottom of the column; the caller
    // takes over the returned layout.
    column->addStretch(1);
    column->addWidget(caption);
    column->addWidget(this);
    return column;
}
