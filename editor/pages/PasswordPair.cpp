#include "editor/pages/PasswordPair.h"

#include "configmodel/MapVersion.h"
#include "configmodel/PanelSettingsCodec.h"
#include "configmodel/SarvoMemoryMap.h"
#include "editor/pages/PageBlocks.h"
#include "editor/pages/PasswordEdit.h"
#include "shell/MessageBoxes.h"

namespace PS = SarvoMap::PanelSettings;

namespace {

constexpr char kUserBlock[] = "user_pw";
constexpr char kEngineerBlock[] = "engineer_pw";
constexpr int kUserTooShort = 145;
constexpr int kEngineerWrongLength = 146;
constexpr int kEqualPasswords = 350;
constexpr int kEqualQvPasswords = 351;

} // namespace

TPasswordPair::TPasswordPair(TPasswordEdit* user, TPasswordEdit* engineer, TEncodingRule rule, QObject* parent)
    : QObject(parent), m_user(user), m_engineer(engineer), m_rule(rule)
{
    connect(m_user, &TPasswordEdit::Left, this, &TPasswordPair::UserLeft);
    connect(m_engineer, &TPasswordEdit::Left, this, &TPasswordPair::EngineerLeft);
}

void TPasswordPair::Load(const SarvoMap::TSarvoMemoryMap& map)
{
    m_major = SarvoMap::VersionMajor(map);
    m_user->setText(StoredText(map, kUserBlock));
    m_engineer->setText(StoredText(map, kEngineerBlock));
}

void TPasswordPair::Store(SarvoMap::TSarvoMemoryMap& map)
{
    // A refused text keeps the stored password; the pair is then judged as it would be
    // stored, so a refused edit cannot leave two equal passwords behind either.
    const QString storedUser = StoredText(map, kUserBlock);
    const QString storedEngineer = StoredText(map, kEngineerBlock);
    const bool userAccepted = m_user->text().size() >= int(PS::kMinUserPassword);
    const bool engineerAccepted = m_engineer->text().size() >= int(PS::kEngineerPasswordLength);
    const QString user = userAccepted ? m_user->text() : storedUser;
    const QString engineer =
        engineerAccepted ? m_engineer->text().left(int(PS::kEngineerPasswordLength)) : storedEngineer;
    if (user == engineer) {
        m_user->setText(storedUser);
        m_engineer->setText(storedEngineer);
        return;
    }
    if (userAccepted)
        WritePassword(map, kUserBlock, user);
    if (engineerAccepted)
        WritePassword(map, kEngineerBlock, engineer);
    m_user->setText(user);
    m_engineer->setText(engineer);
}

bool TPasswordPair::UserLeft()
{
    if (m_user->text().size() < int(PS::kMinUserPassword))
        return Refuse(m_user, kUserTooShort);
    if (m_user->text() == m_engineer->text())
        return Refuse(m_user, EqualMessage());
    return true;
}

bool TPasswordPair::EngineerLeft()
{
    if (m_engineer->text().size() != int(PS::kEngineerPasswordLength))
        return Refuse(m_engineer, kEngineerWrongLength);
    if (m_engineer->text() == m_user->text())
        return Refuse(m_engineer, EqualMessage());
    return true;
}

bool TPasswordPair::Refuse(TPasswordEdit* edit, int message)
{
    TMessageBoxes::Warning(edit->window(), TMessageBoxes::Text({message}));
    edit->TakeFocusBack();
    return false;
}

int TPasswordPair::EqualMessage() const
{
    return m_major == 5 ? kEqualQvPasswords : kEqualPasswords;
}

PS::TPasswordEncoding TPasswordPair::EncodingOf(const SarvoMap::TSarvoMemoryMap& map) const
{
    if (m_rule == TEncodingRule::AlwaysDigits)
        return PS::TPasswordEncoding::DigitsPlus80;
    return PS::PasswordEncodingFor(SarvoMap::VariantLetter(map));
}

QString TPasswordPair::StoredText(const SarvoMap::TSarvoMemoryMap& map, const char* block) const
{
    const auto encoding = EncodingOf(map);
    return QString::fromLatin1(PS::DecodePassword(PageBlocks::Read(map, block), encoding));
}

void TPasswordPair::WritePassword(SarvoMap::TSarvoMemoryMap& map, const char* block, const QString& text) const
{
    const std::size_t field = PageBlocks::Read(map, block).size();
    const auto encoding = EncodingOf(map);
    PageBlocks::Write(map, block, PS::EncodePassword(text.toLatin1().toStdString(), encoding, field));
}
