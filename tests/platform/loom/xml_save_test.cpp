// Writing documents: what is written, round trips, and saves that cannot
// replace their target.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LoomTestFiles.h"
#include "SaveTestFiles.h"
#include "loom/access/XmlDocument.h"

namespace {

using kasys::test::AddItem;
using kasys::test::FolderEntries;
using kasys::test::ReadBytes;
using kasys::test::ScratchFolder;
using kasys::test::Wide;
using loom::access::CXmlDocument;
using loom::access::CXmlElement;
using loom::access::CXmlElements;
using loom::access::CXmlSaveFailure;
using loom::access::CXmlSaveResult;
using loom::access::DOC_FORMAT_AUTO;

// The save result after a failure to write `path`: the file and the cause.
void ExpectFileFailure(const CXmlDocument& document, const std::filesystem::path& path,
                       const std::string& cause) {
    // Shared by the failure tests. The path must be exactly the one that was given, while the
    // cause need only occur somewhere in the description.
    const CXmlSaveResult& result = document.GetSaveResult();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, CXmlSaveFailure::kFile);
    EXPECT_EQ(result.path, Wide(path));
    EXPECT_NE(result.description.ToUtf8().find(cause), std::string::npos)
        << result.description.ToUtf8();
}

TEST(Save, WritesUtf8WithADeclarationAndReadsBack) {
    ScratchFolder folder;
    const auto path = folder.path() / "记忆路径配置.xml";
    CXmlDocument written;
    AddItem(written, u"定额库", u"D:\\定额\\2024");
    // An empty value must still be written as an attribute. The count of 2 at the end of the test
    // would drop to 1 if it were left out.
    AddItem(written, u"清单库", u"");
    ASSERT_EQ(written.SaveFile(Wide(path), DOC_FORMAT_AUTO), 1);

    const std::string bytes = ReadBytes(path);
    // Searching backwards from position 0 can match only at the very start, so this means "begins
    // with" and also rules out a byte order mark before the declaration.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_NE(bytes.find("定额库"), std::string::npos);  // UTF-8 as it is, not as references

    CXmlDocument read;
    ASSERT_EQ(read.LoadFile(Wide(path), DOC_FORMAT_AUTO), 1);
    CXmlElement* root = read.GetElementRoot();
    EXPECT_EQ(root->GetElementName(), u"root");
    CXmlElements* items = root->GetChildElements(1);
    // Stops the test if an item is missing, since the lines below read both by index.
    ASSERT_EQ(items->GetCount(), 2u);
    EXPECT_EQ(items->GetAt(0)->GetElementName(), u"Item");
    EXPECT_EQ(items->GetAt(0)->GetAttrValue(u"Value", u""), u"D:\\定额\\2024");
    EXPECT_EQ(items->GetAt(1)->GetAttrValue(u"Name", u""), u"清单库");
    EXPECT_EQ(items->GetAt(1)->GetAttrCount(), 2);
}

TEST(Save, AttributeValuesWithAnyCharactersRoundTrip) {
    // Each value breaks a naive writer in its own way. Both kinds of quotes leave no delimiter
    // that needs no escaping, "&amp;" as literal text must not come back as "&", and a raw "\r\n"
    // would be read back with the return lost. U+20000 is two units in UTF-16 but four bytes in
    // UTF-8.
    const std::vector<std::u16string> values = {
        u"\"双引号\" and 'single'",
        u"<标签> & &amp; ]]>",
        u"第一行\n第二行\r\n第三行",
        u"\t前后空白 ",
        u"  ",
        u"\U00020000扩展B",
        u"=;,/\\",
    };
    ScratchFolder folder;
    const auto path = folder.path() / "值.xml";
    CXmlDocument written;
    for (const auto& value : values)
        AddItem(written, u"键", value.c_str());
    ASSERT_EQ(written.SaveFile(Wide(path), DOC_FORMAT_AUTO), 1);

    CXmlDocument read;
    ASSERT_EQ(read.LoadFile(Wide(path), DOC_FORMAT_AUTO), 1);
    CXmlElements* items = read.GetElementRoot()->GetChildElements(1);
    ASSERT_EQ(items->GetCount(), values.size());
    for (unsigned i = 0; i < values.size(); ++i) {
        EXPECT_EQ(items->GetAt(i)->GetAttrValue(u"Value", u""), CString(values[i])) << i;
    }
}

