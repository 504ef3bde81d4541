/*
 * Checks how a format and up to two arguments become one log record, which records a logger's
 * level lets through, and what the memory, file and stderr sinks do with them. A message starts at
 * a logger from LoggerFactory::getLogger, passes the level check and the substitution in log, and
 * ends in the sink that the factory holds at that moment. Loggers and the sink are shared between
 * tests, so a test that raises a level or installs a sink by hand sets it back before it ends.
 */
#include <gtest/gtest.h>
#include <meridol/LogSinks.h>
#include <meridol/Logger.h>
#include <meridol/LoggerFactory.h>
#include <meridol/MeridolException.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "LogCapture.h"
#include "tests/support/TempDir.h"

using meridol::framework::FileLogSink;
using meridol::framework::Logger;
using meridol::framework::LoggerFactory;
using meridol::framework::LogRecord;
using meridol::framework::MeridolException;
using meridol::framework::StderrLogSink;
using meridol_test::LogCapture;

namespace {

// Arguments that a row does not use are null. The count, not a null pointer, selects the overload,
// so a null argument can be a case of its own.
struct SubstitutionCase {
    const char* title;
    const char16_t* format;
    int argumentCount;  // 0: plain log, 1 or 2: the overloads with arguments
    const char16_t* arg1;
    const char16_t* arg2;
    const char16_t* expected;
};

// Placeholders are replaced in one pass over the format: "%1|%2" with "%2" and "z" gives "%2|z",
// where replacing %1 first and %2 afterwards would give "z|z". "%%" is no escape either: in "%%1"
// the first sign stays and "%1" is replaced, giving "%x".
const SubstitutionCase kSubstitutions[] = {
    {"one argument", u"[ObjectCreator#addFactory] Called, key: '%1'", 1, u"quota.key", nullptr,
     u"[ObjectCreator#addFactory] Called, key: 'quota.key'"},
    {"two arguments", u"path='%1', key='%2'", 2, u"", u"k", u"path='', key='k'"},
    {"arguments out of order", u"%2 before %1", 2, u"a", u"b", u"b before a"},
    {"repeated placeholder", u"%1-%1-%2-%2", 2, u"x", u"y", u"x-x-y-y"},
    {"second placeholder without argument", u"%1 and %2", 1, u"x", nullptr, u"x and %2"},
    {"null first argument", u"<%1|%2>", 2, nullptr, u"y", u"<|y>"},
    {"null second argument", u"<%1|%2>", 2, u"x", nullptr, u"<x|>"},
    {"null single argument", u"<%1>", 1, nullptr, nullptr, u"<>"},
    {"inserted text is not searched again", u"%1|%2", 2, u"%2", u"z", u"%2|z"},
    {"other percent signs stay", u"100% %3 %%1 %", 1, u"x", nullptr, u"100% %3 %x %"},
    {"plain message keeps its placeholders", u"rate %1 of %2", 0, nullptr, nullptr,
     u"rate %1 of %2"},
    {"Chinese text", u"材料: %1", 1, u"钢筋", nullptr, u"材料: 钢筋"},
    {"null format", nullptr, 2, u"x", u"y", u""},
};

// A row with one argument must not go through the two-argument overload with a null: that would
// turn "%2" into empty text, whereas the one-argument overload leaves it standing.
void LogCase(Logger& logger, const SubstitutionCase& c) {
    if (c.argumentCount == 0)
        logger.log(3, c.format);
    else if (c.argumentCount == 1)
        logger.log(3, c.format, c.arg1);
    else
        logger.log(3, c.format, c.arg1, c.arg2);
}

TEST(LoggerTest, SubstitutesPlaceholders) {
    LogCapture capture;
    Logger& logger = LoggerFactory::getLogger(u"SubstitutionTest");
    for (const SubstitutionCase& c : kSubstitutions) {
        SCOPED_TRACE(c.title);
        // Without this the record at index 0 would still be that of the first row.
        capture.sink().clear();
        LogCase(logger, c);
        // Must be an ASSERT, since the next check reads element 0. The row with a null format also
        // has to give a record, with empty text.
        ASSERT_EQ(capture.sink().records().size(), 1u);
        EXPECT_EQ(capture.sink().records()[0],
                  (LogRecord{u"SubstitutionTest", 3, CString(c.expected)}));
    }
}

TEST(LoggerTest, SameNameGivesTheSameLogger) {
    Logger& first = LoggerFactory::getLogger(u"ObjectCreation");
    // The temporary string puts the same text at another address, so the lookup has to compare
    // characters rather than pointers.
    Logger& again = LoggerFactory::getLogger(std::u16string(u"ObjectCreation").c_str());
    // Names are case-sensitive: this is a separate logger with its own name.
    Logger& other = LoggerFactory::getLogger(u"objectcreation");
    EXPECT_EQ(&first, &again);
    EXPECT_NE(&first, &other);
    EXPECT_EQ(first.getName(), u"ObjectCreation");
    EXPECT_EQ(other.getName(), u"objectcreation");
}

TEST(LoggerTest, LevelFiltersLowerMessages) {
    LogCapture capture;
    Logger& logger = LoggerFactory::getLogger(u"LevelTest");
    // Holds only while nothing else changes the level of this logger, hence a name of its own and
    // the return to 0 below.
    EXPECT_EQ(logger.getLevel(), 0);
    EXPECT_TRUE(logger.isEnabled(1));
    // The threshold is inclusive: at level 3 a message of level 3 passes and one of level 1 is
    // dropped.
    logger.setLevel(3);
    EXPECT_FALSE(logger.isEnabled(1));
    EXPECT_TRUE(logger.isEnabled(3));
    logger.log(1, u"look-up step");
    logger.log(3, u"loaded");
    logger.log(4, u"failed %1", u"quota");
    // The logger outlives the test, so a raised level would still apply to later users of the
    // name.
    logger.setLevel(0);
    EXPECT_EQ(capture.Messages(u"LevelTest"),
              (std::vector<std::u16string>{u"loaded", u"failed quota"}));
}

TEST(LoggerTest, WithoutSinkMessagesAreDropped) {
    LoggerFactory::setSink(nullptr);
    LoggerFactory::getLogger(u"DropTest").log(3, u"lost");
    // Created after the first message, so the check also shows that a message logged without a
    // sink is not kept and delivered to the next one.
    LogCapture capture;
    LoggerFactory::getLogger(u"DropTest").log(3, u"kept");
    EXPECT_EQ(capture.Messages(u"DropTest"), std::vector<std::u16string>{u"kept"});
}

TEST(LoggerTest, MemorySinkKeepsRecordsUntilCleared) {
    LogCapture capture;
    LoggerFactory::getLogger(u"Test").log(3, u"[KaSystemConfig_dll#DllMain] Left.");
    LoggerFactory::getLogger(u"ObjectCreation").log(1, u"key: %1", u"k");
    // Two loggers feed one sink, which keeps their records in the order of the calls.
    EXPECT_EQ(capture.sink().records(),
              (std::vector<LogRecord>{{u"Test", 3, u"[KaSystemConfig_dll#DllMain] Left."},
                                      {u"ObjectCreation", 1, u"key: k"}}));
    capture.sink().clear();
    EXPECT_TRUE(capture.sink().records().empty());
}

// Binary mode keeps line ends as they were written, so the comparison is byte for byte. A file
// that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(LogSinkTest, FileSinkAppendsTabSeparatedLines) {
    const kasys::test::TempDir dir;
    // The line already present would be lost if the sink truncated the file on opening.
    const std::filesystem::path file = dir.Write("logs/run.log", "earlier line\n");
    {
        auto sink = std::make_shared<FileLogSink>(CString::FromUtf8(file.string()));
        LoggerFactory::setSink(sink);
        LoggerFactory::getLogger(u"Test").log(3, u"单位 %1", u"立方米");
        // A tab inside the message is written unescaped, so this line splits into four fields;
        // only the first two tabs are separators.
        LoggerFactory::getLogger(u"ObjectCreation").log(1, u"two\twords");
        // The factory lets go of the sink here and the end of the block drops the local reference,
        // so both are gone before the file is read.
        LoggerFactory::setSink(nullptr);
    }
    EXPECT_EQ(ReadFile(file),
              "earlier line\nTest\t3\t单位 立方米\nObjectCreation\t1\ttwo\twords\n");
}

TEST(LogSinkTest, FileSinkNamesTheFileItCannotOpen) {
    const kasys::test::TempDir dir;
    // The parent folder does not exist, and the sink is expected to throw rather than create it.
    const std::string path = (dir.path() / "missing-folder" / "run.log").string();
    try {
        FileLogSink sink(CString::FromUtf8(path));
        // Reached only if the constructor did not throw; FAIL then ends the test.
        FAIL() << "opened " << path;
    } catch (const MeridolException& error) {
        EXPECT_NE(std::string(error.what()).find(path + ": cannot open"), std::string::npos)
            << error.what();
    }
}

TEST(LogSinkTest, StderrSinkWritesTabSeparatedLines) {
    LoggerFactory::setSink(std::make_shared<StderrLogSink>());
    ::testing::internal::CaptureStderr();
    LoggerFactory::getLogger(u"Test").log(3, u"[%1#start] Called", u"材机分类");
    // Read while the sink is still installed, so the sink must write the line at once and not hold
    // it until it is destroyed.
    const std::string written = ::testing::internal::GetCapturedStderr();
    LoggerFactory::setSink(nullptr);
    EXPECT_EQ(written, "Test\t3\t[材机分类#start] Called\n");
}

}  // namespace
