/*
 * Holds an area's id, start address and zero-filled byte buffer. Negative or zero sizes give an
 * empty buffer.
 */
#include "link/SarvoTable.h"

#include <stdexcept>

TSarvoTable::TSarvoTable(int32_t tableId, int32_t start, int32_t size)
    : tableId_(tableId), start_(start), data_(size > 0 ? static_cast<size_t>(size) : 0u, 0)
{
}

void TSarvoTable::Resize(int32_t size)
{
    data_.resize(size > 0 ? static_cast<size_t>(size) : 0u, 0);
}

uint8_t& TSarvoTable::operator[](int32_t index)
{
    // An index equal to Size() is rejected as well, so an empty table rejects every index.
    if (index < 0 || index >= Size())
        throw std::out_of_range(kIndexErrorText);
    return data_[static_cast<size_t>(index)];
}

const uint8_t& TSarvoTable::operator[](int32_t index) const
{
    if (index < 0 || index >= Size())
        throw std::out_of_range(kIndexErrorText);
    return data_[static_cast<size_t>(index)];
}
