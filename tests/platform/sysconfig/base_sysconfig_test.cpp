/*
 * Checks where configuration paths lie by default and how SetPath or an override file replaces
 * them. The service is built with a root folder and hands out one path table, which answers
 * lookups by key. LoadOverrides reads key=path lines into that table, either all of them or, after
 * an error, none, and reports the file and mostly the line at fault. The table also remembers
 * which line set a path.
 */
#include <gtest/gtest.h>
#include <meridol/IService.h>
#include <sysconfig/BaseSysConfigService.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// underRoot is what follows the root and its separator. Its own ending counts: some values end in
// a slash and others do not, and the lookup must return them unchanged.
struct DefaultCase {
    const char16_t* key;
    const char16_t* underRoot;
};

const DefaultCase kDefaults[] = {
    {u"基本配置", u"基本配置/"},
    {u"界面配置", u"界面配置"},
    {u"默认资源库配置", u"基本配置/默认资源库配置.xml"},
    {u"排序配置", u"基本配置/排序配置.xml"},
    {u"资源检索顺序配置", u"基本配置/资源检索顺序配置.xml"},
    {u"材机分类配置", u"材机分类/"},
    {u"二次汇总规则配置", u"二次汇总/"},
};

TEST(BaseSysConfigTest, DefaultsLieUnderTheRootWithOrWithoutTrailingSeparator) {
    for (const char16_t* root : {u"/data/造价/config", u"/data/造价/config/"}) {
        CBaseSysConfigService service(root);
        ISysPathConfig* paths = service.GetPathConfig();
        ASSERT_NE(paths, nullptr);
        // The root is returned as it was given; only the joined paths make up for a missing
        // separator.
        EXPECT_EQ(paths->GetRoot(), root);
        for (const DefaultCase& c : kDefaults) {
            SCOPED_TRACE(CString(c.key).ToUtf8() + " under " + CString(root).ToUtf8());
            EXPECT_EQ(paths->GetPath(c.key), CString(u"/data/造价/config/") + c.underRoot);
        }
    }
}

// A backslash counts as a separator too, so no slash is added after it. The part below the root
// keeps its forward slash, which gives a mixed path.
TEST(BaseSysConfigTest, BackslashRootIsNotGivenASecondSeparator) {
    CBaseSysConfigService service(u"D:\\造价\\配置\\");
    EXPECT_EQ(service.GetPathConfig()->GetPath(u"材机分类配置"), u"D:\\造价\\配置\\材机分类/");
}

TEST(BaseSysConfigTest, UnknownKeysGiveTheEmptyText) {
    CBaseSysConfigService service(u"/cfg");
    ISysPathConfig* paths = service.GetPathConfig();
    // The second key is a known one with a trailing blank: lookups do not trim. A null key is
    // allowed and also gives the empty text.
    for (const char16_t* key :
         {u"单位配置", u"基本配置 ", u"", static_cast<const char16_t*>(nullptr)})
        EXPECT_EQ(paths->GetPath(key), u"");
}

TEST(BaseSysConfigTest, IsPublishedAsTheBaseConfigurationService) {
    CBaseSysConfigService service(u"/cfg");
    EXPECT_EQ(service.GetServiceName(), u"service_sysconfigservice");
    EXPECT_EQ(CString(CBaseSysConfigService::kServiceName), u"service_sysconfigservice");
    // Starts from the base interface, which is what a registry lookup returns, and needs the
    // run-time cast to get to the configuration interface.
    meridol::framework::IService* asService = &service;
    EXPECT_EQ(dynamic_cast<ISysConfigService*>(asService), &service);
    // The same table comes back each time, so a change made through one pointer is seen through
    // the others.
    EXPECT_EQ(service.GetPathConfig(), service.GetPathConfig());
}

TEST(BaseSysConfigTest, SetPathOverridesOneKeyAsWritten) {
    CBaseSysConfigService service(u"/cfg");
    ISysPathConfig* paths = service.GetPathConfig();
    // No separator is added to a path set this way, not even for a key whose default ends in one.
    paths->SetPath(u"基本配置", u"/srv/基本");
    paths->SetPath(u"材机分类配置", u"/srv/材机\\");
    paths->SetPath(u"界面配置", u"/srv/界面");
    // An empty path is a value like any other: it replaces the default and does not bring it back.
    paths->SetPath(u"资源检索顺序配置", u"");
    // A key outside kDefaults is stored and can be read back.
    paths->SetPath(u"项目模板配置", u"/srv/模板/");
    // A null key is ignored; the lookup of the empty key below shows that it was not stored under
    // that name instead.
    paths->SetPath(nullptr, u"/ignored");
    // A null path is stored as the empty text, which again hides the default.
    paths->SetPath(u"排序配置", nullptr);

    EXPECT_EQ(paths->GetPath(u"基本配置"), u"/srv/基本");
    EXPECT_EQ(paths->GetPath(u"材机分类配置"), u"/srv/材机\\");
    EXPECT_EQ(paths->GetPath(u"界面配置"), u"/srv/界面");
    EXPECT_EQ(paths->GetPath(u"资源检索顺序配置"), u"");
    EXPECT_EQ(paths->GetPath(u"项目模板配置"), u"/srv/模板/");
    EXPECT_EQ(paths->GetPath(u"排序配置"), u"");
    EXPECT_EQ(paths->GetPath(u""), u"");
    EXPECT_EQ(paths->GetPath(u"二次汇总规则配置"), u"/cfg/二次汇总/");
}

