/*
 * Looks up a radio device type's message number in a fixed sixteen-entry table, giving 0 for any
 * type outside 0-15.
 */
#include "radio/RadioTypeNames.h"

#include <array>
#include <cstddef>

int RadioTypeNameMessage(int type)
{
    static constexpr std::array<int, 16> kNames{0, 353, 177, 0, 354, 0, 355, 356, 357, 358, 176, 174, 175, 179, 180, 359};
    return type >= 0 && type < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(type)] : 0;
}
