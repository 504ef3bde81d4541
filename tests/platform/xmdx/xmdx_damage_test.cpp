/*
 * Checks that walking a damaged binary document either reads or throws loom::Exception, and that
 * the messages tell what is wrong. Apart from the test that stops a visit early, the tests take
 * the bytes of one small sound document, cut, flip or patch them, and read the result. WalkError
 * turns a walk into a string, empty for success, which the truncation and corruption tests judge.
 * The corruption tables patch fixed byte positions, so they hold as long as the small document
 * keeps the layout described with them. Two more tests compare reading attributes in place with
 * reading them through a record's view, and stop such a reading midway.
 */
#include <gtest/gtest.h>

#include <loom/Exception.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <loom/access/XmdxElementView.h>

#include "tests/platform/xmdx/XmdxTestDocuments.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Overwrites four bytes in place, lowest byte first: 0xFFFFFFF0 becomes F0 FF FF FF. The size of
// `bytes` stays as it is and nothing checks the range, so `at` + 3 must lie inside the document.
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The message of the loom::Exception that walking `bytes` raises, or "" when
// the walk succeeds.
std::string WalkError(const Bytes& bytes) {
    // Other exception types are let through on purpose of the check: they reach the test framework
    // and fail the test instead of passing for a reported error.
    try {
        kasys::test::WalkAll(bytes);
    } catch (const loom::Exception& error) {
        // The text is copied into the returned string here, while the exception that owns it is
        // still alive.
        return error.what();
    }
    return "";
}

using loom::access::CXmdxWriter;

// The parameter is the format version to write the sound document in; the tests on this fixture
// run once for version 1 and once for version 2.
class XmdxDamageTest : public ::testing::TestWithParam<std::uint16_t> {};

// Walks each proper prefix of the document, from one byte up to all but the last. Length 0 is left
// out because zero bytes count as an empty document, which the converter tests dump without an
// error.
TEST_P(XmdxDamageTest, EveryTruncationIsReported) {
    const Bytes whole = kasys::test::SmallDocument(GetParam());
    // The sound document must read first, or an error for each prefix would prove nothing about
    // truncation.
    ASSERT_EQ(WalkError(whole), "");
    for (std::size_t length = 1; length < whole.size(); ++length) {
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_NE(WalkError(prefix), "") << "prefix of " << length << " bytes";
    }
}

TEST_P(XmdxDamageTest, EveryFlippedByteReadsOrIsReported) {
    // A flipped byte may still leave a readable document (a changed name or
    // value); it must never do anything but read or throw loom::Exception.
    const Bytes whole = kasys::test::SmallDocument(GetParam());
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // The masks change the lowest bit, the highest bit and all eight. In version 2 the highest
        // bit tells whether a number goes on in the next byte, so 0x80 makes numbers longer or
        // shorter as well as changing values.
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            // A fresh copy each time, so that a document carries one flipped byte and flips do not
            // add up.
            Bytes damaged = whole;
            damaged[at] ^= mask;
            try {
                kasys::test::WalkAll(damaged);
            } catch (const loom::Exception&) {
            }
        }
    }
}

// The attributes of the record at `offset` as "name=value;" pieces, read
// through a view of it made again (Reopen) or in place (ForEachRawAttrOf);
// "refused" when the reader throws.
std::string AttributesAt(const loom::access::CXmdxElementView& document, std::uint64_t offset,
                         bool reopened) {
    std::string text;
    auto add = [&text](const loom::access::CXmdxElementView::RawAttr& attr) {
        // The value is decoded and turned into UTF-8, while the name stays in its stored GBK
        // bytes; expected texts must spell names in GBK.
        CString value;
        loom::access::CXmdxElementView::Decode(attr, value);
        text += std::string(attr.name) + "=" + value.ToUtf8() + ";";
        return true;
    };
    // Both the lookup of the record and the visit can throw, so both stand inside the try.
    try {
        if (reopened)
            document.Reopen(offset).ForEachRawAttr(add);
        else
            document.ForEachRawAttrOf(offset, add);
    } catch (const loom::Exception&) {
        // Pieces gathered before the throw are dropped, so a record that fails at its second
        // attribute equals one that fails at its first. The word cannot be taken for attributes,
        // as each piece ends in a semicolon.
        return "refused";
    }
    return text;
}

