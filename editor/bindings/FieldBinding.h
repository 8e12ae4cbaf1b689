#pragma once

#include "configmodel/DeviceCapabilities.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QWidget;
namespace SarvoMap {
class TSarvoMemoryMap;
}

// What a binding expects of a block in every definition its page is shown for.
struct TBlockRequirement {
    std::string Block;
    // The binding reads and writes bytes up to here.
    std::size_t MinimumSize = 0;
    // Record classes the binding can edit; empty accepts any.
    std::vector<std::string> Classes;
    bool ReadOnly = false;
};

// One control of a page bound to bytes of a named block: it fills the control from the
// map and stores the control back by the Modified convention (the block is marked only
// when its bytes change). Bytes outside the field are never touched.
//
// A binding may hold only for some firmware (When): then it is neither loaded nor
// stored elsewhere, and its control with its companions (labels) is hidden there.
class TFieldBinding {
public:
    using TCapability = bool SarvoMap::TDeviceCapabilities::*;

    // `width` 0 takes the block from `offset` to its end.
    TFieldBinding(QWidget* widget, std::string block, std::size_t offset, std::size_t width,
                  std::vector<std::string> classes);
    virtual ~TFieldBinding();
    TFieldBinding(const TFieldBinding&) = delete;
    TFieldBinding& operator=(const TFieldBinding&) = delete;

    QWidget* Widget() const { return m_widget; }
    const std::string& Block() const { return m_block; }
    std::size_t Offset() const { return m_offset; }
    std::size_t Width() const { return m_width; }

    TFieldBinding& When(TCapability capability);
    TFieldBinding& Showing(std::vector<QWidget*> companions);
    // The page's own rules decide whether and when the field is stored (passwords).
    TFieldBinding& StoredByRule();

    bool AppliesTo(const SarvoMap::TDeviceCapabilities& capabilities) const;
    bool IsConditional() const { return m_capability != nullptr; }
    bool IsStoredByRule() const { return m_storedByRule; }
    // Shows the control and its companions exactly where the binding holds.
    void ShowFor(const SarvoMap::TDeviceCapabilities& capabilities) const;

    virtual std::vector<TBlockRequirement> Requirements() const;
    virtual void Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) = 0;
    virtual void Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) = 0;

    // Bytes [offset, offset + width) of a block (width 0: to the end); no value when the
    // map lacks the block or it is shorter. A page for a firmware that lacks a block
    // still shows the rest.
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const SarvoMap::TSarvoMemoryMap& map,
                                                              const std::string& block, std::size_t offset,
                                                              std::size_t width);
    // Lays `field` over the block at `offset` and stores the block by the Modified
    // convention; false when the block is missing or too short.
    static bool WriteBytes(SarvoMap::TSarvoMemoryMap& map, const std::string& block, std::size_t offset,
                           std::span<const std::uint8_t> field);

protected:
    // This binding's own field; zeros (of the declared width) when it is missing, so a
    // control never keeps the value of the configuration shown before.
    std::vector<std::uint8_t> ReadField(const SarvoMap::TSarvoMemoryMap& map) const;
    std::optional<std::vector<std::uint8_t>> FindField(const SarvoMap::TSarvoMemoryMap& map) const;
    bool WriteField(SarvoMap::TSarvoMemoryMap& map, std::span<const std::uint8_t> field) const;

private:
    QWidget* m_widget;
    std::string m_block;
    std::size_t m_offset;
    std::size_t m_width;
    std::vector<std::string> m_classes;
    TCapability m_capability = nullptr;
    std::vector<QWidget*> m_companions;
    bool m_storedByRule = false;
};
