// Sort rules and related libraries are split when first asked for: threads
// that ask first at the same moment all get the one result, complete.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "config/CRelateConfig.h"
#include "config/CSortConfig.h"
#include "tests/config/HostedLoad.h"
#include "tests/support/ReleasedTogether.h"

namespace kasys::test {
namespace {

constexpr int kThreads = 8;
constexpr int kRules = 50;

std::string Number(int index) {
    return std::to_string(index);
}

// Runs ask(thread) on kThreads threads released together.
template <class Ask>
void AskTogether(Ask&& ask) {
    kasys::test::RunReleasedTogether(kThreads, ask);
}

TEST(FirstAskConcurrency, GivesEveryThreadTheSameCompleteSortItem) {
    TempDir folder;
    std::string rules;
    for (int rule = 0; rule < kRules; ++rule)
        rules += "<规则 关键字=\"表" + Number(rule) + "\" 材料=\"钢材;；水泥" + Number(rule) +
                 "\" 清单=\"甲\"/>";
    folder.Write("基本配置/排序配置.xml",
                 "<排序配置><SortOrder>" + rules + "</SortOrder></排序配置>");
    // The object is loaded here but not yet asked for an item, because the first ask for each rule
    // has to come from the threads.
    auto config = LoadHosted<CSortConfig>(folder.path());

    // One list for each thread, sized before they start: a thread appends to its own list only, so
    // no lock is needed.
    std::vector<std::vector<SortOrderItem*>> seen(kThreads);
    AskTogether([&](int thread) {
        for (int rule = 0; rule < kRules; ++rule)
            seen[thread].push_back(
                config->GetSortOrderItem(CString::FromUtf8("表" + Number(rule))));
    });
    for (int rule = 0; rule < kRules; ++rule) {
        // Thread 0 gives the reference. The other threads are compared with it by pointer, so an
        // equal copy of the item would not pass.
        SortOrderItem* const item = seen[0][rule];
        ASSERT_NE(item, nullptr);
        for (int thread = 1; thread < kThreads; ++thread)
            EXPECT_EQ(seen[thread][rule], item) << rule;
        EXPECT_EQ(item->Keyword.ToUtf8(), "表" + Number(rule));
        // The text 钢材;；水泥 has an ASCII and a full-width semicolon side by side. Both separate, and
        // the empty piece between them is dropped, which leaves two pieces and not three.
        ASSERT_EQ(item->Type2Order.GetSize(), 2);
        EXPECT_EQ(item->Type2Order[1].ToUtf8(), "水泥" + Number(rule));
        EXPECT_EQ(item->Type6Order.GetSize(), 0);
        EXPECT_EQ(item->Type7Order.GetSize(), 1);
    }
}

TEST(FirstAskConcurrency, AnswersEveryThreadAsOneThreadAlone) {
    TempDir folder;
    std::string rules;
    for (int rule = 0; rule < kRules; ++rule)
        rules += "<规则 ResLib=\"库" + Number(rule) + "\" DesLib=\"甲;乙" + Number(rule) + "\"/>";
    // Every third library has a rule more, with an empty text before it.
    for (int rule = 0; rule < kRules; rule += 3)
        rules += "<规则 ResLib=\"库" + Number(rule) + "\" DesLib=\"\"/><规则 ResLib=\"库" +
                 Number(rule) + "\" DesLib=\"丙" + Number(rule) + "\"/>";
    folder.Write("基本配置/关联库规则配置.xml", "<关联库规则配置>" + rules + "</关联库规则配置>");
    auto config = LoadHosted<CRelateConfig>(folder.path());

    // Atomic because several threads may add a mismatch at the same moment.
    std::atomic<int> wrong{0};
    AskTogether([&](int thread) {
        for (int rule = 0; rule < kRules; ++rule) {
            const CString library = CString::FromUtf8("库" + Number(rule));
            const bool related = config->IsRelated(library, CString::FromUtf8("乙" + Number(rule)));
            // The number asked for is above the rule's own by thread + 1, so it never matches:
            // thread 2 asks library 5 for 乙8, while that library lists 乙5.
            const bool unrelated =
                config->IsRelated(library, CString::FromUtf8("乙" + Number(rule + thread + 1)));
            // Only libraries 0, 3, 6 and so on list this piece, in a rule that follows one with an
            // empty DesLib. A split that stopped at the first rule or at the empty one would
            // answer false here.
            const bool later = config->IsRelated(library, CString::FromUtf8("丙" + Number(rule)));
            if (!related || unrelated || !config->IsRelated(library, u"甲") ||
                later != (rule % 3 == 0))
                ++wrong;
        }
    });
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace kasys::test