// The offsets of every record of a sound document, in pre-order.
std::vector<std::uint64_t> RecordOffsets(const Bytes& bytes) {
    loom::access::CXmdxMemoryReadStream stream(bytes);
    loom::access::CXmdxDocumentReader document(&stream);
    loom::access::CXmdxElmReader root(document);
    std::vector<loom::access::CXmdxElementView> open{*root.Get()->GetView()};
    std::vector<std::uint64_t> offsets;
    while (!open.empty()) {
        // Copied out before the pop, since the element it comes from is then gone and the pushes
        // below may move the vector's storage.
        const loom::access::CXmdxElementView view = open.back();
        open.pop_back();
        offsets.push_back(view.Offset());
        // Children go onto the stack last to first, so child 0 is popped next and its whole
        // subtree comes before child 1.
        for (std::uint32_t i = view.ChildCount(); i > 0; --i)
            open.push_back(view.Child(i - 1));
    }
    return offsets;
}

// Reading a record's attributes in place checks them as a view of the
// record does: in the sound document and after any flipped byte, where the
// view of the record reads, the attributes read in place are the same, and
// where they are refused, the view is too. The record's children are not
// looked at, so the attributes may read where the view is refused.
TEST_P(XmdxDamageTest, AttributesReadInPlaceAreThoseOfTheRecordsView) {
    const Bytes whole = kasys::test::SmallDocument(GetParam());
    // Offsets are taken from the sound document and used on the damaged ones too. Flips keep the
    // length, so they stay within the bytes, though a record may no longer read there.
    const std::vector<std::uint64_t> offsets = RecordOffsets(whole);
    // Root, its three children and the one Item under the first Catalog.
    ASSERT_EQ(offsets.size(), 5u);
    std::vector<Bytes> documents{whole};
    for (std::size_t at = 0; at < whole.size(); ++at) {
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            // The sound document stays at the front, followed by three damaged ones for each byte:
            // for the 89 bytes of version 2, 268 documents in all.
            documents.push_back(whole);
            documents.back()[at] ^= mask;
        }
    }
    int compared = 0;
    for (const Bytes& bytes : documents) {
        try {
            loom::access::CXmdxMemoryReadStream stream(bytes);
            loom::access::CXmdxDocumentReader document(&stream);
            loom::access::CXmdxElmReader root(document);
            const loom::access::CXmdxElementView& view = *root.Get()->GetView();
            // Compared by address, to know the undamaged document without an index; the vector no
            // longer grows here, so the address holds.
            if (&bytes == &documents.front()) {
                EXPECT_EQ(AttributesAt(view, offsets[0], false), "\xB0\xE6\xB1\xBE=3;");  // 版本
            }
            for (const std::uint64_t offset : offsets) {
                const std::string reopened = AttributesAt(view, offset, true);
                const std::string inPlace = AttributesAt(view, offset, false);
                // One direction of the rule: if the view reads, the in-place text must be equal,
                // which also rules out "refused". Nothing is asked when the view alone is refused,
                // as it may be for its children.
                if (reopened != "refused") {
                    EXPECT_EQ(inPlace, reopened) << "record at " << offset;
                    ++compared;
                }
                if (inPlace == "refused") {
                    EXPECT_EQ(reopened, "refused") << "record at " << offset;
                }
            }
        } catch (const loom::Exception&) {
            // the root record itself is refused
        }
    }
    // One document adds at most five comparisons, so passing five shows that damaged documents
    // were compared too and that the loop did not just skip them.
    EXPECT_GT(compared, static_cast<int>(offsets.size()));
}

