#pragma once

// Message number naming a radio device's 4-bit type, or 0 for a type without a name.
int RadioTypeNameMessage(int type);

namespace RadioType {
constexpr int kKeyFob = 8;
}
