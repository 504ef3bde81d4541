/*
 * Splits texts, narrows full-width characters and reads numbers. The two number functions share
 * DecimalNumber::Scan and give 0 when it finds no number.
 */
#include "dezevuzuzid/CKaToolkit.h"

#include "DecimalNumber.h"

void CKaToolkit::GetValueList(const CString& text, CSimpleArray<CString>& pieces,
                              char16_t separator) {
    if (text.IsEmpty())
        return;
    // The view borrows from text, so each piece is copied into its own CString before being added.
    const std::u16string_view rest = text.view();
    std::size_t start = 0;
    for (std::size_t hit = rest.find(separator); hit != std::u16string_view::npos;
         hit = rest.find(separator, start)) {
        pieces.Add(CString(rest.substr(start, hit - start)));
        start = hit + 1;
    }
    // Adds what follows the last separator, which is the whole text if there was none and an empty
    // piece if the text ends with one.
    pieces.Add(CString(rest.substr(start)));
}

CString CKaToolkit::DBCtoSBC(CString text) {
    std::u16string converted = text.str();
    for (char16_t& unit : converted) {
        if (unit >= 0xFF01 && unit <= 0xFF5E) {
            // For example U+FF21 becomes 0x20 + 0x21 = 0x41, 'A'.
            unit = static_cast<char16_t>(unit - 0xFF01 + 0x21);
        } else if (unit == 0x3000) {
            unit = u' ';
        }
    }
    return CString(std::move(converted));
}

double CKaToolkit::StringToDouble(CString text) {
    const auto number = DecimalNumber::Scan(text.view());
    return number ? number->ToDouble() : 0.0;
}

double CKaToolkit::StringToDoubleEx(CString text, int n) {
    const auto number = DecimalNumber::Scan(text.view());
    // Rounding comes before the conversion to binary: "2.675" with n = 2 is 2675 × 10^-3, keeps
    // 267, rounds up on the 5 and gives 2.68.
    return number ? number->RoundedTo(n).ToDouble() : 0.0;
}
