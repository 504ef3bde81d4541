// The category's table of codes is made on the first query: threads that ask
// first at the same moment, for the count or for codes, all get the answers
// that one thread alone gets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classification/CRCJCategoryConfig.h"
#include "loading/GbkNames.h"
#include "tests/classification/ClassificationDocuments.h"
#include "tests/support/ReleasedTogether.h"

namespace {

namespace names = kasys::loading;
using kasys::test::Element;

constexpr int kThreads = 8;
constexpr int kEntries = 3000;

std::u16string Text(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

// Entry i has code "C" + i, except every fifth, which repeats the code of the
// entry two before it and so replaces it; its ID is "I" + i.
std::string CodeOf(int entry) {
    return "C" + std::to_string(entry % 5 == 4 ? entry - 2 : entry);
}

std::vector<std::uint8_t> Document() {
    Element category{names::kCategoryElement, {}, {}};
    for (int entry = 0; entry < kEntries; ++entry) {
        category.children.push_back(
            Element{"Item",
                    {{names::kCodeAttr, Text(CodeOf(entry))},
                     {names::kClassifyIdAttr, Text("I" + std::to_string(entry))}},
                    {}});
    }
    return kasys::test::Compile(Element{"root", {}, {std::move(category)}});
}

std::unique_ptr<CRCJCategoryConfig> Load(const std::vector<std::uint8_t>& bytes) {
    kasys::test::LoadedDocument loaded(bytes);
    auto category = std::make_unique<CRCJCategoryConfig>();
    category->Load(loaded.Child(names::kCategoryElement));
    return category;
}

// The count, then the ID found for every code and one code that is not
// there, starting at entry `first`.
std::vector<std::u16string> Ask(CRCJCategoryConfig& category, int first) {
    std::vector<std::u16string> answers{Text(std::to_string(category.GetCount()))};
    for (int step = 0; step <= kEntries; ++step) {
        const int entry = (first + step) % (kEntries + 1);
        const std::string code = entry == kEntries ? "none" : "C" + std::to_string(entry);
        IRCJCategoryItemCfg* item = nullptr;
        answers.push_back(category.FindByCode(Text(code), &item) ? item->GetClassifyID().str()
                                                                 : u"(none)");
    }
    return answers;
}

TEST(CategoryLookupConcurrency, FirstQueriesTogetherAnswerAsOneThreadAlone) {
    const std::vector<std::uint8_t> bytes = Document();
    const auto alone = Load(bytes);
    const auto together = Load(bytes);
    std::vector<std::vector<std::u16string>> seen(kThreads);
    kasys::test::RunReleasedTogether(kThreads, [&](int thread) {
        seen[thread] = Ask(*together, thread * (kEntries / kThreads));
    });
    for (int thread = 0; thread < kThreads; ++thread)
        ASSERT_EQ(seen[thread], Ask(*alone, thread * (kEntries / kThreads))) << thread;

    // The answers themselves: the count of distinct codes, the later entry of
    // a repeated code, the code of every fifth entry held by no entry.
    const std::vector<std::u16string> answers = Ask(*alone, 0);
    EXPECT_EQ(answers[0], Text(std::to_string(kEntries - kEntries / 5)));
    EXPECT_EQ(answers[1 + 3], u"I3");
    EXPECT_EQ(answers[1 + 2], u"I4");
    EXPECT_EQ(answers[1 + 7], u"I9");
    EXPECT_EQ(answers[1 + 4], u"(none)");
    EXPECT_EQ(answers[1 + kEntries], u"(none)");
}

}  // namespace
