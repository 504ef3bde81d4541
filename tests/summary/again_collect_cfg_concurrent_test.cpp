/*
 * Calls one CAgainCollectCfg from eight threads: the labour file must be loaded once with the same
 * root for all, and failing retries must not disturb rule queries. Load runs on the main thread
 * before any worker starts, so only GetLaborRoot and FindItem overlap. Results are checked after
 * the join.
 */
#include <gtest/gtest.h>
#include <loom/access/XmlDocument.h>

#include <atomic>
#include <thread>
#include <vector>

#include "summary/CAgainCollectCfg.h"
#include "tests/config/HostedLoad.h"
#include "tests/support/HostFixture.h"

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
    // Only the first GetLaborRoot of an object is contested, so each round makes a new one and
    // gives the threads another chance to collide.
    for (int round = 0; round < 20; ++round) {
        CAgainCollectCfg cfg(kasys::test::HostedContext());
        cfg.Load();
        std::atomic<bool> go{false};
        std::vector<loom::access::CXmlElement*> roots(kThreads, nullptr);
        // No element has -1 children, so a thread that got no root differs from one that counted
        // wrongly.
        std::vector<int> children(kThreads, -1);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                // Threads wait here until the last one exists; otherwise the first could finish
                // loading before the others begin.
                while (!go.load(std::memory_order_acquire))
                    std::this_thread::yield();
                roots[i] = cfg.GetLaborRoot();
                if (roots[i])
                    children[i] = roots[i]->GetChildElementCount();
            });
        }
        go.store(true, std::memory_order_release);
        for (auto& thread : threads)
            thread.join();
        // Checked first, because eight null roots would also be equal to each other.
        ASSERT_NE(roots[0], nullptr);
        for (int i = 0; i < kThreads; ++i) {
            EXPECT_EQ(roots[i], roots[0]);
            EXPECT_EQ(children[i], 2);
        }
    }
}

// While the labour file is missing, concurrent calls all retry and all see null;
// queries of the rules run beside them.
TEST(AgainCollectCfgConcurrentTest, RetriesOfAMissingLaborFileDoNotRace) {
    TempDir dir;
    // Only the rule file is written, so each GetLaborRoot below tries the labour file again and
    // fails.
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
    // Each of the 8 threads asks 20 times, so all 160 queries must find the rule.
    EXPECT_EQ(found.load(), kThreads * 20);
}

}  // namespace
