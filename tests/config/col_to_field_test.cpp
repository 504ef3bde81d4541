/*
 * Checks the translation of column names to field names and back, on XML files written into a
 * temporary folder and loaded through a hosted CColToFieldConfig. The look-up suites share one
 * mapping that covers merged groups, missing attributes and nesting. The remaining suites write a
 * small file for each case, to test which column wins when several share a field and which file is
 * read. Look-ups rewrite the caller's string in place, so the tests check both the returned flag
 * and the text left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/CColToFieldConfig.h"
#include "loading/ConfigPaths.h"
#include "tests/config/HostedLoad.h"
#include "tests/config/QkOrderModel.h"

namespace kasys::test {
namespace {

// Relative to the test folder, and equal to the default location: the basic configuration folder
// followed by the file name.
constexpr const char* kMappingFile = "基本配置/列名属性名对应配置.xml";

// Top-level elements are groups chosen by Type, and their children map Col to Field. The irregular
// parts each serve a case: 材料 appears twice and is merged, 组 and 项 show that element names do not
// matter, one group has no Type, some columns lack Col or Field, and one column holds a nested
// column.
constexpr const char* kMapping = R"(<?xml version="1.0" encoding="utf-8"?>
<列名属性名对应配置>
  <类型 Type="其他">
    <列 Col="编码" Field="Code"/>
    <列 Col="名称" Field="Name"/>
    <列 Col="深层"><列 Col="更深" Field="Deep"/></列>
  </类型>
  <类型 Type="材料">
    <列 Col="材料名称" Field="Name"/>
    <列 Col="单价" Field="Price"/>
  </类型>
  <组 Type="设备性材料">
    <项 Col="设备名称" Field="Name"/>
  </组>
  <类型 Type="材料">
    <列 Col="单价" Field="BudgetPrice"/>
    <列 Col="损耗率" Field="LossRate"/>
  </类型>
  <类型>
    <列 Col="孤立" Field="Orphan"/>
  </类型>
  <类型 Type="空列名">
    <列 Field="NoColumn"/>
    <列 Col="无属性"/>
  </类型>
  <类型 Type="Abc">
    <列 Col="x" Field="X"/>
  </类型>
</列名属性名对应配置>
)";

// The loaded object sits in static members of the base template, so the suites deriving from this
// class use the same storage. That works because googletest runs suites one after another and the
// teardown clears the storage in between.
class ColToFieldTable : public SharedConfigSuite<CColToFieldConfig> {
protected:
    // Runs once before each suite that derives from this class, not before each test, so tests
    // must not depend on changes made to config_ by another test.
    static void SetUpTestSuite() { LoadShared(kMappingFile, kMapping); }
};

struct ColumnCase {
    // Becomes part of the test name, so it must be unique within its instantiation and consist of
    // letters, digits and underscores.
    const char* label;
    const char16_t* name;
    const char16_t* type;
    // When true, the group 设备性材料 is searched whatever `type` says.
    bool isEquipment;
    bool found;
    const char16_t* result;  // `name` after the call
};

class ColToField : public ColToFieldTable, public testing::WithParamInterface<ColumnCase> {};

// On a hit the name is replaced by the field, and on a miss it must stay exactly as passed in.
// Checking the text as well as the flag tells a hit with an empty field from a miss.
TEST_P(ColToField, TranslatesWithinTheSelectedGroup) {
    const ColumnCase& c = GetParam();
    CString name = c.name;
    EXPECT_EQ(config_->ColToField(name, c.type, c.isEquipment), c.found);
    EXPECT_EQ(name, c.result);
}

// With an empty type, 编码 is looked up in 其他 and becomes Code. In 材料 the column 单价 first gets
// Price, then BudgetPrice from the second element, and the later one wins, while 材料名称 from the
// first element survives the merge. 孤立 cannot be reached, because an empty type is read as 其他 and
// not as the group without a Type. A missing attribute counts as empty text: 无属性 is found and
// yields an empty field.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColToField,
    testing::Values(
        ColumnCase{"EmptyTypeReadsAsOther", u"编码", u"", false, true, u"Code"},
        ColumnCase{"NamedOther", u"名称", u"其他", false, true, u"Name"},
        ColumnCase{"EquipmentLooksOnlyInEquipmentGroup", u"编码", u"", true, false, u"编码"},
        ColumnCase{"EquipmentWithEmptyType", u"设备名称", u"", true, true, u"Name"},
        ColumnCase{"EquipmentOverridesType", u"设备名称", u"材料", true, true, u"Name"},
        ColumnCase{"EquipmentIgnoresTypeGroup", u"材料名称", u"材料", true, false, u"材料名称"},
        ColumnCase{"EquipmentGroupByType", u"设备名称", u"设备性材料", false, true, u"Name"},
        ColumnCase{"FirstElementOfMergedGroup", u"材料名称", u"材料", false, true, u"Name"},
        ColumnCase{"SecondElementOfMergedGroup", u"损耗率", u"材料", false, true, u"LossRate"},
        ColumnCase{"LaterFieldOfRepeatedColumn", u"单价", u"材料", false, true, u"BudgetPrice"},
        ColumnCase{"ColumnOfAnotherGroup", u"材料名称", u"", false, false, u"材料名称"},
        ColumnCase{"TypeNotInFile", u"编码", u"机械", false, false, u"编码"},
        ColumnCase{"TypeInOtherCase", u"x", u"abc", false, false, u"x"},
        ColumnCase{"TypeInFileCase", u"x", u"Abc", false, true, u"X"},
        ColumnCase{"ColumnWithTrailingBlank", u"编码 ", u"", false, false, u"编码 "},
        ColumnCase{"EmptyTypeGroupUnreachable", u"孤立", u"", false, false, u"孤立"},
        ColumnCase{"ElementWithoutCol", u"", u"空列名", false, true, u"NoColumn"},
        ColumnCase{"ElementWithoutField", u"无属性", u"空列名", false, true, u""},
        ColumnCase{"ThirdLevelNotRead", u"更深", u"", false, false, u"更深"},
        ColumnCase{"SecondLevelWithChildrenRead", u"深层", u"", false, true, u""}),
    [](const testing::TestParamInfo<ColumnCase>& info) { return info.param.label; });

// Has no equipment flag, since FieldToCol takes only a name and a type; equipment columns are
// reached by naming 设备性材料 as the type.
struct FieldCase {
    const char* label;
    const char16_t* name;
    const char16_t* type;
    bool found;
    const char16_t* result;
};

class FieldToCol : public ColToFieldTable, public testing::WithParamInterface<FieldCase> {};

// The reverse direction keeps the same contract: the string is overwritten only when a column is
// found.
TEST_P(FieldToCol, FindsTheColumnOfAField) {
    const FieldCase& c = GetParam();
    CString name = c.name;
    EXPECT_EQ(config_->FieldToCol(name, c.type), c.found);
    EXPECT_EQ(name, c.result);
}

// Price is not found in 材料 because BudgetPrice replaced it under 单价, so the reverse search sees
// only the final table. An empty field name is a legal query: in 空列名 it finds 无属性, whose Field
// attribute is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldToCol,
    testing::Values(FieldCase{"EmptyTypeReadsAsOther", u"Code", u"", true, u"编码"},
                    FieldCase{"NamedGroup", u"Name", u"材料", true, u"材料名称"},
                    FieldCase{"NoEquipmentSelection", u"Name", u"设备性材料", true, u"设备名称"},
                    FieldCase{"OverriddenFieldGone", u"Price", u"材料", false, u"Price"},
                    FieldCase{"OverridingField", u"BudgetPrice", u"材料", true, u"单价"},
                    FieldCase{"FieldNotInGroup", u"LossRate", u"", false, u"LossRate"},
                    FieldCase{"TypeNotInFile", u"Code", u"机械", false, u"Code"},
                    FieldCase{"FieldInOtherCase", u"code", u"", false, u"code"},
                    FieldCase{"EmptyTypeGroupUnreachable", u"Orphan", u"", false, u"Orphan"},
                    FieldCase{"EmptyField", u"", u"空列名", true, u"无属性"}),
    [](const testing::TestParamInfo<FieldCase>& info) { return info.param.label; });

// The round trip holds only because Code and Name each belong to a single column of 其他. With a
// shared field the way back could end at a different column, which the SharedField suite covers.
TEST_F(ColToFieldTable, FieldToColInvertsColToFieldWhenFieldsDiffer) {
    for (const char16_t* column : {u"编码", u"名称"}) {
        CString name = column;
        ASSERT_TRUE(config_->ColToField(name, u"", false));
        ASSERT_TRUE(config_->FieldToCol(name, u""));
        EXPECT_EQ(name, column);
    }
}

// Several columns of one group mapping to one field: the reverse look-up
// answers with the first of them in the table's enumeration order.
struct SharedFieldCase {
    // The order of `columns` matters, since it decides the order of insertion and with it the
    // place within a bucket.
    const char* label;
    // Columns in document order; those in `matching` map to "Quantity", the
    // others to "Other".
    std::vector<std::u16string> columns;
    std::vector<std::u16string> matching;
};

class SharedField : public testing::TestWithParam<SharedFieldCase> {};

// Writes one group 其他 with the columns in the given order. The texts go into the attributes
// unescaped, so the cases must not use quotes, ampersands or angle brackets.
std::string MappingOf(const SharedFieldCase& c) {
    std::string xml = "<映射><类型 Type=\"其他\">";
    for (const std::u16string& column : c.columns) {
        const bool matches =
            std::find(c.matching.begin(), c.matching.end(), column) != c.matching.end();
        // The document has no XML declaration and is therefore read as UTF-8, which is why the
        // UTF-16 column is converted here.
        xml += "<列 Col=\"" + CString(column).ToUtf8() + "\" Field=\"" +
               (matches ? "Quantity" : "Other") + "\"/>";
    }
    return xml + "</类型></映射>";
}

// Computes the expected answer from the order model instead of the map, so a wrong order in the
// map cannot hide itself. The empty result for no match does not arise in the cases below, which
// each have a matching column.
std::u16string FirstMatchingInEnumeration(const SharedFieldCase& c) {
    for (const std::u16string& key : QkEnumerationOrder(c.columns)) {
        if (std::find(c.matching.begin(), c.matching.end(), key) != c.matching.end())
            return key;
    }
    return {};
}

// Only the key order decides which column is returned. For AB, BC and CD the hashes are 2211, 2245
// and 2279, all in bucket 1 of 17, so CD, inserted last, is the answer.
TEST_P(SharedField, AnswersTheFirstColumnInEnumerationOrder) {
    const SharedFieldCase& c = GetParam();
    TempDir folder;
    folder.Write(kMappingFile, MappingOf(c));
    auto config = LoadHosted<CColToFieldConfig>(folder.path());
    CString name = u"Quantity";
    ASSERT_TRUE(config->FieldToCol(name, u""));
    EXPECT_EQ(name.str(), FirstMatchingInEnumeration(c));
}

// 数量 lies in bucket 3, 清单工程量 in bucket 5 and 工程量 in bucket 14. 数量 therefore answers when all three
// match, and 清单工程量 answers when 数量 maps to another field.
INSTANTIATE_TEST_SUITE_P(
    Cases, SharedField,
    testing::Values(
        // Different buckets: neither the first nor the last of the document wins.
        SharedFieldCase{"DifferentBuckets",
                        {u"工程量", u"清单工程量", u"数量"},
                        {u"工程量", u"清单工程量", u"数量"}},
        // One bucket: the latest key is at the front of its chain.
        SharedFieldCase{"OneBucket", {u"AB", u"BC", u"CD"}, {u"AB", u"BC", u"CD"}},
        // A repeated column keeps the place of its first storing.
        SharedFieldCase{"RepeatedColumnKeepsItsPlace", {u"AB", u"BC", u"AB"}, {u"AB", u"BC"}},
        // A column of another field that comes earlier is passed over.
        SharedFieldCase{"OtherFieldsPassedOver",
                        {u"数量", u"工程量", u"清单工程量"},
                        {u"工程量", u"清单工程量"}}),
    [](const testing::TestParamInfo<SharedFieldCase>& info) { return info.param.label; });

struct SourceCase {
    const char* label;
    const char* relativePath;
    const char* content;
    // Override of "基本配置", relative to the folder; null keeps the default.
    const char* folderOverride;
    // Tells whether the mapping is expected to be available after Load.
    bool loaded;
};

class ColToFieldSource : public testing::TestWithParam<SourceCase> {};

// One look-up serves as the probe: it succeeds only if the file was found and parsed, and
// otherwise must leave 编码 untouched.
TEST_P(ColToFieldSource, ReadsTheFileBesideTheFolderText) {
    const SourceCase& c = GetParam();
    TempDir folder;
    folder.Write(c.relativePath, c.content);
    auto config = LoadHosted<CColToFieldConfig>(
        folder.path(),
        OverrideOf(kasys::loading::kBasicConfigKey, folder.path(), c.folderOverride));
    CString name = u"编码";
    EXPECT_EQ(config->ColToField(name, u"", false), c.loaded);
    EXPECT_EQ(name, c.loaded ? u"Code" : u"编码");
}

// The smallest mapping that answers the probe 编码 with Code.
constexpr const char* kOneColumn =
    R"(<映射><类型 Type="其他"><列 Col="编码" Field="Code"/></类型></映射>)";
// "编码" in GB2312 under a UTF-8 declaration.
constexpr const char* kWronglyEncoded =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<m><t Type=\"\xc6\xe4\xcb\xfb\"><c Col=\"\xb1\xe0\xc2\xeb\" Field=\"Code\"/></t></m>";

// The override 其他配置/ needs its trailing slash, because the path table's text is used as a plain
// prefix. MissingFile writes the file to a folder that the default path does not point to, and the
// malformed file leaves its 列 element unclosed. These failures must end in an empty table, not in
// a partial one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColToFieldSource,
    testing::Values(
        SourceCase{"DefaultFolder", kMappingFile, kOneColumn, nullptr, true},
        SourceCase{"OverriddenFolder", "其他配置/列名属性名对应配置.xml", kOneColumn, "其他配置/",
                   true},
        // The file name is joined to the folder text with nothing between.
        SourceCase{"NameAppendedDirectly", "其他配置/前缀列名属性名对应配置.xml", kOneColumn,
                   "其他配置/前缀", true},
        SourceCase{"MissingFile", "其他/列名属性名对应配置.xml", kOneColumn, nullptr, false},
        SourceCase{"EmptyFile", kMappingFile, "", nullptr, false},
        SourceCase{"MalformedFile", kMappingFile,
                   "<映射><类型 Type=\"其他\"><列 Col=\"编码\" Field=\"Code\"></类型></映射>",
                   nullptr, false},
        SourceCase{"WronglyEncodedFile", kMappingFile, kWronglyEncoded, nullptr, false}),
    [](const testing::TestParamInfo<SourceCase>& info) { return info.param.label; });

// With no host running there are no configuration paths. Load must still return normally and leave
// an object that can be queried and finds nothing.
TEST(ColToFieldWithoutHost, LoadsNothing) {
    CColToFieldConfig config(HostedContext());
    config.Load();
    CString name = u"编码";
    EXPECT_FALSE(config.ColToField(name, u"", false));
    EXPECT_EQ(name, u"编码");
}

}  // namespace
}  // namespace kasys::test
