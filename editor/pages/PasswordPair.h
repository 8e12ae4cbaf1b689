#pragma once

#include <QObject>

#include "configmodel/DeviceCapabilities.h"

class TPasswordBinding;
class TPasswordEdit;
namespace SarvoMap {
class TSarvoMemoryMap;
}

// The rules of the user (administrator) and engineer passwords of a main settings page:
// short or equal passwords are refused when an edit is left, and a store writes only
// the passwords that pass. The bindings load and encode them.
class TPasswordPair : public QObject {
    Q_OBJECT
public:
    TPasswordPair(TPasswordEdit* user, TPasswordBinding& userBinding, TPasswordEdit* engineer,
                  TPasswordBinding& engineerBinding, QObject* parent = nullptr);

    // The firmware whose passwords are on screen (its equality message differs).
    void SetCapabilities(const SarvoMap::TDeviceCapabilities& capabilities) { m_capabilities = capabilities; }
    // Stores each password whose text is long enough; a refused edit shows the stored
    // password again. Equal passwords would let the user in as the engineer: neither is
    // stored then and both edits revert.
    void Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities);

    // Checks run when an edit is left; false (after a warning, focus back) on a refusal.
    bool UserLeft();
    bool EngineerLeft();

private:
    bool Refuse(TPasswordEdit* edit, int message);
    int EqualMessage() const;

    TPasswordEdit* m_user;
    TPasswordBinding& m_userBinding;
    TPasswordEdit* m_engineer;
    TPasswordBinding& m_engineerBinding;
    SarvoMap::TDeviceCapabilities m_capabilities;
};
