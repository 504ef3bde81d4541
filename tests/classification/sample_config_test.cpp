/*
 * Keeps the committed sample classification in step with its XML source and checks that it can be
 * used. Two tests compile the XML and compare the result byte for byte with the committed files,
 * one for each version of the form. A parameterized test then loads both files and expects the
 * same answers from them.
 */
#include <gtest/gtest.h>

#include <loom/access/XmdxConverter.h>
#include <loom/access/XmlDocument.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "classification/CRCJCatalogConfig.h"
#include "classification/CRCJCategoryConfig.h"
#include "loading/GbkNames.h"
#include "tests/classification/ClassificationDocuments.h"

namespace {

namespace names = kasys::loading;

// The macro has to be a string literal, since it is joined to the next one at compile time. The
// closing slash lets file names be appended directly.
const std::string kSampleFolder = KASYS_SOURCE_DIR "/examples/config/材机分类/";
// The sample in version 1 of the form, as it was committed before version 2.
const std::string kVersion1Sample =
    KASYS_SOURCE_DIR "/tests/classification/fixtures/sample-classification-v1.xmdx";

// A file that cannot be opened gives an empty vector, which then shows up as a mismatch in the
// comparison.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SampleClassificationTest, CommittedXmdxIsTheCompiledXmlSource) {
    loom::access::CXmlDocument source;
    // A result of 0 means failure. The assertion stops the test before the root element is
    // dereferenced.
    ASSERT_NE(source.LoadFile(CString::FromUtf8(kSampleFolder + "材机分类配置.xml"),
                              loom::access::DOC_FORMAT_AUTO),
              0);
    const std::vector<std::uint8_t> compiled =
        loom::access::CXmdxConverter::Compile(*source.GetElementRoot());
    EXPECT_EQ(ReadBytes(kSampleFolder + "材机分类配置.xmdx"), compiled)
        << "recompile with: xmdx compile 材机分类配置.xml 材机分类配置.xmdx";
}

TEST(SampleClassificationTest, TheVersion1FixtureIsTheSourceInVersion1) {
    loom::access::CXmlDocument source;
    ASSERT_NE(source.LoadFile(CString::FromUtf8(kSampleFolder + "材机分类配置.xml"),
                              loom::access::DOC_FORMAT_AUTO),
              0);
    EXPECT_EQ(ReadBytes(kVersion1Sample),
              loom::access::CXmdxConverter::Compile(*source.GetElementRoot(),
                                                    loom::access::CXmdxWriter::kVersion1));
}

class SampleVersionsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleVersionsTest, CatalogAndCategoryAnswer) {
    kasys::test::LoadedDocument loaded(ReadBytes(GetParam()));
    CRCJCatalogConfig catalog;
    catalog.Load(loaded.Child(names::kCatalogElement));
    CRCJCategoryConfig category;
    category.Load(loaded.Child(names::kCategoryElement));

    IRCJCategoryItemCfg* entry = nullptr;
    ASSERT_TRUE(category.FindByCode(u"01010103", &entry));
    IRcjCatalogItemCfg* item = nullptr;
    // The category turns a code into a classification ID and the catalog turns that ID into an
    // item, so this step also shows that the two parts of the sample agree.
    ASSERT_TRUE(catalog.FindItemByClassifyID(&item, entry->GetClassifyID()));
    EXPECT_EQ(item->GetName(), u"热轧带肋钢筋 HRB400 Φ12~Φ25");
    EXPECT_EQ(item->GetConvertFactor(), 1000.0);
    // The group "钢筋" comes before the bars that are summed up under its name.
    ASSERT_TRUE(catalog.FindItemBySummary(&item, u"钢筋", u"t"));
    EXPECT_EQ(item->GetClassifyID(), u"0101");
}

INSTANTIATE_TEST_SUITE_P(Files, SampleVersionsTest,
                         ::testing::Values(kSampleFolder + "材机分类配置.xmdx", kVersion1Sample));

}  // namespace
