// The hash of a stored value, read in place in either of its forms, is the
// hash of its decoded text: the catalog's index hashes the values of the
// records, and a search hashes the text it is given.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "classification/TextHash.h"

namespace {

using kasys::classification::HashUnits;
using kasys::classification::kTextHashSeed;
using loom::access::CXmdxElementView;

// `text` stored after one byte (an odd address, as a value may start), in
// UTF-16LE or, when `wide` is false, one byte a unit.
class Stored {
public:
    Stored(const std::u16string& text, bool wide) : bytes_(1 + (wide ? 2 : 1) * text.size()) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (wide) {
                bytes_[1 + 2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
                bytes_[2 + 2 * i] = static_cast<std::uint8_t>(text[i] >> 8);
            } else {
                bytes_[1 + i] = static_cast<std::uint8_t>(text[i]);
            }
        }
        value_ = {{}, bytes_.data() + 1, static_cast<std::uint32_t>(text.size()), wide};
    }
    const CXmdxElementView::RawAttr& Value() const { return value_; }

private:
    std::vector<std::uint8_t> bytes_;
    CXmdxElementView::RawAttr value_;
};

TEST(TextHashTest, AStoredValueHashesAsItsText) {
    // Lengths around the chunks of four units, units of one byte and of two.
    const std::u16string narrow[] = {
        u"",      u"a",          u"ab",      u"abc",           u"abcd",
        u"abcde", u"1000000500", u"C999999", u"\u00FF\u0080x", std::u16string(9, u'\0'),
    };
    const std::u16string wide[] = {u"钢", u"钢筋", u"钢筋500", u"热轧带肋钢筋 HRB400",
                                   std::u16string{char16_t{0xD800}, u'a', char16_t{0xFFFF}}};
    for (const std::u16string& text : narrow) {
        EXPECT_EQ(HashUnits(kTextHashSeed, Stored(text, false).Value()),
                  HashUnits(kTextHashSeed, text))
            << text.size();
        EXPECT_EQ(HashUnits(kTextHashSeed, Stored(text, true).Value()),
                  HashUnits(kTextHashSeed, text))
            << text.size();
    }
    for (const std::u16string& text : wide)
        EXPECT_EQ(HashUnits(kTextHashSeed, Stored(text, true).Value()),
                  HashUnits(kTextHashSeed, text))
            << text.size();
}

}  // namespace
