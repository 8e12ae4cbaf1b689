/*
 * Checks TSarvoTable: a table made with an id, a start and a size holds that many zero bytes. Any
 * index outside 0..Size()-1, including on a default-made empty table, must throw std::out_of_range
 * with a fixed message.
 */
#include "link/SarvoTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(SarvoTable, CreatedZeroFilledWithItsFields)
{
    TSarvoTable table(16, 0x100, 198);
    EXPECT_EQ(table.TableId(), 16);
    EXPECT_EQ(table.Start(), 0x100);
    ASSERT_EQ(table.Size(), 198);
    for (int i = 0; i < table.Size(); ++i)
        ASSERT_EQ(table[i], 0);
}

TEST(SarvoTable, IndexOutsideTheBufferThrowsTheIndexError)
{
    TSarvoTable table(20, 0, 192);
    table[191] = 7;
    EXPECT_EQ(table[191], 7);
    for (int bad : {192, 193, -1}) {
        try {
            (void)table[bad];
            FAIL() << "index " << bad << " accepted";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "class TSarvoTable: index out of range");
        }
    }
    const TSarvoTable empty;
    EXPECT_THROW((void)empty[0], std::out_of_range);
}
