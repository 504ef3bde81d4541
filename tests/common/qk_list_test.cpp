/*
 * Checks that CQkList appends in order, reads and writes elements by zero-based position, and
 * compares begin() equal to end() once emptied.
 */
#include <atl/CString.h>
#include <common/CQkList.h>
#include <gtest/gtest.h>

using TvLoomEx::data::CQkList;

namespace {

TEST(QkListTest, AppendsAtTheEndAndIndexesByPosition) {
    CQkList<CString> list;
    EXPECT_TRUE(list.IsEmpty());
    list.Add(u"人工");
    list.Add(u"材料");
    CString third(u"机械");
    list.Add(third);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(0), u"人工");
    EXPECT_EQ(list[1], u"材料");
    EXPECT_EQ(list.GetAt(2), u"机械");
    // The index operator must give access to the stored element, so this write has to show through
    // GetAt.
    list[1] = u"主材";
    EXPECT_EQ(list.GetAt(1), u"主材");
}

TEST(QkListTest, RemoveAllEmptiesTheList) {
    CQkList<int> list;
    for (int i = 0; i < 100; ++i)
        list.Add(i);
    EXPECT_EQ(list.GetCount(), 100);
    EXPECT_EQ(list.GetAt(99), 99);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.begin(), list.end());
}

}  // namespace
