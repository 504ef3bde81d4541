#include "classification/CatalogNumber.h"

#include <atl/CString.h>
#include <dezevuzuzid/CKaToolkit.h>

#include <loom/access/XmdxElementView.h>

namespace kasys::classification {

namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::int64_t kLargestExactPower = 22;
constexpr std::uint64_t kLargestExactMantissa = std::uint64_t{1} << 53;
constexpr std::uint32_t kMostSignificantDigits = 19;
constexpr std::uint32_t kMostExponentDigits = 4;

// Reads the text as the toolkit's scan does, keeping the digits in an integer.
class QuickScan {
public:
    QuickScan(const std::uint8_t* bytes, std::uint32_t units) : bytes_(bytes), units_(units) {}

    // False when the text needs the toolkit's conversion.
    bool Convert(double& result) {
        SkipLeadingSpace();
        const bool negative = ReadSign();
        std::uint32_t digits = ReadDigits();
        std::uint32_t fractionDigits = 0;
        if (Peek() == u'.') {
            const std::uint32_t point = pos_++;
            fractionDigits = ReadDigits();
            if (digits + fractionDigits == 0)
                pos_ = point;
            digits += fractionDigits;
        }
        if (tooLong_)
            return false;
        if (digits == 0 || mantissa_ == 0) {
            result = 0.0;
            return true;
        }
        std::int64_t exponent = 0;
        if (!ReadExponent(exponent))
            return false;
        exponent -= fractionDigits;
        if (mantissa_ > kLargestExactMantissa || exponent < -kLargestExactPower ||
            exponent > kLargestExactPower) {
            return false;
        }
        const double magnitude = exponent >= 0
                                     ? static_cast<double>(mantissa_) * kPowersOfTen[exponent]
                                     : static_cast<double>(mantissa_) / kPowersOfTen[-exponent];
        result = negative ? -magnitude : magnitude;
        return true;
    }

private:
    char16_t Peek() const { return pos_ < units_ ? UnitAt(pos_) : u'\0'; }
    char16_t UnitAt(std::uint32_t at) const {
        return static_cast<char16_t>(bytes_[2 * at] | bytes_[2 * at + 1] << 8);
    }
    static bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

    void SkipLeadingSpace() {
        while (pos_ < units_) {
            const char16_t c = UnitAt(pos_);
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\v' && c != u'\f' && c != u'\r')
                return;
            ++pos_;
        }
    }

    bool ReadSign() {
        const char16_t c = Peek();
        if (c != u'+' && c != u'-')
            return false;
        ++pos_;
        return c == u'-';
    }

    std::uint32_t ReadDigits() {
        const std::uint32_t start = pos_;
        for (; pos_ < units_ && IsDigit(UnitAt(pos_)); ++pos_) {
            const auto digit = static_cast<std::uint64_t>(UnitAt(pos_) - u'0');
            if (mantissa_ == 0 && digit == 0)
                continue;
            if (++significant_ > kMostSignificantDigits) {
                tooLong_ = true;
                continue;
            }
            mantissa_ = mantissa_ * 10 + digit;
        }
        return pos_ - start;
    }

    // An exponent part "e[sign]digits" when there is one; false when it is
    // too long for the quick conversion.
    bool ReadExponent(std::int64_t& exponent) {
        if (Peek() != u'e' && Peek() != u'E')
            return true;
        ++pos_;
        const bool negative = ReadSign();
        std::uint32_t count = 0;
        std::int64_t value = 0;
        for (; pos_ < units_ && IsDigit(UnitAt(pos_)); ++pos_, ++count) {
            if (count == kMostExponentDigits)
                return false;
            value = value * 10 + (UnitAt(pos_) - u'0');
        }
        exponent = negative ? -value : value;
        return true;
    }

    const std::uint8_t* bytes_;
    std::uint32_t units_;
    std::uint32_t pos_ = 0;
    std::uint64_t mantissa_ = 0;
    std::uint32_t significant_ = 0;
    bool tooLong_ = false;
};

}  // namespace

double CatalogNumber(const std::uint8_t* bytes, std::uint32_t units) {
    double result = 0;
    if (QuickScan(bytes, units).Convert(result))
        return result;
    CString text;
    loom::access::CXmdxElementView::Decode(bytes, units, text);
    return CKaToolkit::StringToDouble(std::move(text));
}

}  // namespace kasys::classification
