/*
 * Turns a stored attribute value into a double, with integer arithmetic where one exact step is
 * enough and through the toolkit otherwise. A short text is copied to the stack and scanned for
 * space, sign, digits, fraction and exponent, all through one shared cursor, so the order of these
 * steps is fixed. When the scan declines a text, its partial result is dropped and the stored
 * value is decoded and converted from the start.
 */
#include "classification/CatalogNumber.h"

#include <atl/CString.h>
#include <dezevuzuzid/CKaToolkit.h>
#include <loom/access/XmdxElementView.h>

#include <string_view>
#include <utility>

namespace kasys::classification {

namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::int64_t kLargestExactPower = 22;
constexpr std::uint64_t kLargestExactMantissa = std::uint64_t{1} << 53;
// Nineteen digits make at most 9999999999999999999, which is below 2^64, so the mantissa cannot
// overflow.
constexpr std::uint32_t kMostSignificantDigits = 19;
constexpr std::uint32_t kMostExponentDigits = 4;
// Longer texts are rare enough to go through the toolkit.
constexpr std::uint32_t kLongestQuickText = 40;

// Reads the text as the toolkit's scan does, keeping the digits in an integer.
class QuickScan {
public:
    // Holds pointers into `text`, which must outlive the scan. The members keep the state of one
    // pass, so each text needs a new object.
    explicit QuickScan(std::u16string_view text) : at_(text.data()), end_(at_ + text.size()) {}

    // False when the text needs the toolkit's conversion.
    bool Convert(double& result) {
        SkipLeadingSpace();
        const bool negative = ReadSign();
        std::uint32_t digits = ReadDigits();
        std::uint32_t fractionDigits = 0;
        if (Peek() == u'.') {
            const char16_t* point = at_++;
            fractionDigits = ReadDigits();
            if (digits + fractionDigits == 0)
                at_ = point;
            digits += fractionDigits;
        }
        if (tooLong_)
            return false;
        // Zero is settled before the exponent is read: "0e99999" gives 0 here, and "-0" gives 0.0
        // without its sign.
        if (digits == 0 || mantissa_ == 0) {
            result = 0.0;
            return true;
        }
        std::int64_t exponent = 0;
        if (!ReadExponent(exponent))
            return false;
        // "12.50" leaves mantissa 1250 and two fraction digits, so the exponent is -2 and the
        // result 1250 / 100 = 12.5. "1.5e3" leaves 15 and 3 - 1 = 2, so 15 * 100 = 1500.
        exponent -= fractionDigits;
        if (mantissa_ > kLargestExactMantissa || exponent < -kLargestExactPower ||
            exponent > kLargestExactPower) {
            return false;
        }
        const auto mantissa = static_cast<double>(mantissa_);
        const double magnitude =
            exponent >= 0 ? mantissa * kPowersOfTen[exponent] : mantissa / kPowersOfTen[-exponent];
        result = negative ? -magnitude : magnitude;
        return true;
    }

private:
    // The '\0' given at the end matches no sign, point or exponent letter, so callers need no end
    // test of their own.
    char16_t Peek() const { return at_ < end_ ? *at_ : u'\0'; }
    static bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

    void SkipLeadingSpace() {
        while (at_ < end_ && (*at_ == u' ' || (*at_ >= u'\t' && *at_ <= u'\r')))
            ++at_;
    }

    bool ReadSign() {
        const char16_t c = Peek();
        if (c != u'+' && c != u'-')
            return false;
        ++at_;
        return c == u'-';
    }

    // Integer and fraction digits run into the same mantissa. Leading zeros count in the returned
    // length but not as significant: "0.05" returns 1, then 2, with mantissa 5.
    std::uint32_t ReadDigits() {
        const char16_t* start = at_;
        for (; at_ < end_ && IsDigit(*at_); ++at_) {
            const auto digit = static_cast<std::uint64_t>(*at_ - u'0');
            if (mantissa_ == 0 && digit == 0)
                continue;
            if (++significant_ > kMostSignificantDigits) {
                // The cursor still passes the surplus digits, but the mantissa no longer stands
                // for the text, so Convert must decline it.
                tooLong_ = true;
                continue;
            }
            mantissa_ = mantissa_ * 10 + digit;
        }
        return static_cast<std::uint32_t>(at_ - start);
    }

    // An exponent part "e[sign]digits" when there is one; false when it is
    // too long for the quick conversion.
    bool ReadExponent(std::int64_t& exponent) {
        if (Peek() != u'e' && Peek() != u'E')
            return true;
        ++at_;
        const bool negative = ReadSign();
        std::uint32_t count = 0;
        std::int64_t value = 0;
        // Without digits the exponent stays 0, so "5e" reads as 5. Leading zeros count towards the
        // limit of four digits.
        for (; at_ < end_ && IsDigit(*at_); ++at_, ++count) {
            if (count == kMostExponentDigits)
                return false;
            value = value * 10 + (*at_ - u'0');
        }
        exponent = negative ? -value : value;
        return true;
    }

    const char16_t* at_;
    const char16_t* end_;
    std::uint64_t mantissa_ = 0;
    std::uint32_t significant_ = 0;
    bool tooLong_ = false;
};

}  // namespace

double CatalogNumber(const loom::access::CXmdxElementView::RawAttr& value) {
    if (value.units <= kLongestQuickText) {
        char16_t text[kLongestQuickText];
        loom::access::CXmdxElementView::CopyUnits(value, text);
        double result = 0;
        if (QuickScan(std::u16string_view(text, value.units)).Convert(result))
            return result;
    }
    CString text;
    loom::access::CXmdxElementView::Decode(value, text);
    return CKaToolkit::StringToDouble(std::move(text));
}

}  // namespace kasys::classification
