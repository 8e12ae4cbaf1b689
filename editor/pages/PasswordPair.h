#pragma once

#include <QObject>

#include "configmodel/PanelSettingsCodec.h"

class TPasswordEdit;
namespace SarvoMap {
class TSarvoMemoryMap;
}

// The user (administrator) and engineer password edits of a main settings page: shows
// the stored passwords, refuses short or equal ones when an edit is left, and stores them.
class TPasswordPair : public QObject {
    Q_OBJECT
public:
    // System-5 panels keep both passwords as digits + 80 whatever their variant letter;
    // the other panels choose the encoding by the letter.
    enum class TEncodingRule { ByVariantLetter, AlwaysDigits };

    TPasswordPair(TPasswordEdit* user, TPasswordEdit* engineer, TEncodingRule rule, QObject* parent = nullptr);

    void Load(const SarvoMap::TSarvoMemoryMap& map);
    // Stores each password whose text is long enough; a refused edit shows the stored
    // password again. Equal passwords would let the user in as the engineer: neither is
    // stored then and both edits revert.
    void Store(SarvoMap::TSarvoMemoryMap& map);

    // Checks run when an edit is left; false (after a warning, focus back) on a refusal.
    bool UserLeft();
    bool EngineerLeft();

private:
    bool Refuse(TPasswordEdit* edit, int message);
    int EqualMessage() const;
    QString StoredText(const SarvoMap::TSarvoMemoryMap& map, const char* block) const;
    void WritePassword(SarvoMap::TSarvoMemoryMap& map, const char* block, const QString& text) const;
    SarvoMap::PanelSettings::TPasswordEncoding EncodingOf(const SarvoMap::TSarvoMemoryMap& map) const;

    TPasswordEdit* m_user;
    TPasswordEdit* m_engineer;
    TEncodingRule m_rule;
    int m_major = 0;
};