// The name in the file's declaration must change along with its bytes. UTF-8 text still declared
// as GBK would be decoded wrongly at the next load.
TEST(Save, RewritesALoadedTranscodedDocumentAsUtf8) {
    ScratchFolder folder;
    // <配置 名称="钢筋"/> in GBK.
    const auto path = folder.Write("转换.xml",
                                   "<?xml version=\"1.0\" encoding=\"GBK\"?><\xC5\xE4\xD6\xC3 "
                                   "\xC3\xFB\xB3\xC6=\"\xB8\xD6\xBD\xEE\"/>");
    CXmlDocument document;
    ASSERT_EQ(document.LoadFile(Wide(path), DOC_FORMAT_AUTO), 1);
    ASSERT_EQ(document.SaveFile(Wide(path), DOC_FORMAT_AUTO), 1);
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.find("GBK"), std::string::npos);
    EXPECT_NE(bytes.find("<配置 名称=\"钢筋\""), std::string::npos);
}

// Replacing through a temporary file creates a new file, which would have default permissions
// unless the old ones were carried over. That is why the mode is checked as well as the content.
TEST(Save, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
    ScratchFolder folder;
    const auto path = folder.Write("配置.xml", "<旧/>");
    ::chmod(path.c_str(), 0640);
    CXmlDocument document;
    AddItem(document, u"新", u"值");
    ASSERT_EQ(document.SaveFile(Wide(path), DOC_FORMAT_AUTO), 1);
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"配置.xml"});
    EXPECT_EQ(ReadBytes(path).find("<旧"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the bits for the kind of file and leaves the nine permission bits.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// As an editor keeps them; only the superuser may give a file to anyone.
TEST(Save, KeepsTheOwnerAndGroupOfAReplacedFile) {
    // Skipped and not failed, since an ordinary user's chown to these ids would be refused before
    // the save was even tried.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a file another owner";
    ScratchFolder folder;
    const auto path = folder.Write("配置.xml", "<旧/>");
    // Neither id is that of the superuser running the test, so a new file with default ownership
    // cannot pass by chance. The mode is set after the owner because chown may clear the
    // set-group-ID bit.
    ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    ::chmod(path.c_str(), 02640);
    CXmlDocument document;
    AddItem(document, u"新", u"值");
    ASSERT_EQ(document.SaveFile(Wide(path), DOC_FORMAT_AUTO), 1);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 8765u);
    // The wider mask takes in the set-group-ID bit, 02000, which 0777 would hide.
    EXPECT_EQ(status.st_mode & 07777, 02640u);
}

TEST(Save, AcceptsBackslashesAndDoubledSeparators) {
    ScratchFolder folder;
    CXmlDocument document;
    // The literal holds two backslashes. To a POSIX system these are ordinary characters of a
    // name, so unless the save turned them into separators the file would not appear inside the
    // folder, where the check below looks for it.
    const CString path = Wide(folder.path()) + u"\\\\反斜杠.xml";
    // No item was added, so this also saves a document with nothing but its root.
    ASSERT_EQ(document.SaveFile(path, DOC_FORMAT_AUTO), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "反斜杠.xml"));
}