// The attributes read in place come in document order, as long as the visit
// asks for more.
TEST_P(XmdxDamageTest, AttributesReadInPlaceStopWhenTheVisitHasEnough) {
    CXmdxWriter writer(GetParam());
    writer.BeginElement("R", 0);
    writer.AddAttribute("a", u"1");
    writer.AddAttribute("b", u"2");
    writer.AddAttribute("c", u"3");
    writer.EndElement();
    const Bytes bytes = writer.Finish();
    loom::access::CXmdxMemoryReadStream stream(bytes);
    loom::access::CXmdxDocumentReader document(&stream);
    loom::access::CXmdxElmReader root(document);
    const loom::access::CXmdxElementView& view = *root.Get()->GetView();
    // Names are one letter long, so the length of `names` counts the attributes visited. With 2
    // wanted, "a" gives 1 < 2 and goes on, "b" gives 2 < 2, which is false, and "c" must not be
    // visited.
    for (const std::size_t wanted : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        std::string names;
        view.ForEachRawAttrOf(view.Offset(),
                              [&](const loom::access::CXmdxElementView::RawAttr& attr) {
                                  names += attr.name;
                                  return names.size() < wanted;
                              });
        EXPECT_EQ(names, std::string("abc").substr(0, wanted));
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, XmdxDamageTest,
                         ::testing::Values(CXmdxWriter::kVersion1, CXmdxWriter::kVersion2));

// Layout of SmallDocument in version 1 (see docs/xmdx-format.md): header 16 bytes, root
// record at 16: end, name length, attribute count, child count, "Root", a
// child table of three offsets, one attribute.
constexpr std::size_t kRoot = 16;
// Four fields of four bytes and the four letters of "Root" put the table at 36. Its three offsets
// end at 48, where the attribute starts with its name length; the value length follows at 52.
constexpr std::size_t kRootTable = kRoot + 16 + 4;
// Offset of a child of the root, for `index` 0 to 2. The copy avoids an unaligned read and takes
// the machine's byte order, which matches PutU32 on little-endian machines.
std::uint32_t ChildOffset(const Bytes& bytes, int index) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + kRootTable + 4 * index, 4);
    return value;
}

// One row of either table. The name becomes part of the test's name, so it must be unique in its
// table and made of letters and digits. `apply` is a plain function pointer, so its lambda cannot
// capture anything.
struct Corruption {
    const char* name;
    void (*apply)(Bytes&);
    const char* message;  // a part of the expected message
};

class XmdxCorruptionTest : public ::testing::TestWithParam<Corruption> {};

TEST_P(XmdxCorruptionTest, IsReportedWithWhatAndWhere) {
    Bytes bytes = kasys::test::SmallDocument(CXmdxWriter::kVersion1);
    GetParam().apply(bytes);
    // An empty string, from a walk that succeeded, contains neither text searched for below, so
    // damage that goes unnoticed fails the test.
    const std::string error = WalkError(bytes);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_NE(error.find("at offset "), std::string::npos) << error;
}

