/*
 * Drives one CAgainCollectCfg from eight threads at once and checks that lazy work behind its
 * queries is done once and seen whole. Each test writes its files into a TempDir, builds a
 * HostFixture on that folder, then constructs the object and calls Load on the main thread before
 * threads start. Threads only record what they got, and the main thread compares the records after
 * they finish.
 */
#include <gtest/gtest.h>
#include <loom/access/XmlDocument.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "summary/CAgainCollectCfg.h"
#include "tests/config/HostedLoad.h"
#include "tests/support/HostFixture.h"
#include "tests/support/ReleasedTogether.h"

namespace {

using kasys::test::HostFixture;
using kasys::test::TempDir;

constexpr int kThreads = 8;

// Without the rule file, Load leaves the labour file to the first
// GetLaborRoot; every thread asks for it at once.
TEST(AgainCollectCfgConcurrentTest, FirstLaborRootCallsLoadOnceAndAgree) {
    TempDir dir;
    dir.Write("二次汇总/人工二次汇总配置.xml",
              "<人工二次汇总配置><工种 名称=\"普工\"/><工种 名称=\"技工\"/></人工二次汇总配置>");
    HostFixture host(dir.path());
    for (int round = 0; round < 20; ++round) {
        // The object is new in each round because a loaded root stays for good: only the first
        // GetLaborRoot of an object can race, so 20 rounds give 20 chances.
        CAgainCollectCfg cfg(kasys::test::HostedContext());
        cfg.Load();
        std::atomic<bool> go{false};
        // Each thread writes only its own slot, so the vectors need no lock; join makes the slots
        // readable here. The -1 start tells a thread that got no root from one that saw a root
        // without children.
        std::vector<loom::access::CXmlElement*> roots(kThreads, nullptr);
        std::vector<int> children(kThreads, -1);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                while (!go.load(std::memory_order_acquire))
                    std::this_thread::yield();
                roots[i] = cfg.GetLaborRoot();
                if (roots[i])
                    children[i] = roots[i]->GetChildElementCount();
            });
        }
        // Pairs with the acquire load in the waiting loop, which holds the threads back until all
        // eight exist.
        go.store(true, std::memory_order_release);
        for (auto& thread : threads)
            thread.join();
        ASSERT_NE(roots[0], nullptr);
        for (int i = 0; i < kThreads; ++i) {
            EXPECT_EQ(roots[i], roots[0]);
            EXPECT_EQ(children[i], 2);
        }
    }
}

// A rule's interface object is made when a client is first handed the rule:
// threads that ask first at the same moment all get the one object, complete.
TEST(AgainCollectCfgConcurrentTest, FirstFindItemCallsGiveEveryThreadTheSameCompleteRule) {
    constexpr int kRules = 40;
    TempDir dir;
    std::string rules;
    // The closing 号 keeps the aliases apart: without it 别名1 would also be found inside 别名12, and
    // rule 1, earlier in the file, would answer for rule 12.
    for (int rule = 0; rule < kRules; ++rule)
        rules +=
            "<规则 源页面结构=\"页\" 源计算模块=\"分部分项\" 目标模块=\"措施项目\" "
            "目标名称=\"目标" +
            std::to_string(rule) + "\" 目标单位=\"天\" 调整量=\"1.5\" 变量=\"变量" +
            std::to_string(rule) + ";别名" + std::to_string(rule) + "号\"/>";
    dir.Write("二次汇总/资源二次汇总配置.xml", "<资源二次汇总配置><模板 模板类型=\"清单计价\">" +
                                                   rules + "</模板></资源二次汇总配置>");
    HostFixture host(dir.path());
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    std::vector<std::vector<IAgainColItem*>> seen(kThreads);
    kasys::test::RunReleasedTogether(kThreads, [&](int thread) {
        for (int rule = 0; rule < kRules; ++rule)
            seen[thread].push_back(cfg.FindItem(
                u"清单计价.页", CString::FromUtf8("甲别名" + std::to_string(rule) + "号乙"),
                EATT_PARTIAL_ITEMS));
    });
    for (int rule = 0; rule < kRules; ++rule) {
        IAgainColItem* const item = seen[0][rule];
        ASSERT_NE(item, nullptr) << rule;
        for (int thread = 1; thread < kThreads; ++thread)
            EXPECT_EQ(seen[thread][rule], item) << rule;
        EXPECT_EQ(item->GetTargetName().ToUtf8(), "目标" + std::to_string(rule));
        EXPECT_EQ(item->GetTargetModule(), EATT_MEASURES);
        EXPECT_EQ(item->GetTargetUnit(), u"天");
        EXPECT_EQ(item->GetAdjustment(), 1.5);
        // Asks the rule itself, not FindItem, so it does not matter that 变量12 also contains rule
        // 1's piece 变量1.
        EXPECT_TRUE(item->IsMatch(u"清单计价.页", CString::FromUtf8("变量" + std::to_string(rule)),
                                  EATT_PARTIAL_ITEMS));
    }
}

// While the labour file is missing, concurrent calls all retry and all see null;
// queries of the rules run beside them.
TEST(AgainCollectCfgConcurrentTest, RetriesOfAMissingLaborFileDoNotRace) {
    TempDir dir;
    dir.Write(
        "二次汇总/资源二次汇总配置.xml",
        "<r><t 模板类型=\"清单计价\"><规则 源页面结构=\"措施项目清单\" 源计算模块=\"措施项目\" "
        "变量=\"安全文明\" 目标名称=\"安全文明施工费\"/></t></r>");
    HostFixture host(dir.path());
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    std::atomic<int> nonNull{0};
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            for (int k = 0; k < 20; ++k) {
                if (cfg.GetLaborRoot())
                    ++nonNull;
                if (cfg.FindItem(u"清单计价.措施项目清单", u"安全文明施工", EATT_MEASURES))
                    ++found;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(nonNull.load(), 0);
    // 8 threads with 20 queries each must give 160 hits, so no retry of the labour file may
    // disturb a rule lookup.
    EXPECT_EQ(found.load(), kThreads * 20);
}

}  // namespace