class OverrideFileTest : public ::testing::Test {
protected:
    CString Write(const std::string& relative, const std::string& content) const {
        return CString::FromUtf8(dir.Write(relative, content).string());
    }
    CString Folder() const { return CString::FromUtf8(dir.path().string()); }

    kasys::test::TempDir dir;
    CBaseSysConfigService service{u"/cfg"};
    // Initialised from service and therefore declared after it.
    ISysPathConfig* paths = service.GetPathConfig();
};

TEST_F(OverrideFileTest, AppliesKeyPathLines) {
    // A byte order mark, blank lines and comments, even indented ones, are skipped, and blanks
    // around key and path are trimmed. The first '=' splits the line, so "/srv/ka/排序=旧.xml" keeps
    // its own. A relative path is joined to the folder of the override file, with ".." left in
    // place, while an empty one stays empty. The last line counts although no line break ends it.
    const CString file = Write("overrides/paths.txt",
                               "\xEF\xBB\xBF# 本机配置\r\n"
                               "\r\n"
                               "  基本配置 =  /srv/ka/基本配置/  \r\n"
                               "排序配置=/srv/ka/排序=旧.xml\n"
                               "   # indented comment\n"
                               "材机分类配置=材机/\n"
                               "资源检索顺序配置=\n"
                               "界面配置=../界面配置");
    CString error = u"untouched";
    ASSERT_TRUE(service.LoadOverrides(file, error)) << error.ToUtf8();
    // On success the error text is left alone, so only the return value tells whether loading
    // worked.
    EXPECT_EQ(error, u"untouched");
    EXPECT_EQ(paths->GetPath(u"基本配置"), u"/srv/ka/基本配置/");
    EXPECT_EQ(paths->GetPath(u"排序配置"), u"/srv/ka/排序=旧.xml");
    EXPECT_EQ(paths->GetPath(u"材机分类配置"), Folder() + u"/overrides/材机/");
    EXPECT_EQ(paths->GetPath(u"资源检索顺序配置"), u"");
    EXPECT_EQ(paths->GetPath(u"界面配置"), Folder() + u"/overrides/../界面配置");
    EXPECT_EQ(paths->GetPath(u"二次汇总规则配置"), u"/cfg/二次汇总/");
}

struct MalformedCase {
    const char* title;
    const char* content;
    const char* expected;  // part of the message after the file name
};

const MalformedCase kMalformed[] = {
    {"line without '='", "基本配置=/srv/a/\n\n排序配置 /srv/b.xml\n",
     ": line 3: expected key=path"},
    {"empty key", "# keys\n = /srv/a/\n", ": line 2: empty key"},
    {"unknown key", "基本配置=/srv/a/\n基本配制=/srv/b/\n",
     ": line 2: unknown key \"基本配制\" (the keys: "},
    {"control characters", "基本配置\x1b]0;x\x07\n",
     ": line 1: expected key=path, found \"基本配置\\x1B]0;x\\x07\""},
};

TEST_F(OverrideFileTest, MalformedFilesChangeNothingAndNameFileAndLine) {
    for (const MalformedCase& c : kMalformed) {
        SCOPED_TRACE(c.title);
        const CString file = Write("bad.txt", c.content);
        CString error;
        EXPECT_FALSE(service.LoadOverrides(file, error));
        // rfind with position 0 matches only at the start, so this is a prefix test; what follows,
        // such as the list of keys, is left open.
        EXPECT_EQ(error.ToUtf8().rfind(file.ToUtf8() + c.expected, 0), 0u) << error.ToUtf8();
        // Two of the rows set this key correctly before the faulty line. Finding the default here
        // shows that nothing is applied until the whole file has been read without error.
        EXPECT_EQ(paths->GetPath(u"基本配置"), u"/cfg/基本配置/");
    }
}

TEST_F(OverrideFileTest, RemembersTheLineThatSetAPath) {
    const CString file = Write("paths.txt", "# 本机\n\n材机分类配置=/srv/材机/\n");
    CString error;
    ASSERT_TRUE(service.LoadOverrides(file, error)) << error.ToUtf8();
    const CBaseSysPathConfig::Origin set = service.GetPathConfig()->OriginOf(u"材机分类配置");
    EXPECT_EQ(set.file, file);
    EXPECT_EQ(set.line, 3);
    const CBaseSysPathConfig::Origin byDefault = service.GetPathConfig()->OriginOf(u"基本配置");
    EXPECT_EQ(byDefault.file, u"");
    EXPECT_EQ(byDefault.line, 0);
    // Setting the path from the program clears its origin, since the value no longer comes from
    // that line.
    paths->SetPath(u"材机分类配置", u"/srv/别处/");
    EXPECT_EQ(service.GetPathConfig()->OriginOf(u"材机分类配置").line, 0);
}

// On some systems a folder can be opened like a file and fails only on reading, so this case has a
// message of its own.
TEST_F(OverrideFileTest, AFolderIsNoOverrideFile) {
    CString error;
    EXPECT_FALSE(service.LoadOverrides(Folder(), error));
    EXPECT_EQ(error.ToUtf8(), Folder().ToUtf8() + ": cannot read: it is a folder");
}

TEST_F(OverrideFileTest, MissingFileIsAnError) {
    const CString file = Folder() + u"/absent.txt";
    CString error;
    EXPECT_FALSE(service.LoadOverrides(file, error));
    // Only the beginning is compared; the message may go on after "cannot open".
    EXPECT_EQ(error.ToUtf8().rfind(file.ToUtf8() + ": cannot open", 0), 0u) << error.ToUtf8();
}

}  // namespace