// The sizes in the messages follow from the patched counts. A value length counts two-byte units:
// 0x7FFFFFFF of them are 4294967294 bytes. A child offset takes four bytes: 0x10000000 of them are
// 1073741824 bytes. RootEndBeforeHeader sets the end to 16 + 3 = 19, inside the record's own
// header.
INSTANTIATE_TEST_SUITE_P(
    Table, XmdxCorruptionTest,
    ::testing::Values(
        Corruption{"WrongMagic", [](Bytes& b) { b[0] = 'Y'; }, "magic) (at offset 0)"},
        Corruption{"NewerVersion", [](Bytes& b) { b[4] = 3; },
                   "unsupported format version 3.0 (at offset 4)"},
        Corruption{"ShortHeader", [](Bytes& b) { b.resize(9); }, "header is truncated"},
        Corruption{"RootOffsetPastEnd", [](Bytes& b) { PutU32(b, 8, 0xFFFFFFF0u); },
                   "root element offset 4294967280 lies outside the document"},
        Corruption{"RootOffsetInHeader", [](Bytes& b) { PutU32(b, 8, 4); },
                   "root element offset 4 lies outside"},
        Corruption{"RootEndPastFile", [](Bytes& b) { PutU32(b, kRoot, 0xFFFFFFFFu); },
                   "element end 4294967295 lies outside"},
        Corruption{"RootEndBeforeHeader", [](Bytes& b) { PutU32(b, kRoot, kRoot + 3); },
                   "element end 19 lies outside"},
        Corruption{
            "HugeNameLength", [](Bytes& b) { PutU32(b, kRoot + 4, 0x7FFFFFFFu); },
            "element name of 2147483647 bytes runs past the end of the element at offset 16"},
        Corruption{"HugeAttributeCount", [](Bytes& b) { PutU32(b, kRoot + 8, 0x7FFFFFFFu); },
                   "runs past the end of the element at offset 16"},
        Corruption{"CountBeyondInt", [](Bytes& b) { PutU32(b, kRoot + 8, 0xFFFFFFFFu); },
                   "count of attributes or children is too large (at offset 24)"},
        Corruption{"HugeChildCount", [](Bytes& b) { PutU32(b, kRoot + 12, 0x10000000u); },
                   "child offset table of 1073741824 bytes runs past"},
        Corruption{"HugeValueLength", [](Bytes& b) { PutU32(b, kRootTable + 12 + 4, 0x7FFFFFFFu); },
                   "attribute value of 4294967294 bytes runs past"},
        Corruption{"ChildrenShareARecord",
                   [](Bytes& b) { PutU32(b, kRootTable + 4, ChildOffset(b, 0)); },
                   "child 1 at offset"},
        Corruption{"ChildInsideTheAttributes", [](Bytes& b) { PutU32(b, kRootTable, kRootTable); },
                   "overlaps the data before it"},
        Corruption{"ChildPastParent", [](Bytes& b) { PutU32(b, kRootTable + 8, 0xFFFFFF00u); },
                   "child element header of 16 bytes runs past"},
        Corruption{"GrandchildEndPastItsParent",
                   [](Bytes& b) {
                       const std::uint32_t catalog = ChildOffset(b, 0);
                       std::uint32_t catalogEnd = 0;
                       std::memcpy(&catalogEnd, b.data() + catalog, 4);
                       // Catalog's child table follows its 16 bytes of fields and its name, so
                       // this is the place of Item's offset, not of Item itself.
                       const std::uint32_t item = catalog + 16 + 7;  // after "Catalog"
                       std::uint32_t itemOffset = 0;
                       std::memcpy(&itemOffset, b.data() + item, 4);
                       // Item's end moves one byte past the end of Catalog: still inside the file,
                       // so it takes the check against the parent to find it.
                       PutU32(b, itemOffset, catalogEnd + 1);
                   },
                   "lies outside its allowed extent"}),
    [](const ::testing::TestParamInfo<Corruption>& info) { return info.param.name; });

// Layout of SmallDocument in version 2: header 16 bytes (root record at 54,
// name table at 16); the name table (Root, 版本, Catalog, 名称, Item,
// Category); the root record at 54: size 34, name 0, one attribute, three
// children; its attribute (name 1, one narrow unit "3"); Catalog at 61 (size
// 19) with Item at 71 (size 9); Category at 81; Catalog at 85; 89 bytes.
class XmdxCompactCorruptionTest : public ::testing::TestWithParam<Corruption> {};

