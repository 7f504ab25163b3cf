// The grid's option set keeps the ordinal layout that stored settings use.
#include "platform/controls/Grids.h"

#include <gtest/gtest.h>

TEST(GridOptionsTest, StoredValueMapsToTheEightDefaultOptions) {
    using enum TGridOption;
    const TGridOptions expected{goFixedVertLine,    goFixedHorzLine, goVertLine,
                                goHorzLine,         goColSizing,     goEditing,
                                goAlwaysShowEditor, goThumbTracking};
    EXPECT_EQ(TGridOptions::FromInt(25743), expected);
    EXPECT_EQ(expected.ToInt(), 25743u);
}
