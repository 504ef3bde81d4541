#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loading/TextList.h"

namespace kasys::loading {
namespace {

// The target is taken by value, so each case starts from the caller's unchanged stale array.
std::vector<std::u16string> Copied(const TextList& list, CSimpleArray<CString> target) {
    list.CopyTo(target);
    std::vector<std::u16string> texts;
    for (const CString& text : target)
        texts.push_back(text.str());
    return texts;
}

// Empty texts, repeated texts and texts with surrogate pairs keep their
// places; a copy replaces whatever the target held.
TEST(TextListTest, GivesBackEveryTextInOrder) {
    const std::vector<std::u16string> cases[] = {
        {},
        {u""},
        {u"m3", u"", u"m3", u"立方米"},
        {u"\U00020000a", u"", u""},
        {std::u16string(300, u'长'), u"t"},
    };
    CSimpleArray<CString> stale;
    stale.Add(u"旧");
    for (const std::vector<std::u16string>& texts : cases) {
        TextList list;
        for (const std::u16string& text : texts)
            list.Add(text);
        // Fatal, because the loop below uses the list's count to index texts.
        ASSERT_EQ(list.GetCount(), static_cast<int>(texts.size()));
        for (int index = 0; index < list.GetCount(); ++index)
            EXPECT_EQ(list.GetAt(index).str(), texts[static_cast<std::size_t>(index)]);
        // For the case without texts this shows that CopyTo also empties the target.
        EXPECT_EQ(Copied(list, stale), texts);
    }
}

// Room made before or between the texts changes nothing of what the list
// gives back: the first text, kept in the list itself, stays first.
TEST(TextListTest, KeepsItsOrderWhereRoomIsMade) {
    TextList list;
    list.Reserve(0);
    list.Add(u"一");
    list.Reserve(1);
    list.Add(u"二");
    list.Reserve(50);
    for (const char16_t* text : {u"三", u"四"})
        list.Add(text);
    const std::vector<std::u16string> expected = {u"一", u"二", u"三", u"四"};
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(Copied(list, {}), expected);
    TextList reserved;
    reserved.Reserve(3);
    reserved.Add(u"甲");
    EXPECT_EQ(Copied(reserved, {}), std::vector<std::u16string>{u"甲"});
}

}  // namespace
}  // namespace kasys::loading
