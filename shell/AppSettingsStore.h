#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>

// Thrown when a stored value has a type the program cannot read (the registry
// would have refused it); start-up lets it reach the outermost handler.
struct TSettingsTypeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The per-user settings key "Software\Orvek\KelmoR\<version tag>": organization
// "Orvek", application "KelmoR", one group per version tag, so each version keeps
// its own values. Readers check the stored type like a registry reader would.
class TAppSettingsStore {
public:
    explicit TAppSettingsStore(const QString& versionTag);

    bool IsOpen() const;
    bool Contains(const QString& name) const;

    QString ReadString(const QString& name, const QString& fallback) const;
    bool ReadBool(const QString& name, bool fallback) const;
    int ReadInteger(const QString& name, int fallback) const;

    void WriteString(const QString& name, const QString& value);
    void WriteBool(const QString& name, bool value);
    void WriteInteger(const QString& name, int value);
    void Flush();

    QVariant ReadRaw(const QString& name) const;
    void WriteRaw(const QString& name, const QVariant& value);

    static QString KeyPath(const QString& versionTag);

private:
    QString Path(const QString& name) const;
    [[noreturn]] void TypeError(const QString& name, const char* expected) const;

    QString m_group;
    std::unique_ptr<QSettings> m_settings;
};
