// Names of the radio device types.
#include "radio/RadioTypeNames.h"

#include <gtest/gtest.h>

// Types 0, 3 and 5 have no name and give 0, as does any type outside 0 to 15. The key fob constant
// is type 8, message 357.
TEST(RadioTypeNames, EachTypeNamesItsMessageAndTheUnnamedGiveNone)
{
    const int expected[16] = {0, 353, 177, 0, 354, 0, 355, 356, 357, 358, 176, 174, 175, 179, 180, 359};
    for (int type = 0; type < 16; ++type)
        EXPECT_EQ(RadioTypeNameMessage(type), expected[type]) << type;
    for (int type : {-1, 16, 255})
        EXPECT_EQ(RadioTypeNameMessage(type), 0) << type;
    EXPECT_EQ(RadioTypeNameMessage(RadioType::kKeyFob), 357);
}
