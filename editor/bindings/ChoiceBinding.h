#pragma once

#include "editor/bindings/FieldBinding.h"

#include <functional>

class QComboBox;
class TRadioGroup;

// A radio group or combo box over one byte: the item index is the byte (or, with a
// mask, its masked bits; or what a value codec makes of it). A byte that names no item
// shows no selection and is kept as it is when stored.
class TChoiceBinding : public TFieldBinding {
public:
    using TDecode = std::function<int(std::uint8_t)>;
    using TEncode = std::function<std::uint8_t(int)>;

    TChoiceBinding(TRadioGroup* group, std::string block, std::size_t offset, std::vector<std::string> classes);
    TChoiceBinding(QComboBox* combo, std::string block, std::size_t offset, std::vector<std::string> classes);

    // Only these bits of the byte are read; the index is stored as the whole byte.
    TChoiceBinding& Mask(std::uint8_t mask);
    TChoiceBinding& Codec(TDecode decode, TEncode encode);

    void Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;
    void Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;

    // The byte of the last load (the value a rule needs when no item matches it).
    std::uint8_t LoadedByte() const { return m_loaded; }

private:
    int Index() const;
    int Count() const;
    void SetIndex(int index);

    TRadioGroup* m_group = nullptr;
    QComboBox* m_combo = nullptr;
    std::uint8_t m_mask = 0xFF;
    TDecode m_decode;
    TEncode m_encode;
    std::uint8_t m_loaded = 0;
};
