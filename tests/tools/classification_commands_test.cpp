/*
 * Runs the configuration tool with real command lines and checks its exit code, its output and its
 * error text for the classification commands. The first tests ask the sample configuration of the
 * source tree; most of the others write a small document into a temporary folder and ask about
 * that. ExpectAnswers takes a table of commands through Ask and Answer and compares the JSON as
 * exact text, so the order of the fields and the form of the numbers are tested too. A fixture
 * test has to write its document before it runs the tool on the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "loading/GbkNames.h"
#include "tests/classification/ClassificationDocuments.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <loom/access/XmdxWriter.h>

namespace kasys::test {
namespace {

namespace names = kasys::loading;
namespace fs = std::filesystem;

// The answers expected below (a count of 22, five children of the root, the price of 990201) come
// from these files, so a change to the examples must be carried into the tests.
const fs::path kSampleConfig = fs::path(KASYS_SOURCE_DIR) / "examples/config";
// Relative to the configuration folder. The tests of a missing file and of a missing folder differ
// only in whether the folder part of this path exists.
const std::string kClassificationFile = "材机分类/材机分类配置.xmdx";

// The global options go first and the command with its own arguments after them: {"find-id", "X"}
// runs as --config FOLDER --json find-id X.
ToolResult Ask(const fs::path& config, std::vector<std::string> command) {
    std::vector<std::string> args = {"--config", config.string(), "--json"};
    args.insert(args.end(), command.begin(), command.end());
    return RunTool(std::move(args));
}

// Drops all line ends at the end, so that the expected JSON can be written without one. The check
// for empty comes first because back() must not be called on an empty string.
std::string Answer(const ToolResult& result) {
    std::string out = result.out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

struct CommandCase {
    const char* label;
    std::vector<std::string> command;
    std::string json;
};

// Each command must exit with 0, also one that finds nothing: "found":false is an answer, not an
// error. EXPECT rather than ASSERT lets the later cases run after a failure, and the label tells
// which one failed.
void ExpectAnswers(const fs::path& config, const std::vector<CommandCase>& cases) {
    for (const CommandCase& c : cases) {
        const ToolResult result = Ask(config, c.command);
        EXPECT_EQ(result.exitCode, 0) << c.label << ": " << result.err;
        EXPECT_EQ(Answer(result), c.json) << c.label;
    }
}

// A category is looked up by its whole code: "0101010" is "01010103" without its last digit and
// finds nothing. A summary must match together with its unit, so 钢筋 is found with t and not with
// kg. At depth 0 the root still tells its five children by childCount, though its list is empty.
TEST(ClassificationCommandsTest, AnswerOnTheSampleConfiguration) {
    ExpectAnswers(
        kSampleConfig,
        {{"count", {"category-count"}, R"({"count":22})"},
         {"category",
          {"category", "01010103"},
          R"({"found":true,"code":"01010103","classifyId":"010102"})"},
         {"no category", {"category", "0101010"}, R"({"found":false,"code":"0101010"})"},
         {"find-id",
          {"find-id", "990201"},
          R"({"found":true,"item":{"id":"990201","name":"汽车式起重机 25t","summary":"汽车式起重机 25t","unit":"台班","price":1650,"convertUnit":"","factor":0}})"},
         {"find-id missing", {"find-id", "9999"}, R"({"found":false})"},
         {"find-summary group first",
          {"find-summary", "钢筋", "t"},
          R"({"found":true,"item":{"id":"0101","name":"钢筋","summary":"钢筋","unit":"t","price":0,"convertUnit":"","factor":0}})"},
         {"find-summary other unit", {"find-summary", "钢筋", "kg"}, R"({"found":false})"},
         {"catalog root only",
          {"catalog", "--depth", "0"},
          R"({"root":{"id":"","name":"材机分类","summary":"材机分类","unit":"","price":0,"convertUnit":"","factor":0,"children":[],"childCount":5,"childrenCut":true}})"}});
}

TEST(ClassificationCommandsTest, CatalogTextIsAnIndentedTree) {
    const ToolResult result =
        RunTool({"--config", kSampleConfig.string(), "catalog", "--depth", "1"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // rfind from position 0 can match only at the very start, so 0 means that the output begins
    // with this text.
    EXPECT_EQ(result.out.rfind("材机分类 []\n  人工 [00] 工日 (3 children not shown)\n"
                               "  黑色及有色金属 [01] t (3 children not shown)\n",
                               0),
              0u)
        << result.out;
    // The check above covers just the start of the output; this one searches all of it for a name
    // that must not be shown at depth 1.
    EXPECT_EQ(result.out.find("综合工日"), std::string::npos);
}

class ClassificationFixtureTest : public ::testing::Test {
protected:
    void WriteClassification(const std::string& bytes) {
        folder_.Write(kClassificationFile, bytes);
    }

    // Made from the iterator range and not from a C string, so zero bytes in the document are
    // kept.
    static std::string Bytes(const Element& root) {
        const std::vector<std::uint8_t> bytes = Compile(root);
        return {bytes.begin(), bytes.end()};
    }

    // A catalog whose root has a chain of `depth` items below it, all with
    // the classification ID "x" but the last, "last".
    void WriteChain(int depth) {
        // Written straight through the writer. A nested Element tree of this depth would be
        // destroyed by recursion, one level of calls for each item.
        loom::access::CXmdxWriter writer;
        writer.BeginElement("root", 1);
        // The loop opens depth + 1 items, each announcing its one child and the last none. With
        // depth 2 they are x, x, last.
        for (int i = 0; i <= depth; ++i) {
            writer.BeginElement(names::kCatalogElement, i < depth ? 1 : 0);
            writer.AddAttribute(names::kClassifyIdAttr, i < depth ? u"x" : u"last");
        }
        // Closes the depth + 1 items and the root element: for depth 2, four ends.
        for (int i = 0; i <= depth + 1; ++i)
            writer.EndElement();
        const std::vector<std::uint8_t> bytes = writer.Finish();
        WriteClassification({bytes.begin(), bytes.end()});
    }

    // Items have a unit but no name, which is why the expected answers show "unit":"m" and empty
    // names. The outermost item has to be renamed to the catalog's element by the test.
    static Element Item(const char16_t* id, std::vector<Element> children = {}) {
        return Element{
            "I", {{names::kClassifyIdAttr, id}, {names::kUnitAttr, u"m"}}, std::move(children)};
    }

    TempDir folder_;
};

TEST_F(ClassificationFixtureTest, SearchesFollowPreOrderAndSkipTheRoot) {
    // Below the root the pre-order is A, X "first", X "second", B. A search level by level would
    // meet "second" before "first", and one that included the root would answer with its empty
    // name.
    Element catalog = Item(u"X", {Item(u"A", {Item(u"X")}), Item(u"X"), Item(u"B")});
    catalog.name = names::kCatalogElement;
    // Only the name is set, yet the answers below show the same text as the summary, and
    // find-summary finds the item by it.
    catalog.children[1].attributes.emplace_back(names::kNameAttr, u"second");
    catalog.children[0].children[0].attributes.emplace_back(names::kNameAttr, u"first");
    WriteClassification(Bytes(Element{"root", {}, {catalog}}));
    ExpectAnswers(
        folder_.path(),
        {{"find-id",
          {"find-id", "X"},
          R"({"found":true,"item":{"id":"X","name":"first","summary":"first","unit":"m","price":0,"convertUnit":"","factor":0}})"},
         {"find-summary",
          {"find-summary", "second", "m"},
          R"({"found":true,"item":{"id":"X","name":"second","summary":"second","unit":"m","price":0,"convertUnit":"","factor":0}})"},
         {"no category", {"category-count"}, R"({"count":0})"}});
}

// Every item tells its number of children; one whose children lie below the
// cut is marked, so that it does not read as a leaf.
TEST_F(ClassificationFixtureTest, CatalogCutByDepthMarksTheItemsWithChildrenBelow) {
    Element catalog = Item(u"R", {Item(u"A", {Item(u"A1"), Item(u"A2")}), Item(u"B")});
    catalog.name = names::kCatalogElement;
    WriteClassification(Bytes(Element{"root", {}, {catalog}}));
    // The same for each item here, as Item sets nothing but the ID and the unit.
    const std::string fields = R"("name":"","summary":"","unit":"m","price":0,"convertUnit":"",)"
                               R"("factor":0,)";
    const std::string leafB = R"({"id":"B",)" + fields + R"("children":[],"childCount":0})";
    const std::string leafA1 = R"({"id":"A1",)" + fields + R"("children":[],"childCount":0})";
    const std::string leafA2 = R"({"id":"A2",)" + fields + R"("children":[],"childCount":0})";
    ExpectAnswers(folder_.path(),
                  {{"cut",
                    {"catalog", "--depth", "1"},
                    R"({"root":{"id":"R",)" + fields + R"("children":[{"id":"A",)" + fields +
                        R"("children":[],"childCount":2,"childrenCut":true},)" + leafB +
                        R"(],"childCount":2}})"},
                   {"whole",
                    {"catalog"},
                    R"({"root":{"id":"R",)" + fields + R"("children":[{"id":"A",)" + fields +
                        R"("children":[)" + leafA1 + "," + leafA2 + R"(],"childCount":2},)" +
                        leafB + R"(],"childCount":2}})"}});
    const ToolResult text = RunTool({"--config", folder_.path().string(), "catalog", "--depth=1"});
    // An empty name leaves the space that follows it, so R starts with one space and its children
    // with three: two of indentation and that one.
    EXPECT_EQ(text.out, " [R] m\n   [A] m (2 children not shown)\n   [B] m\n");
}

// Whole numbers print as integers in both forms; a number beyond a double
// answers as the loader reads it (JSON has no infinity: null).
TEST_F(ClassificationFixtureTest, WholeNumbersPrintAsIntegers) {
    Element catalog = Item(u"R", {Item(u"A"), Item(u"B")});
    catalog.name = names::kCatalogElement;
    catalog.children[0].attributes.emplace_back(names::kPriceAttr, u"1000000");
    catalog.children[0].attributes.emplace_back(names::kConvertFactorAttr, u"2e7");
    // The largest double is about 1.8e308, so 1e309 reads as infinity. The factor -0.5e1 is the
    // whole number -5 and must print without a fraction or an exponent.
    catalog.children[1].attributes.emplace_back(names::kPriceAttr, u"1e309");
    catalog.children[1].attributes.emplace_back(names::kConvertFactorAttr, u"-0.5e1");
    WriteClassification(Bytes(Element{"root", {}, {catalog}}));
    ExpectAnswers(
        folder_.path(),
        {{"whole",
          {"find-id", "A"},
          R"({"found":true,"item":{"id":"A","name":"","summary":"","unit":"m","price":1000000,"convertUnit":"","factor":20000000}})"},
         {"beyond a double",
          {"find-id", "B"},
          R"({"found":true,"item":{"id":"B","name":"","summary":"","unit":"m","price":null,"convertUnit":"","factor":-5}})"}});
    const ToolResult text = RunTool({"--config", folder_.path().string(), "find-id", "A"});
    // The line ends are part of the search, so that neither 1e+06 nor a longer number passes.
    EXPECT_NE(text.out.find("\n  price: 1000000\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\n  factor: 20000000\n"), std::string::npos) << text.out;
}

TEST_F(ClassificationFixtureTest, MissingFileIsCreatedAndReadsEmpty) {
    fs::create_directories(folder_.path() / "材机分类");
    // Both commands run on the same folder, so the second meets what the first left there. The
    // empty ID must not match anything in an empty catalog, its root included.
    ExpectAnswers(folder_.path(), {{"count", {"category-count"}, R"({"count":0})"},
                                   {"find-id", {"find-id", ""}, R"({"found":false})"}});
    EXPECT_TRUE(fs::is_regular_file(folder_.path() / kClassificationFile));
}

TEST_F(ClassificationFixtureTest, MissingFolderExitsWithTheClassificationError) {
    // Here even the folder is absent. Unlike a missing file this is an error, with exit code 3.
    const ToolResult result = Ask(folder_.path(), {"category-count"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.err.find("材机分类配置无法获取。"), std::string::npos) << result.err;
}

TEST_F(ClassificationFixtureTest, DamagedFileExitsWithTheReadersMessage) {
    // These five bytes end inside the header. The reader's own message has to reach the error
    // output.
    WriteClassification("XMDX\x01");
    const ToolResult result = Ask(folder_.path(), {"find-id", "01"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.err.find("header is truncated"), std::string::npos) << result.err;
}

TEST_F(ClassificationFixtureTest, CatalogOfADeepChainIsPrintedInProportionToItsSize) {
    // Two spaces a level would add up to 3000 * 3001, about 9 million bytes of indentation, while
    // the limit is 3001 * 200 = 600,200 bytes.
    constexpr int kDepth = 3000;
    WriteChain(kDepth);
    // Far less than an indentation that grows with the depth would take.
    constexpr std::size_t kMostBytesPerItem = 200;
    const std::vector<std::pair<const char*, std::vector<std::string>>> forms = {
        {"json", {"--config", folder_.path().string(), "--json", "catalog"}},
        {"text", {"--config", folder_.path().string(), "catalog"}}};
    for (const auto& [label, args] : forms) {
        const ToolResult result = RunTool(args);
        EXPECT_EQ(result.exitCode, 0) << label << ": " << result.err;
        EXPECT_NE(result.out.find("x"), std::string::npos) << label;
        EXPECT_LT(result.out.size(), (kDepth + 1) * kMostBytesPerItem) << label;
    }
}

TEST_F(ClassificationFixtureTest, CatalogTextOfAVeryDeepChainIsPrinted) {
    // One nested call for each of 100,000 levels could exhaust the stack. Finding the ID of the
    // lowest item shows that the output reaches the end of the chain.
    WriteChain(100'000);
    const ToolResult result = RunTool({"--config", folder_.path().string(), "catalog"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("[last]"), std::string::npos);
}

TEST_F(ClassificationFixtureTest, BadDepthIsAUsageError) {
    // The sample configuration is used so that the arguments alone can be at fault: a depth that
    // is no number, then find-summary without its unit. Usage errors exit with 2, configuration
    // errors with 3.
    EXPECT_EQ(Ask(kSampleConfig, {"catalog", "--depth", "two"}).exitCode, 2);
    EXPECT_EQ(Ask(kSampleConfig, {"find-summary", "钢筋"}).exitCode, 2);
}

}  // namespace
}  // namespace kasys::test
