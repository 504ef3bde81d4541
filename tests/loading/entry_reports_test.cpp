// Entries reach a sink only when it asks for them.

#include <gtest/gtest.h>

#include <sysconfig/BaseSysPathConfig.h>

#include <string>

#include "config/CUnitConfig.h"
#include "loading/LoadContext.h"
#include "tests/support/TempDir.h"

namespace kasys::test {
namespace {

class CountingSink : public loading::DiagnosticSink {
public:
    explicit CountingSink(bool wantsEntries) : wantsEntries_(wantsEntries) {}

    bool WantsContent() const override { return false; }
    bool WantsEntries() const override { return wantsEntries_; }
    void OpenFile(const CString&) override {}
    void Report(loading::Severity, const loading::Subject&, const loading::Subject&,
                loading::FunctionRef<loading::Message()>) override {}
    void Entry(const loading::EntryReport& entry) override {
        ++entries;
        objects += entry.object;
    }

    int entries = 0;
    std::string objects;

private:
    bool wantsEntries_;
};

TEST(EntryReports, OnlyASinkThatAsksGetsThem) {
    TempDir folder;
    folder.Write("基本配置/单位下拉菜单配置.xml",
                 "<单位><Group Name=\"人工\"><Unit Name=\"工日\"/></Group></单位>\n");
    CBaseSysPathConfig paths(CString::FromUtf8(folder.path().string()));
    for (const bool asks : {false, true}) {
        CountingSink sink(asks);
        const loading::LoadContext context{loading::ConfigPaths::Of(paths), &sink,
                                           loading::FileAccess::kReadOnly};
        CUnitConfig units(context.For("GetUnitConfig"));
        units.Load();
        // The group that opens the list, and its one unit.
        EXPECT_EQ(sink.entries, asks ? 2 : 0) << asks;
        EXPECT_EQ(sink.objects, asks ? "GetUnitConfigGetUnitConfig" : "") << asks;
    }
}

}  // namespace
}  // namespace kasys::test
