/*
 * Checks which rule CAgainCollectCfg finds for a page key, a text and a module, and how it loads
 * the rule and labour files from disk. The usual path is to write files into the fixture's
 * temporary folder, construct the object, call Load, then query FindItem and GetLaborRoot. The
 * order matters: rules come from what is on disk at Load, while a labour file that could not be
 * read then is tried again by later GetLaborRoot calls. Damaged files run through a parameterized
 * fixture and must leave null results, not exceptions.
 */
#include <gtest/gtest.h>
#include <loom/access/XmlDocument.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "summary/CAgainCollectCfg.h"
#include "tests/config/HostedLoad.h"
#include "tests/support/HostFixture.h"
#include "tests/support/SharedTestData.h"
#include "tests/support/Transcoded.h"

namespace {

using kasys::test::HostFixture;
using kasys::test::TempDir;

// Both paths are relative to the temporary folder; 二次汇总 is the folder used as long as a test does
// not set another with SetPath.
constexpr const char* kRuleFile = "二次汇总/资源二次汇总配置.xml";
constexpr const char* kLaborFile = "二次汇总/人工二次汇总配置.xml";

// Two templates; the second rule of each template overlaps the first, and the
// later template repeats the page structure of the earlier one.
constexpr const char* kRules = R"(<?xml version="1.0" encoding="utf-8"?>
<资源二次汇总配置>
  <模板 模板类型="清单计价">
    <规则 源页面结构="分部分项工程量清单" 源计算模块="分部分项" 变量="脚手架"
          目标模块="措施项目" 目标名称="脚手架工程" 目标单位="项" 目标单价="按系数计算" 调整量="0"/>
    <规则 源页面结构="分部分项工程量清单" 源计算模块="分部分项" 变量="满堂脚手架;模板"
          目标模块="措施项目" 目标名称="模板及满堂脚手架" 目标单位="m2" 目标单价="综合单价" 调整量="1.5"/>
  </模板>
  <模板 模板类型="">
    <规则 源页面结构="分部分项工程量清单" 源计算模块="分部分项" 变量="垂直运输"
          目标模块="措施项目" 目标名称="空模板类型" 目标单位="天" 目标单价="" 调整量="0"/>
  </模板>
  <模板>
    <规则 源页面结构="分部分项工程量清单" 源计算模块="分部分项" 变量="垂直运输"
          目标模块="措施项目" 目标名称="无模板类型" 目标单位="天" 目标单价="" 调整量="0"/>
  </模板>
  <模板 模板类型="定额计价"/>
  <模板 模板类型="清单计价">
    <规则 源页面结构="分部分项工程量清单" 源计算模块="分部分项" 变量="模板;垂直运输"
          目标模块="其他项目" 目标名称="后一模板" 目标单位="天" 目标单价="按工期" 调整量="-2"/>
  </模板>
</资源二次汇总配置>
)";

constexpr const char* kLabor = R"(<?xml version="1.0" encoding="utf-8"?>
<人工二次汇总配置>
  <工种 名称="普工" 单位="工日"/>
  <工种 名称="技工" 单位="工日"/>
</人工二次汇总配置>
)";

// Template type, a dot, then page structure, as both 清单计价 templates in kRules produce it; their
// rules are therefore searched together under this one key.
constexpr const char16_t* kPage = u"清单计价.分部分项工程量清单";

class AgainCollectCfgTest : public testing::Test {
protected:
    CString TargetNameOf(CAgainCollectCfg& cfg, const char16_t* pageKey, const char16_t* text,
                         EAttType module = EATT_PARTIAL_ITEMS) {
        IAgainColItem* const rule = cfg.FindItem(pageKey, text, module);
        return rule ? rule->GetTargetName() : CString(u"<none>");
    }

    // Must stay declared before host_, which is built from its path: members are initialized in
    // declaration order and destroyed in reverse, so the folder object also outlives the host.
    TempDir dir_;
    HostFixture host_{dir_.path()};
};

TEST_F(AgainCollectCfgTest, FindsTheFirstMatchingRuleInFileOrder) {
    dir_.Write(kRuleFile, kRules);
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    EXPECT_EQ(TargetNameOf(cfg, kPage, u"综合脚手架"), u"脚手架工程");
    EXPECT_EQ(TargetNameOf(cfg, kPage, u"满堂脚手架"), u"脚手架工程");  // both match
    // 木模板 contains 模板, a piece of the second rule and of the later template's rule; the earlier
    // one in the file wins.
    EXPECT_EQ(TargetNameOf(cfg, kPage, u"木模板"), u"模板及满堂脚手架");
    // Only the later template mentions 垂直运输; the templates without a type
    // are skipped with their rules.
    EXPECT_EQ(TargetNameOf(cfg, kPage, u"垂直 运输"), u"后一模板");
    // This is the key that a template with an empty type would form if its rules were not skipped.
    EXPECT_EQ(TargetNameOf(cfg, u".分部分项工程量清单", u"垂直运输"), u"<none>");
    // Page key and text fit the second rule, but its source module is 分部分项, so asking for
    // EATT_MEASURES finds nothing.
    EXPECT_EQ(TargetNameOf(cfg, kPage, u"木模板", EATT_MEASURES), u"<none>");
    EXPECT_EQ(TargetNameOf(cfg, kPage, u"土方开挖"), u"<none>");
}

