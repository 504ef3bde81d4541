// Entries, and reports on what files hold, reach a sink only when it asks for them.

#include <gtest/gtest.h>

#include <sysconfig/BaseSysPathConfig.h>

#include <string>

#include "config/CKaStdRatHeadConfig.h"
#include "config/CUnitConfig.h"
#include "loading/LoadContext.h"
#include "tests/support/TempDir.h"

namespace kasys::test {
namespace {

class CountingSink : public loading::DiagnosticSink {
public:
    explicit CountingSink(bool wantsEntries, bool wantsContent = false)
        : wantsEntries_(wantsEntries), wantsContent_(wantsContent) {}

    bool WantsContent() const override { return wantsContent_; }
    bool WantsEntries() const override { return wantsEntries_; }
    void OpenFile(const CString&) override {}
    void Report(loading::Severity, const loading::Subject&, const loading::Subject&,
                loading::FunctionRef<loading::Message()>) override {
        ++reports;
    }
    void Entry(const loading::EntryReport& entry) override {
        ++entries;
        objects += entry.object;
    }

    int entries = 0;
    int reports = 0;
    std::string objects;

private:
    bool wantsEntries_;
    bool wantsContent_;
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

// Rows that a loader ignores are reported to a sink that takes reports on
// content, and to no other: the plug-in's own loads make no handle for them.
TEST(ContentReports, OnlyASinkThatAsksGetsThem) {
    TempDir folder;
    folder.Write("基本配置/标准定额编号前缀.xml",
                 "<标准定额编号前缀><前缀 Name=\"A1\"/><前缀/><前缀 Name=\"A12\"/>"
                 "<前缀 Name=\"B2\"/></标准定额编号前缀>\n");
    CBaseSysPathConfig paths(CString::FromUtf8(folder.path().string()));
    for (const bool asks : {false, true}) {
        CountingSink sink(false, asks);
        const loading::LoadContext context{loading::ConfigPaths::Of(paths), &sink,
                                           loading::FileAccess::kReadOnly};
        CKaStdRatHeadConfig prefixes(context.For("GetStdRatHeadConfig"));
        prefixes.Load();
        // The row without a name and the prefix that no code can have.
        EXPECT_EQ(sink.reports, asks ? 2 : 0) << asks;
        EXPECT_TRUE(prefixes.IsStdRatCode(u"A1-0001")) << asks;
        EXPECT_TRUE(prefixes.IsStdRatCode(u"B2")) << asks;
        EXPECT_FALSE(prefixes.IsStdRatCode(u"C3-1")) << asks;
    }
}

}  // namespace
}  // namespace kasys::test
