#include "xmdx/XmdxDumpTag.h"

#include <atl/CString.h>

#include <cstddef>
#include <cstdint>

#include "xmdx/XmdxDumpWalk.h"

namespace loom::access {
namespace {

// `& < > "` and tab, line feed and carriage return as references, so that
// a value reads back as it was written.
void AppendEscaped(std::string& out, char32_t c) {
    switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            AppendUtf8(out, c);
    }
}

// The code units of an attribute's value, as stored: two bytes each (low
// first) or one.
class ValueUnits {
public:
    explicit ValueUnits(const CXmdxElementView::RawAttr& attr) : attr_(attr) {}
    std::size_t size() const { return attr_.units; }
    char16_t operator[](std::size_t i) const {
        return static_cast<char16_t>(attr_.wide ? attr_.value[2 * i] | attr_.value[2 * i + 1] << 8
                                                : attr_.value[i]);
    }

private:
    const CXmdxElementView::RawAttr& attr_;
};

// The value of an attribute that XML 1.0 can hold, escaped.
void AppendValue(std::string& out, const CXmdxElementView::RawAttr& attr) {
    const ValueUnits units(attr);
    for (std::size_t pos = 0; pos < units.size();)
        AppendEscaped(out, NextUtf16CodePoint(units, pos));
}

}  // namespace

void AppendDumpStartTag(std::string& out, XmdxDumpNames& names, const CXmdxElementView& element,
                        std::size_t depth, std::vector<std::size_t>* nameStarts) {
    out.append(XmdxDumpWalk::IndentOf(depth), ' ');
    out += '<';
    out += names.Of(element.Name()).utf8;
    element.ForEachRawAttr([&](const CXmdxElementView::RawAttr& attr) {
        out += ' ';
        if (nameStarts)
            nameStarts->push_back(out.size());
        out += names.Of(attr.name).utf8;
        out += "=\"";
        AppendValue(out, attr);
        out += '"';
    });
    out += element.ChildCount() == 0 ? "/>" : ">";
}

}  // namespace loom::access