// A page key is the template type, ".", the page structure, all of it: keys
// that share parts of it, or all of it in another arrangement, find nothing.
TEST_F(AgainCollectCfgTest, FindsOnlyTheWholePageKey) {
    dir_.Write(kRuleFile, kRules);
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    const char16_t* const otherKeys[] = {
        u"清单计价·分部分项工程量清单",   // another separator, same length
        u"清单计价分部分项工程量清单",    // none
        u"清单计价.分部分项工程量清单 ",  // one unit more
        u"清单计价.分部分项工程量",       // the structure cut short
        u"清单计.价分部分项工程量清单",   // the separator moved
        u"定额计价.分部分项工程量清单",   // another template
        u"清单计价.",
        u"",
    };
    for (const char16_t* key : otherKeys)
        EXPECT_EQ(TargetNameOf(cfg, key, u"垂直运输"), u"<none>") << CString(key).ToUtf8();
    // The same text does find a rule under the whole key, which shows that the misses above come
    // from the keys alone.
    EXPECT_EQ(TargetNameOf(cfg, kPage, u"垂直运输"), u"后一模板");
}

// A page key is compared as a text that ends at its first NUL, by FindItem
// as by the rule's own IsMatch.
TEST_F(AgainCollectCfgTest, ComparesThePageKeyUpToItsFirstNul) {
    dir_.Write(kRuleFile, kRules);
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    // Joined as a std::u16string, whose length covers the NUL and the text behind it; a bare
    // char16_t pointer would already end at the NUL.
    const CString cut = CString(std::u16string(kPage) + u'\0' + u"尾");
    IAgainColItem* const rule = cfg.FindItem(cut, u"垂直运输", EATT_PARTIAL_ITEMS);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetTargetName(), u"后一模板");
    EXPECT_TRUE(rule->IsMatch(cut, u"垂直运输", EATT_PARTIAL_ITEMS));
    // Here the cut leaves only "清单计价.", which has no page structure, so the text behind the NUL
    // must not help it match.
    EXPECT_EQ(cfg.FindItem(CString(std::u16string(u"清单计价.") + u'\0' + u"分部分项工程量清单"),
                           u"垂直运输", EATT_PARTIAL_ITEMS),
              nullptr);
}

TEST_F(AgainCollectCfgTest, FoundRuleCarriesItsTargets) {
    dir_.Write(kRuleFile, kRules);
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    IAgainColItem* const rule = cfg.FindItem(kPage, u"垂直运输", EATT_PARTIAL_ITEMS);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetTargetModule(), EATT_OTHER_ITEMS);
    EXPECT_EQ(rule->GetTargetUnit(), u"天");
    EXPECT_EQ(rule->GetTargetPrice(), u"按工期");
    EXPECT_EQ(rule->GetAdjustment(), -2.0);
    // Asking again gives the same pointer, so a client may compare rules by address.
    EXPECT_EQ(cfg.FindItem(kPage, u"垂直运输", EATT_PARTIAL_ITEMS), rule);
}

TEST_F(AgainCollectCfgTest, LoadsTheLaborFileWithTheRules) {
    dir_.Write(kRuleFile, kRules);
    const auto labor = dir_.Write(kLaborFile, kLabor);
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    std::filesystem::remove(labor);  // already read by Load
    loom::access::CXmlElement* const root = cfg.GetLaborRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetElementName(), u"人工二次汇总配置");
    EXPECT_EQ(root->GetChildElementCount(), 2);
    EXPECT_EQ(cfg.GetLaborRoot(), root);
}

TEST_F(AgainCollectCfgTest, FindsTheLaborFileWithoutTheRuleFile) {
    dir_.Write(kLaborFile, kLabor);
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    // Without a rule file Load still returns normally and leaves an object that answers null, and
    // the labour file is found regardless.
    EXPECT_EQ(cfg.FindItem(kPage, u"脚手架", EATT_PARTIAL_ITEMS), nullptr);
    loom::access::CXmlElement* const root = cfg.GetLaborRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetElementName(), u"人工二次汇总配置");
}

