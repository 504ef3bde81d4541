// The shape declaration and the loaders agree: the names the loaders compute
// or keep in another form are the declared ones, and every key is an
// attribute of its element. The closeness of a misspelt name.

#include <gtest/gtest.h>

#include <dezevuzuzid/Enums.h>

#include <optional>
#include <string>
#include <string_view>

#include "classification/CRcjCatalogItemCfg.h"
#include "loading/FileShapes.h"
#include "loading/GbkNames.h"
#include "loading/UnreadAttributes.h"
#include "tests/support/Transcoded.h"

namespace kasys::loading {
namespace {

// The GBK bytes of a declared name, as the XMDX reader compares names.
std::string Gbk(const char16_t* name) {
    const std::optional<std::string> gbk =
        kasys::test::Transcoded(CString(name).ToUtf8(), "UTF-8", "GBK");
    EXPECT_TRUE(gbk) << CString(name).ToUtf8();
    return gbk.value_or(std::string());
}

TEST(FileShape, SortListsAreNamedAfterResourceTypesTwoSixAndSeven) {
    EXPECT_EQ(CString(shapes::kSortMaterials.name),
              CString(EResourceTypeToText(ERESOURCE_MATERIAL)));
    EXPECT_EQ(CString(shapes::kSortQuotas.name), CString(EResourceTypeToText(ERESOURCE_QUOTA)));
    EXPECT_EQ(CString(shapes::kSortBills.name), CString(EResourceTypeToText(ERESOURCE_BILL)));
}

TEST(FileShape, ClassificationNamesAreTheReaderNamesInGbk) {
    const char* const itemNames[] = {kClassifyIdAttr,   kNameAttr,  kSummaryNameAttr,
                                     kUnitAttr,         kPriceAttr, kConvertUnitAttr,
                                     kConvertFactorAttr};
    ASSERT_EQ(std::size(shapes::kItemAttributes), std::size(itemNames));
    // In the order of the item's Attr, by which the catalog reads them.
    ASSERT_EQ(CRcjCatalogItemCfg::kConvertFactor + 1, static_cast<int>(std::size(itemNames)));
    for (std::size_t index = 0; index < std::size(itemNames); ++index)
        EXPECT_EQ(Gbk(shapes::kItemAttributes[index].name), itemNames[index]) << index;
    EXPECT_EQ(Gbk(shapes::kEntryCode.name), kCodeAttr);
    EXPECT_EQ(Gbk(shapes::kEntryClassifyId.name), kClassifyIdAttr);
    EXPECT_EQ(Gbk(shapes::kCatalog.name), kCatalogElement);
    EXPECT_EQ(Gbk(shapes::kCategory.name), kCategoryElement);
}

// The unread walk of the classification compares the stored names with
// these: every attribute and every element found by name has its GBK form.
void ExpectGbkNames(const ElementShape& shape) {
    for (const AttributeShape& attribute : shape.attributes) {
        EXPECT_EQ(attribute.gbkName, Gbk(attribute.name)) << CString(attribute.name).ToUtf8();
    }
    if (shape.naming == Naming::kFirstNamed) {
        EXPECT_EQ(shape.gbkName, Gbk(shape.name));
    }
    for (const ElementShape& child : shape.children)
        ExpectGbkNames(child);
}

TEST(FileShape, ClassificationDeclaresEveryNameInGbk) {
    ExpectGbkNames(shapes::kClassificationRoot);
}

// Every key is an attribute its element declares as read, and a level is
// either sections looked up by name or one kind of row.
void ExpectSound(const ElementShape& shape) {
    if (shape.key) {
        bool declared = false;
        for (const AttributeShape& attribute : shape.attributes)
            declared |= std::u16string_view(attribute.name) == shape.key->name && attribute.read;
        EXPECT_TRUE(declared) << CString(shape.name).ToUtf8();
    }
    EXPECT_EQ(shape.repeated != RepeatedKey::kNone, shape.key != nullptr)
        << CString(shape.name).ToUtf8();
    for (const ElementShape& child : shape.children) {
        if (child.naming == Naming::kAnyName) {
            EXPECT_EQ(shape.children.size(), 1u) << CString(shape.name).ToUtf8();
        }
        ExpectSound(child);
    }
}

TEST(FileShape, EveryKeyIsAReadAttributeOfItsElement) {
    for (const FileShape& file : shapes::kFiles)
        ExpectSound(*file.root);
}

struct CloseCase {
    std::u16string written;
    std::u16string read;
    bool close;
};

TEST(UnreadAttributes, ANameIsCloseWithinOneEditOrTwoFromEightCharacters) {
    const CloseCase cases[] = {
        {u"name", u"Name", true},  // another case
        {u"NAME", u"Name", true},
        {u"Nmae", u"Name", true},                // neighbours swapped
        {u"Nam", u"Name", true},                 // one left out
        {u"Names", u"Name", true},               // one put in
        {u"Nome", u"Name", true},                // one changed
        {u"Nmea", u"Name", false},               // two edits, a short name
        {u"newUnitname", u"newUnitName", true},  // a case in a long name
        {u"nwUnitNme", u"newUnitName", true},    // two edits, eleven characters
        {u"nwUntNme", u"newUnitName", false},    // three edits
        {u"列配值", u"列配置", true},            // code points, not bytes
        {u"关键", u"关键字", true},
        {u"模板", u"模板类型", false},
        {u"\U0002000B配置", u"\U0002000C配置", true},  // one supplementary character changed
        {u"Colour", u"Name", false},
    };
    for (const CloseCase& c : cases)
        EXPECT_EQ(IsCloseName(c.written, c.read), c.close)
            << CString(c.written).ToUtf8() << " / " << CString(c.read).ToUtf8();
}

}  // namespace
}  // namespace kasys::loading
