/*
 * Links a time edit to two bytes, hour then minute; seconds are neither read nor stored.
 */
#include "editor/bindings/TimeBinding.h"

#include <QTimeEdit>

#include <algorithm>

TTimeBinding::TTimeBinding(QTimeEdit* picker, std::string block, std::size_t offset, std::vector<std::string> classes)
    : TFieldBinding(picker, std::move(block), offset, 2, std::move(classes)), m_picker(picker)
{
}

void TTimeBinding::Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    const std::vector<std::uint8_t> field = ReadField(map);
    // Bytes out of range are limited to 23 and 59 so the QTime stays valid: 0xFF, 0xFF shows
    // 23:59. A missing block reads as zeros and shows 00:00.
    m_picker->setTime(QTime(std::min<int>(field[0], 23), std::min<int>(field[1], 59), 0));
}

void TTimeBinding::Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    const QTime time = m_picker->time();
    // Hour then minute, the same order Load reads.
    const std::uint8_t field[2] = {static_cast<std::uint8_t>(time.hour()), static_cast<std::uint8_t>(time.minute())};
    WriteField(map, field);
}
