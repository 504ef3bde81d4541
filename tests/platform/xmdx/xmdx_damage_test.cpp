#include <gtest/gtest.h>

#include <loom/Exception.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/xmdx/XmdxTestDocuments.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The message of the loom::Exception that walking `bytes` raises, or "" when
// the walk succeeds.
std::string WalkError(const Bytes& bytes) {
    try {
        kasys::test::WalkAll(bytes);
    } catch (const loom::Exception& error) {
        return error.what();
    }
    return "";
}

TEST(XmdxDamageTest, EveryTruncationIsReported) {
    const Bytes whole = kasys::test::SmallDocument();
    ASSERT_EQ(WalkError(whole), "");
    for (std::size_t length = 1; length < whole.size(); ++length) {
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_NE(WalkError(prefix), "") << "prefix of " << length << " bytes";
    }
}

TEST(XmdxDamageTest, EveryFlippedByteReadsOrIsReported) {
    // A flipped byte may still leave a readable document (a changed name or
    // value); it must never do anything but read or throw loom::Exception.
    const Bytes whole = kasys::test::SmallDocument();
    for (std::size_t at = 0; at < whole.size(); ++at) {
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            Bytes damaged = whole;
            damaged[at] ^= mask;
            try {
                kasys::test::WalkAll(damaged);
            } catch (const loom::Exception&) {
            }
        }
    }
}

// Layout of SmallDocument (see docs/xmdx-format.md): header 16 bytes, root
// record at 16: end, name length, attribute count, child count, "Root", a
// child table of three offsets, one attribute.
constexpr std::size_t kRoot = 16;
constexpr std::size_t kRootTable = kRoot + 16 + 4;
std::uint32_t ChildOffset(const Bytes& bytes, int index) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + kRootTable + 4 * index, 4);
    return value;
}

struct Corruption {
    const char* name;
    void (*apply)(Bytes&);
    const char* message;  // a part of the expected message
};

class XmdxCorruptionTest : public ::testing::TestWithParam<Corruption> {};

TEST_P(XmdxCorruptionTest, IsReportedWithWhatAndWhere) {
    Bytes bytes = kasys::test::SmallDocument();
    GetParam().apply(bytes);
    const std::string error = WalkError(bytes);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_NE(error.find("at offset "), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, XmdxCorruptionTest,
    ::testing::Values(
        Corruption{"WrongMagic", [](Bytes& b) { b[0] = 'Y'; }, "magic) (at offset 0)"},
        Corruption{"NewerVersion", [](Bytes& b) { b[4] = 2; },
                   "unsupported format version 2.0 (at offset 4)"},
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
                       const std::uint32_t item = catalog + 16 + 7;  // after "Catalog"
                       std::uint32_t itemOffset = 0;
                       std::memcpy(&itemOffset, b.data() + item, 4);
                       PutU32(b, itemOffset, catalogEnd + 1);
                   },
                   "lies outside its allowed extent"}),
    [](const ::testing::TestParamInfo<Corruption>& info) { return info.param.name; });

}  // namespace
