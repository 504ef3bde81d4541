/*
 * Checks that CSimpleArray assignment gives an equal, independent copy and that elements are added
 * at the end and removed together.
 */
#include <atl/CSimpleArray.h>
#include <atl/CString.h>
#include <gtest/gtest.h>

namespace {

CSimpleArray<CString> Array(std::initializer_list<const char16_t*> texts) {
    CSimpleArray<CString> array;
    for (const char16_t* text : texts)
        array.Add(text);
    return array;
}

// The targets start longer than, shorter than and without match to their source: four elements
// must shrink to two, one must grow to two, and one must vanish when an empty array is assigned.
TEST(CSimpleArrayTest, AssignmentMakesAnExactCopy) {
    const CSimpleArray<CString> source = Array({u"人工", u"材料"});
    CSimpleArray<CString> longer = Array({u"a", u"b", u"c", u"d"});
    longer = source;
    ASSERT_EQ(longer.GetSize(), 2);
    EXPECT_EQ(longer[0], u"人工");
    EXPECT_EQ(longer[1], u"材料");

    CSimpleArray<CString> shorter = Array({u"x"});
    shorter = source;
    EXPECT_EQ(shorter, source);

    CSimpleArray<CString> filled = Array({u"x"});
    filled = CSimpleArray<CString>();
    EXPECT_TRUE(filled.IsEmpty());
}

// Changes the source both by adding and by overwriting an element, since either could show through
// shared storage.
TEST(CSimpleArrayTest, CopyIsIndependentOfTheSource) {
    CSimpleArray<CString> source = Array({u"a"});
    CSimpleArray<CString> copy;
    copy = source;
    source.Add(u"b");
    source[0] = u"z";
    ASSERT_EQ(copy.GetSize(), 1);
    EXPECT_EQ(copy[0], u"a");
}

TEST(CSimpleArrayTest, AddsAtTheEnd) {
    CSimpleArray<int> array;
    EXPECT_TRUE(array.IsEmpty());
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(array.Add(i));
    ASSERT_EQ(array.GetSize(), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(array[i], i);
    array.RemoveAll();
    EXPECT_EQ(array.GetSize(), 0);
}

}  // namespace