TEST_F(AgainCollectCfgTest, TriesAMissingLaborFileAgainAtEachCall) {
    dir_.Write(kRuleFile, kRules);
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    // Two misses in a row, then a malformed file: no failure is remembered as final, so the good
    // file written afterwards is picked up without another Load.
    EXPECT_EQ(cfg.GetLaborRoot(), nullptr);
    EXPECT_EQ(cfg.GetLaborRoot(), nullptr);
    dir_.Write(kLaborFile, "<人工二次汇总配置>");  // not well-formed yet
    EXPECT_EQ(cfg.GetLaborRoot(), nullptr);
    dir_.Write(kLaborFile, kLabor);
    loom::access::CXmlElement* const root = cfg.GetLaborRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetChildElementCount(), 2);
    // Once loaded, the root stays, even when the file changes.
    dir_.Write(kLaborFile, "<其他/>");
    EXPECT_EQ(cfg.GetLaborRoot(), root);
    EXPECT_EQ(root->GetElementName(), u"人工二次汇总配置");
}

TEST_F(AgainCollectCfgTest, ReadsBothFilesFromTheFolderThePathTableGives) {
    dir_.Write(kRuleFile, kRules);  // the default folder, no longer used
    dir_.Write("其他/汇总规则/资源二次汇总配置.xml",
               R"(<r><t 模板类型="清单计价"><规则 源页面结构="分部分项工程量清单" )"
               R"(源计算模块="分部分项" 变量="脚手架" 目标名称="覆盖的规则"/></t></r>)");
    dir_.Write("其他/汇总规则/人工二次汇总配置.xml", "<覆盖的人工/>");
    // Backslashes separate folders as well; the folder text ends with one.
    host_.SetPath(u"二次汇总规则配置", dir_.path().string() + "\\其他\\汇总规则\\");
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    // The default folder's rule would answer 脚手架工程 for this text, so the name tells which of the
    // two files was read.
    EXPECT_EQ(TargetNameOf(cfg, kPage, u"脚手架"), u"覆盖的规则");
    ASSERT_NE(cfg.GetLaborRoot(), nullptr);
    EXPECT_EQ(cfg.GetLaborRoot()->GetElementName(), u"覆盖的人工");
}

