/*
 * Links a line edit to a whole password block (offset 0, width 0) of the two password record
 * classes. The text goes through the panel password codec in the encoding EncodingFor picks. Load
 * and Store go through StoredText and WriteText, which pages may also call directly when their
 * rules allow a store.
 */
#include "editor/bindings/PasswordBinding.h"

#include <QLineEdit>

namespace PS = SarvoMap::PanelSettings;

TPasswordBinding::TPasswordBinding(QLineEdit* edit, std::string block, std::size_t minimumSize, TEncodingRule rule)
    : TFieldBinding(edit, std::move(block), 0, 0, {"TSarvoPassword", "TSarvoPassword4"}), m_edit(edit),
      m_minimumSize(minimumSize), m_rule(rule)
{
    // Marked at construction, so TPageBindings::Store never writes the password on its own.
    StoredByRule();
}

std::vector<TBlockRequirement> TPasswordBinding::Requirements() const
{
    // Replaces the base requirement, which for width 0 would ask for one byte only, with the
    // minimum size the caller gave.
    return {{Block(), m_minimumSize, {"TSarvoPassword", "TSarvoPassword4"}, false}};
}

void TPasswordBinding::Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities)
{
    m_edit->setText(StoredText(map, capabilities));
}

void TPasswordBinding::Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities)
{
    WriteText(map, capabilities, m_edit->text());
}

QString TPasswordBinding::StoredText(const SarvoMap::TSarvoMemoryMap& map,
                                     const SarvoMap::TDeviceCapabilities& capabilities) const
{
    const auto field = FindField(map);
    // A missing block shows an empty text rather than decoded zeros.
    if (!field)
        return {};
    return QString::fromLatin1(PS::DecodePassword(*field, EncodingFor(capabilities)));
}

void TPasswordBinding::WriteText(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities,
                                 const QString& text) const
{
    const auto field = FindField(map);
    if (!field)
        return;
    // The text is encoded to the block's current length, so the write covers exactly the block. A
    // missing block writes nothing. Characters outside Latin-1 become '?' in toLatin1.
    WriteField(map, PS::EncodePassword(text.toLatin1().toStdString(), EncodingFor(capabilities), field->size()));
}

PS::TPasswordEncoding TPasswordBinding::EncodingFor(const SarvoMap::TDeviceCapabilities& capabilities) const
{
    // AlwaysDigits ignores the firmware's encoding; ByFirmware takes it from the capabilities.
    return m_rule == TEncodingRule::AlwaysDigits ? PS::TPasswordEncoding::DigitsPlus80 : capabilities.PasswordEncoding;
}
