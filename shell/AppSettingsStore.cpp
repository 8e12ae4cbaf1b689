/*
 * Wraps a QSettings object for the organisation and application names given in the constructor and
 * keeps every value under a group named by the version tag. Reads return the caller's fallback for
 * absent keys and throw TSettingsTypeError for values of the wrong shape. Writes are buffered by
 * QSettings until Flush.
 */
#include "shell/AppSettingsStore.h"

TAppSettingsStore::TAppSettingsStore(const QString& versionTag)
    : m_group(versionTag),
      m_settings(std::make_unique<QSettings>(QStringLiteral("Orvek"), QStringLiteral("KelmoR")))
{
}

QString TAppSettingsStore::KeyPath(const QString& versionTag)
{
    // Used only to name the location in the type-error message.
    return QStringLiteral("Software\\Orvek\\KelmoR\\") + versionTag;
}

bool TAppSettingsStore::IsOpen() const
{
    // Open means QSettings reports no error and its backend is writable.
    return m_settings->status() == QSettings::NoError && m_settings->isWritable();
}

QString TAppSettingsStore::Path(const QString& name) const
{
    // An empty tag puts names at the top level, e.g. "Backup"; the tag "v1" gives "v1/Backup".
    return m_group.isEmpty() ? name : m_group + QLatin1Char('/') + name;
}

bool TAppSettingsStore::Contains(const QString& name) const
{
    return m_settings->contains(Path(name));
}

void TAppSettingsStore::TypeError(const QString& name, const char* expected) const
{
    throw TSettingsTypeError(QStringLiteral("Invalid data type for '%1' in %2 (expected %3)")
                                 .arg(name, KeyPath(m_group), QLatin1String(expected))
                                 .toStdString());
}

QString TAppSettingsStore::ReadString(const QString& name, const QString& fallback) const
{
    const QVariant v = ReadRaw(name);
    if (!v.isValid())
        return fallback;
    // A string list would be converted to text silently, so it is rejected; every other type is
    // returned as its text.
    if (v.typeId() == QMetaType::QStringList)
        TypeError(name, "string");
    return v.toString();
}

bool TAppSettingsStore::ReadBool(const QString& name, bool fallback) const
{
    const QVariant v = ReadRaw(name);
    if (!v.isValid())
        return fallback;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Accepts stored text case-insensitively after trimming, e.g. " TRUE " or "1" is true;
    // anything else throws.
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    TypeError(name, "boolean");
}

int TAppSettingsStore::ReadInteger(const QString& name, int fallback) const
{
    const QVariant v = ReadRaw(name);
    if (!v.isValid())
        return fallback;
    bool ok = false;
    // Goes through text so both numbers and numeric strings are read, e.g. "12 " gives 12; a value
    // such as "true" throws.
    const int value = v.toString().trimmed().toInt(&ok);
    if (!ok)
        TypeError(name, "integer");
    return value;
}

void TAppSettingsStore::WriteString(const QString& name, const QString& value) { WriteRaw(name, value); }
void TAppSettingsStore::WriteBool(const QString& name, bool value) { WriteRaw(name, value); }
void TAppSettingsStore::WriteInteger(const QString& name, int value) { WriteRaw(name, value); }

QVariant TAppSettingsStore::ReadRaw(const QString& name) const
{
    return m_settings->value(Path(name));
}

void TAppSettingsStore::WriteRaw(const QString& name, const QVariant& value)
{
    m_settings->setValue(Path(name), value);
}

void TAppSettingsStore::Flush()
{
    m_settings->sync();
}
