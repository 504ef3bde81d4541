/*
 * Checks a list that grows at its end: elements are found by position, can be replaced through the
 * index and are all dropped by RemoveAll. The last test compares addresses as well as values,
 * because reserved room must let Add leave the present elements where they are.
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

// Room made for more elements changes nothing of the list, and the elements
// added into it stay where they are, also when room is made again and again.
TEST(QkListTest, ReserveKeepsTheElementsAndMakesRoomForMore) {
    CQkList<CString> list;
    list.Add(u"人工");
    list.Reserve(0);
    list.Reserve(3);
    ASSERT_EQ(list.GetCount(), 1);
    const CString* first = &list.GetAt(0);
    for (const char16_t* name : {u"材料", u"机械", u"设备"})
        list.Add(name);
    EXPECT_EQ(&list.GetAt(0), first);
    for (int round = 0; round < 1000; ++round) {
        // The address is taken after Reserve, so the list may move its elements while making room;
        // only the Add that follows must not.
        list.Reserve(1);
        const CString* before = &list.GetAt(0);
        list.Add(u"主材");
        EXPECT_EQ(&list.GetAt(0), before);
    }
    // One element at first, three into the first reserved room and 1,000 from the rounds.
    ASSERT_EQ(list.GetCount(), 1004);
    EXPECT_EQ(list.GetAt(0), u"人工");
    EXPECT_EQ(list.GetAt(3), u"设备");
    EXPECT_EQ(list.GetAt(1003), u"主材");
}

}  // namespace