// Runs in `folder` and returns to the previous working folder afterwards.
class WorkingFolder {
public:
    // The previous folder is saved before the change, since the destructor needs it. The working
    // folder belongs to the whole process, so other threads see the change too.
    explicit WorkingFolder(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

TEST_F(AgainCollectCfgTest, EmptyFolderTextReadsFromTheWorkingFolder) {
    dir_.Write("资源二次汇总配置.xml", kRules);
    dir_.Write("人工二次汇总配置.xml", kLabor);
    // An empty text differs from no setting: the default folder is not used, and the bare file
    // names resolve against the working folder.
    host_.SetPath(u"二次汇总规则配置", "");
    // As a local it is destroyed before the fixture's members, so the process has left the
    // temporary folder by the time dir_ goes away.
    const WorkingFolder inside(dir_.path());
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    EXPECT_EQ(TargetNameOf(cfg, kPage, u"脚手架"), u"脚手架工程");
    EXPECT_NE(cfg.GetLaborRoot(), nullptr);
}

TEST_F(AgainCollectCfgTest, ReadsAGb2312LaborFile) {
    constexpr const char* kFeed = "gb2312-feeds/cnblog.org.xml";
    const std::optional<std::filesystem::path> path = kasys::test::SharedTestData(kFeed);
    if (!path)
        GTEST_SKIP() << kasys::test::MissingSharedTestData(kFeed);
    // Binary mode keeps the bytes as they are, so the parser has to decode them by the encoding
    // the file declares.
    std::ifstream feed(*path, std::ios::binary);
    ASSERT_TRUE(feed) << path->string();
    dir_.Write(kLaborFile, std::string(std::istreambuf_iterator<char>(feed), {}));
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    loom::access::CXmlElement* const root = cfg.GetLaborRoot();
    ASSERT_NE(root, nullptr);
    // The root's name is not checked on loading: an rss document is accepted as a labour file just
    // as well.
    EXPECT_EQ(root->GetElementName(), u"rss");
}

// `utf8` in GB2312, for files that declare that encoding.
std::string ToGb2312(const std::string& utf8) {
    // EXPECT, not ASSERT, because a fatal assertion can only be used in a function returning void;
    // a failed conversion is reported and an empty string goes on.
    const std::optional<std::string> encoded = kasys::test::Transcoded(utf8, "UTF-8", "GB2312");
    EXPECT_TRUE(encoded);
    return encoded.value_or(std::string());
}

TEST_F(AgainCollectCfgTest, ReadsAGb2312RuleFile) {
    std::string rules = kRules;
    // The first "utf-8" in kRules is the one in its XML declaration, and 5 is its length;
    // declaration and bytes then agree on GB2312.
    rules.replace(rules.find("utf-8"), 5, "GB2312");
    dir_.Write(kRuleFile, ToGb2312(rules));
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    EXPECT_EQ(TargetNameOf(cfg, kPage, u"脚手架"), u"脚手架工程");
}

struct BadFile {
    const char* name;
    // A std::string and not a C string, since one case holds NUL bytes.
    std::string bytes;
};

class AgainCollectCfgBadFileTest : public AgainCollectCfgTest,
                                   public testing::WithParamInterface<BadFile> {};

TEST_P(AgainCollectCfgBadFileTest, RuleFileGivesNoRules) {
    dir_.Write(kRuleFile, GetParam().bytes);
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    EXPECT_EQ(cfg.FindItem(kPage, u"脚手架", EATT_PARTIAL_ITEMS), nullptr);
    // Even the least specific query, an empty text with EATT_UNKNOWN, must find no rule left over
    // from a partly read file.
    EXPECT_EQ(cfg.FindItem(kPage, u"", EATT_UNKNOWN), nullptr);
}

TEST_P(AgainCollectCfgBadFileTest, LaborFileGivesNoRoot) {
    dir_.Write(kRuleFile, kRules);
    dir_.Write(kLaborFile, GetParam().bytes);
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    // The two files fail independently: a damaged labour file leaves the rules usable.
    EXPECT_NE(cfg.FindItem(kPage, u"脚手架", EATT_PARTIAL_ITEMS), nullptr);
    EXPECT_EQ(cfg.GetLaborRoot(), nullptr);
    EXPECT_EQ(cfg.GetLaborRoot(), nullptr);
}

std::string Gb2312DeclaredAsUtf8() {
    std::string rules = kRules;
    // The GB2312 bytes of the Chinese text are not valid UTF-8, so the parser cannot decode them
    // as declared.
    return ToGb2312(rules);  // still says encoding="utf-8"
}

// Eight cases, each run by both TEST_P bodies, make 16 tests. The truncated case ends long before
// the closing root tag. The last case passes its length, 9, because the literal contains NULs: a
// two-byte mark, three full UTF-16 units and one lone byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, AgainCollectCfgBadFileTest,
    testing::Values(BadFile{"empty", ""}, BadFile{"blank", "  \r\n"},
                    BadFile{"not xml", "脚手架=措施项目"},
                    BadFile{"unclosed", "<资源二次汇总配置><模板 模板类型=\"清单计价\">"},
                    BadFile{"truncated", std::string(kRules).substr(0, 300)},
                    BadFile{"gb2312 declared as utf-8", Gb2312DeclaredAsUtf8()},
                    BadFile{"unknown encoding",
                            "<?xml version=\"1.0\" encoding=\"EBCDIC-CP-US\"?><a/>"},
                    BadFile{"utf-16 mark with odd length", std::string("\xFF\xFE<\0a\0/\0>", 9)}),
    [](const testing::TestParamInfo<BadFile>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "not
        // xml" becomes "not_xml". Case names must stay distinct after this replacement.
        std::string name = info.param.name;
        for (char& c : name) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char may hold.
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

TEST_F(AgainCollectCfgTest, ServiceHandsOutOneLoadedObject) {
    dir_.Write(kRuleFile, kRules);
    dir_.Write(kLaborFile, kLabor);
    // No Load call here: the service must hand out the object already loaded. The files were
    // written after host_ was built, so they cannot have been read at that point.
    IAgainCollectCfg* const cfg = host_.Service().GetAgainCollectCfg();
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(host_.Service().GetAgainCollectCfg(), cfg);
    IAgainColItem* const rule = cfg->FindItem(kPage, u"脚手架", EATT_PARTIAL_ITEMS);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetTargetName(), u"脚手架工程");
    EXPECT_NE(cfg->GetLaborRoot(), nullptr);
}

// Uses plain TEST, so no HostFixture exists: Load has to return without throwing, and both queries
// give null.
TEST(AgainCollectCfgWithoutHostTest, LoadsNothing) {
    CAgainCollectCfg cfg(kasys::test::HostedContext());
    cfg.Load();
    EXPECT_EQ(cfg.FindItem(kPage, u"脚手架", EATT_PARTIAL_ITEMS), nullptr);
    EXPECT_EQ(cfg.GetLaborRoot(), nullptr);
}

}  // namespace