TEST_P(XmdxCompactCorruptionTest, IsReportedWithWhatAndWhere) {
    Bytes bytes = kasys::test::SmallDocument(CXmdxWriter::kVersion2);
    // The rows below patch bare byte positions. Should the small document change its size, this
    // stops the test before a patch lands on some other field.
    ASSERT_EQ(bytes.size(), 89u);
    GetParam().apply(bytes);
    const std::string error = WalkError(bytes);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// A size counts the bytes after itself: root size 0x7F ends at 55 + 127 = 182, and Item's size 10
// ends at 72 + 10 = 82, one past Catalog's end at 81. A value length keeps its count above the
// lowest bit, which is 0 for one-byte units, so 0x7E means 63 bytes. With a name count of 5 the
// table ends before the nine bytes of Category, at 45.
INSTANTIATE_TEST_SUITE_P(
    Table, XmdxCompactCorruptionTest,
    ::testing::Values(
        Corruption{"UnknownVersion", [](Bytes& b) { b[4] = 3; },
                   "unsupported format version 3.0 (at offset 4)"},
        Corruption{"NameTableElsewhere", [](Bytes& b) { b[12] = 17; },
                   "name table offset 17 is not 16 (at offset 12)"},
        Corruption{"NameTablePastRoot", [](Bytes& b) { b[8] = 53; },
                   "name of 8 bytes runs past its extent, which ends at 53 (at offset 46)"},
        Corruption{"NameTableShortOfRoot", [](Bytes& b) { b[16] = 5; },
                   "name table ends at 45, not at the root record (54) (at offset 45)"},
        Corruption{"HugeNameCount", [](Bytes& b) { b[16] = 0x7F; },
                   "name length runs past its extent, which ends at 54"},
        Corruption{"SizeNotShortest",
                   [](Bytes& b) {
                       // The right size 34 (0x22) spread over two bytes: 0xA2 is 0x22 with the bit
                       // for "more follows", and the 0 adds nothing. The value is unchanged, so it
                       // is the form alone that is refused.
                       b[54] = 0xA2;
                       b[55] = 0;
                   },
                   "element size is not written in its shortest form (at offset 54)"},
        Corruption{"SizeLongerThanFiveBytes",
                   [](Bytes& b) { std::fill_n(b.begin() + 54, 6, std::uint8_t{0xFF}); },
                   "element size is longer than five bytes (at offset 54)"},
        Corruption{"SizeBeyond32Bits",
                   [](Bytes& b) {
                       // Four bytes of seven bits give 28, which leaves four bits for the fifth
                       // byte; 0x7F sets seven there and ends the number, so its length is allowed
                       // and its value is not.
                       std::fill_n(b.begin() + 54, 4, std::uint8_t{0xFF});
                       b[58] = 0x7F;
                   },
                   "element size is larger than 2^32 - 1 (at offset 54)"},
        Corruption{"RootSizePastFile", [](Bytes& b) { b[54] = 0x7F; },
                   "element end 182 lies outside its allowed extent 55..89 (at offset 54)"},
        Corruption{"ElementNameNotInTable", [](Bytes& b) { b[55] = 6; },
                   "name number 6 is not in the name table of 6 names (at offset 55)"},
        Corruption{"AttributeNameNotInTable", [](Bytes& b) { b[58] = 9; },
                   "name number 9 is not in the name table of 6 names (at offset 58)"},
        Corruption{"HugeValueLength", [](Bytes& b) { b[59] = 0x7E; },
                   "attribute value of 63 bytes runs past the end of the element at offset 54"},
        Corruption{"FewerChildrenThanBytes", [](Bytes& b) { b[57] = 2; },
                   "4 bytes follow the last child of the element at offset 54 (at offset 85)"},
        Corruption{"MoreChildrenThanBytes", [](Bytes& b) { b[57] = 4; },
                   "child element size runs past its extent, which ends at 89 (at offset 89)"},
        Corruption{"ChildPastParent", [](Bytes& b) { b[61] = 0x30; },
                   "child 0 of 48 bytes runs past the end of the element at offset 54"},
        Corruption{"GrandchildPastItsParent", [](Bytes& b) { b[71] = 0x0A; },
                   "child 0 of 10 bytes runs past the end of the element at offset 61"}),
    [](const ::testing::TestParamInfo<Corruption>& info) { return info.param.name; });

}  // namespace
