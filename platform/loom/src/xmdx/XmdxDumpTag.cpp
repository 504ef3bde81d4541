#include "xmdx/XmdxDumpTag.h"

#include <cstdint>

#include "xmdx/XmdxDumpWalk.h"

namespace loom::access {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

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

std::uint32_t UnitAt(const CXmdxElementView::RawAttr& attr, std::uint32_t i) {
    return attr.wide ? attr.value[2 * i] | attr.value[2 * i + 1] << 8 : attr.value[i];
}

// The value of an attribute that XML 1.0 can hold, escaped.
void AppendValue(std::string& out, const CXmdxElementView::RawAttr& attr) {
    for (std::uint32_t i = 0; i < attr.units; ++i) {
        char32_t c = UnitAt(attr, i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < attr.units) {
            const std::uint32_t low = UnitAt(attr, i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        AppendEscaped(out, c);
    }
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
