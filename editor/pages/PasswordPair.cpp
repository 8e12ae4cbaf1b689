/*
 * Enforces the rules that tie the user and engineer password edits together. When an edit is left,
 * it checks the text's length and that the two texts differ. On a refusal it warns and gives the
 * focus back. On store it writes each accepted text through its binding and puts what was kept
 * back on screen. The equality warning follows the capabilities that SetCapabilities last set.
 */
#include "editor/pages/PasswordPair.h"

#include "configmodel/PanelSettingsCodec.h"
#include "editor/bindings/PasswordBinding.h"
#include "editor/pages/PasswordEdit.h"
#include "shell/MessageBoxes.h"

namespace PS = SarvoMap::PanelSettings;

namespace {

constexpr int kUserTooShort = 145;
constexpr int kEngineerWrongLength = 146;
constexpr int kEqualPasswords = 350;
constexpr int kEqualQvPasswords = 351;

} // namespace

TPasswordPair::TPasswordPair(TPasswordEdit* user, TPasswordBinding& userBinding, TPasswordEdit* engineer,
                             TPasswordBinding& engineerBinding, QObject* parent)
    : QObject(parent), m_user(user), m_userBinding(userBinding), m_engineer(engineer),
      m_engineerBinding(engineerBinding)
{
    connect(m_user, &TPasswordEdit::Left, this, &TPasswordPair::UserLeft);
    connect(m_engineer, &TPasswordEdit::Left, this, &TPasswordPair::EngineerLeft);
}

void TPasswordPair::Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities)
{
    // A refused text keeps the stored password; the pair is then judged as it would be
    // stored, so a refused edit cannot leave two equal passwords behind either.
    const QString storedUser = m_userBinding.StoredText(map, capabilities);
    const QString storedEngineer = m_engineerBinding.StoredText(map, capabilities);
    // The user text needs at least kMinUserPassword characters. The engineer text needs at least
    // kEngineerPasswordLength here, and any extra is cut by left(). EngineerLeft, by contrast,
    // demands the exact length.
    const bool userAccepted = m_user->text().size() >= int(PS::kMinUserPassword);
    const bool engineerAccepted = m_engineer->text().size() >= int(PS::kEngineerPasswordLength);
    const QString user = userAccepted ? m_user->text() : storedUser;
    const QString engineer =
        engineerAccepted ? m_engineer->text().left(int(PS::kEngineerPasswordLength)) : storedEngineer;
    // The compare runs after substitution. A refused short user text falls back to the stored user
    // password, which may still equal the engineer's new text. In that case nothing is written and
    // both edits show their stored values.
    if (user == engineer) {
        m_user->setText(storedUser);
        m_engineer->setText(storedEngineer);
        return;
    }
    if (userAccepted)
        m_userBinding.WriteText(map, capabilities, user);
    if (engineerAccepted)
        m_engineerBinding.WriteText(map, capabilities, engineer);
    // The edits are updated even when nothing was refused, so a truncated engineer text is shown
    // as it was stored.
    m_user->setText(user);
    m_engineer->setText(engineer);
}

bool TPasswordPair::UserLeft()
{
    // The length check comes first, so a short user text gets the length warning even when it also
    // equals the engineer's.
    if (m_user->text().size() < int(PS::kMinUserPassword))
        return Refuse(m_user, kUserTooShort);
    if (m_user->text() == m_engineer->text())
        return Refuse(m_user, EqualMessage());
    return true;
}

bool TPasswordPair::EngineerLeft()
{
    // This is the exact length, unlike Store, which accepts a longer text and truncates it.
    if (m_engineer->text().size() != int(PS::kEngineerPasswordLength))
        return Refuse(m_engineer, kEngineerWrongLength);
    if (m_engineer->text() == m_user->text())
        return Refuse(m_engineer, EqualMessage());
    return true;
}

bool TPasswordPair::Refuse(TPasswordEdit* edit, int message)
{
    // The warning's parent is the edit's window, so the message box stays over the page that holds
    // the edit.
    TMessageBoxes::Warning(edit->window(), TMessageBoxes::Text({message}));
    // TakeFocusBack moves the focus later, after the current focus change has finished.
    edit->TakeFocusBack();
    return false;
}

int TPasswordPair::EqualMessage() const
{
    return m_capabilities.SystemFive ? kEqualQvPasswords : kEqualPasswords;
}