// The save must not create the folder on the way: the scratch folder is still empty afterwards.
TEST(SaveFailure, IntoAMissingFolderWritesNothing) {
    ScratchFolder folder;
    CXmlDocument document;
    EXPECT_EQ(document.SaveFile(Wide(folder.path() / "没有" / "配置.xml"), DOC_FORMAT_AUTO), 0);
    EXPECT_TRUE(FolderEntries(folder.path()).empty());
    ExpectFileFailure(document, folder.path() / "没有" / "配置.xml", "No such file or directory");
}

TEST(SaveFailure, UnderAFileWhereAFolderShouldBeWritesNothing) {
    ScratchFolder folder;
    // A regular file stands where the path needs a folder, so the system answers "Not a directory"
    // and not that something is missing.
    const auto blocker = folder.Write("文件", "不是文件夹");
    CXmlDocument document;
    EXPECT_EQ(document.SaveFile(Wide(blocker / "配置.xml"), DOC_FORMAT_AUTO), 0);
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"文件"});
    EXPECT_EQ(ReadBytes(blocker), "不是文件夹");
    ExpectFileFailure(document, blocker / "配置.xml", "Not a directory");
}

TEST(SaveFailure, OverAFolderLeavesItAndRemovesTheTemporaryFile) {
    // rename() cannot put a file over a folder, whoever runs the test.
    ScratchFolder folder;
    const auto target = folder.path() / "配置.xml";
    std::filesystem::create_directory(target);
    // Gives the folder content, so the test can see that the folder was neither emptied nor
    // replaced.
    folder.Write("配置.xml/里面.txt", "原样");
    CXmlDocument document;
    AddItem(document, u"新", u"值");
    EXPECT_EQ(document.SaveFile(Wide(target), DOC_FORMAT_AUTO), 0);
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"配置.xml"});
    EXPECT_EQ(ReadBytes(target / "里面.txt"), "原样");
    // The cause is about what stands at the target, in the same words as for a named pipe, and not
    // an error from rename().
    ExpectFileFailure(document, target, "not a regular file");
}

// The superuser, whom the system lets write anything, is held to a folder
// without write permission too, so the test means the same for every user.
TEST(SaveFailure, InAReadOnlyFolderLeavesTheExistingFile) {
    // The file itself stays writable and only its folder is closed. A temporary file beside the
    // target needs write permission on the folder, so the save has to fail.
    ScratchFolder folder;
    const auto sub = folder.path() / "只读";
    const auto path = folder.Write("只读/配置.xml", "<原来/>");
    ::chmod(sub.c_str(), 0555);
    CXmlDocument document;
    AddItem(document, u"新", u"值");
    // EXPECT and not ASSERT, so that the chmod after it runs even if the save goes wrong. A folder
    // left at 0555 could not be emptied by an ordinary user.
    EXPECT_EQ(document.SaveFile(Wide(path), DOC_FORMAT_AUTO), 0);
    ::chmod(sub.c_str(), 0755);
    EXPECT_EQ(ReadBytes(path), "<原来/>");
    // Lists the closed folder itself, where a temporary file would have been put.
    EXPECT_EQ(FolderEntries(sub), std::vector<std::string>{"配置.xml"});
    ExpectFileFailure(document, path, "Permission denied");
}

// With 100000 nested elements, a writer that called itself once for each level would risk running
// out of stack.
TEST(Save, OfAVeryDeepDocumentDoesNotRecurse) {
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "<d>";
    for (int i = 0; i < 100000; ++i)
        text += "</d>";
    ScratchFolder folder;
    const auto path = folder.path() / "深.xml";
    {
        // The block ends the first document before the file is read again, so its destructor faces
        // the full depth too, and only one such tree is in memory at a time.
        CXmlDocument document;
        ASSERT_EQ(document.LoadBuffer(text.data(), text.size()), 1);
        ASSERT_EQ(document.SaveFile(Wide(path), DOC_FORMAT_AUTO), 1);
    }
    CXmlDocument reread;
    EXPECT_EQ(reread.LoadFile(Wide(path), DOC_FORMAT_AUTO), 1);
}

}  // namespace
