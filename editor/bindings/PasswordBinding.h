#pragma once

#include "editor/bindings/FieldBinding.h"

#include <QString>

class QLineEdit;

// A password edit over a whole password block. The encoding follows the firmware
// (characters on the extended family, digits + 80 on the classic one) unless the panel
// keeps digits whatever its family. Which texts may be stored is the page's rule, so a
// password is stored only when the page asks (StoredByRule).
class TPasswordBinding : public TFieldBinding {
public:
    enum class TEncodingRule { ByFirmware, AlwaysDigits };

    TPasswordBinding(QLineEdit* edit, std::string block, std::size_t minimumSize, TEncodingRule rule);

    std::vector<TBlockRequirement> Requirements() const override;
    void Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;
    // Stores the edit's text.
    void Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;

    QString StoredText(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) const;
    // The block filled with 0xFF and as much of `text` as it holds.
    void WriteText(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities,
                   const QString& text) const;

private:
    SarvoMap::PanelSettings::TPasswordEncoding EncodingFor(const SarvoMap::TDeviceCapabilities& capabilities) const;

    QLineEdit* m_edit;
    std::size_t m_minimumSize;
    TEncodingRule m_rule;
};
