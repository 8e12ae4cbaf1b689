/*
 * Implements a spin box whose integer value counts tenths of a volt. Text in both directions goes
 * through the panel codec's VoltageText and a comma parser. The edit field is read-only, so values
 * change through the arrows or keys. validate accepts only text shaped like "volts,tenth" and
 * checks the value against the range.
 */
#include "editor/pages/VoltageSpinBox.h"

#include "configmodel/PanelSettingsCodec.h"

#include <QLineEdit>
#include <QRegularExpression>

TVoltageSpinBox::TVoltageSpinBox(const QString& name, int minimum, int maximum, QWidget* parent) : QSpinBox(parent)
{
    setObjectName(name);
    setRange(minimum, maximum);
    // Typing is blocked; stepping goes through the spin box's value and textFromValue.
    lineEdit()->setReadOnly(true);
}

QString TVoltageSpinBox::Text() const
{
    return lineEdit()->text();
}

QString TVoltageSpinBox::textFromValue(int value) const
{
    return QString::fromStdString(SarvoMap::PanelSettings::VoltageText(value));
}

int TVoltageSpinBox::valueFromText(const QString& text) const
{
    const QStringList parts = text.split(QLatin1Char(','));
    const int volts = parts.value(0).toInt();
    // Examples: "12,5" gives 120 + 5 = 125. "12," has an empty second part, so 0 and 120. "12,56"
    // keeps only "5", giving 125.
    const int tenths = parts.size() > 1 ? parts[1].left(1).toInt() : 0;
    return volts * 10 + tenths;
}

QValidator::State TVoltageSpinBox::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    // Up to two volt digits and an optional comma with at most one digit. Empty text matches,
    // parses to 0 and is Intermediate unless the minimum is 0.
    static const QRegularExpression shape(QStringLiteral("^\\d{0,2}(,\\d?)?$"));
    if (!shape.match(input).hasMatch())
        return QValidator::Invalid;
    const int value = valueFromText(input);
    // Well-formed text outside the range is Intermediate, not Invalid, so it can still be
    // completed.
    return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}
