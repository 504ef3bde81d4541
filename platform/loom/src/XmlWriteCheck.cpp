/*
 * Finds what would make a document or a text ill-formed as XML 1.0, and describes it in words that
 * callers can put into a message. The tree check walks the nodes in document order and stops at
 * the first fault, decoding names and values from their stored bytes one code point at a time. The
 * text functions apply the same character rule to UTF-16, either reporting the first forbidden
 * character or replacing all of them. A separate byte test over UTF-8 quickly recognises text that
 * needs no replacement.
 */
#include "XmlWriteCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "ByteWords.h"
#include "StoredText.h"
#include "loom/access/XmlDocument.h"

namespace loom::access {
namespace {

using Range = std::pair<char32_t, char32_t>;

// Lies above 0x10FFFF, so the character and name tests reject it without a special case.
constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// Both ends of a range belong to it. The gaps matter as well: 0xD7 and 0xF7, the multiplication
// and division signs, are left out between the accented letters.
constexpr std::array<Range, 16> kNameStart = {{{':', ':'},
                                               {'A', 'Z'},
                                               {'_', '_'},
                                               {'a', 'z'},
                                               {0xC0, 0xD6},
                                               {0xD8, 0xF6},
                                               {0xF8, 0x2FF},
                                               {0x370, 0x37D},
                                               {0x37F, 0x1FFF},
                                               {0x200C, 0x200D},
                                               {0x2070, 0x218F},
                                               {0x2C00, 0x2FEF},
                                               {0x3001, 0xD7FF},
                                               {0xF900, 0xFDCF},
                                               {0xFDF0, 0xFFFD},
                                               {0x10000, 0xEFFFF}}};

// These are accepted from the second character on, so "a1" is a name and "1a" is not.
constexpr std::array<Range, 6> kNameRest = {
    {{'-', '-'}, {'.', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}}};

template <std::size_t N>
bool InRanges(const std::array<Range, N>& ranges, char32_t c) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const Range& range) { return c >= range.first && c <= range.second; });
}

// Leaves out the surrogates, U+FFFE and U+FFFF, and the control characters other than tab, line
// feed and carriage return.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsNameChar(char32_t c, bool first) {
    return InRanges(kNameStart, c) || (!first && InRanges(kNameRest, c));
}

// The code point at `pos` of a stored text, moving `pos` past it: a lone
// surrogate comes out as its code unit, bytes that are not UTF-8 as kNotUtf8.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    // Needs `pos` to be inside the text, which the loops of the callers ensure. A lone surrogate
    // takes three bytes in stored form.
    if (const char16_t unit = StoredText::LoneSurrogateAt(text.substr(pos))) {
        pos += 3;
        return unit;
    }
    const auto lead = static_cast<unsigned char>(text[pos++]);
    // The number of bytes that follow the lead byte; -1 marks 0x80 to 0xBF, which can only
    // continue a character.
    const int tail = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (tail < 0 || pos + static_cast<std::size_t>(tail) > text.size())
        return kNotUtf8;
    // The mask keeps the payload bits of the lead byte. For E4 B8 AD, `tail` is 2 and the mask
    // 0x0F, which leaves 4; the next two bytes make it 0x138 and then 0x4E2D.
    char32_t code = tail == 0 ? lead : lead & (0x3F >> tail);
    for (int i = 0; i < tail; ++i) {
        const auto next = static_cast<unsigned char>(text[pos++]);
        if ((next & 0xC0) != 0x80)
            return kNotUtf8;
        code = (code << 6) | (next & 0x3F);
    }
    return code;
}

std::string CodePointText(char32_t c) {
    if (c == kNotUtf8)
        return "bytes that are not UTF-8";
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return std::string(text) + (surrogate ? " (a lone surrogate)" : "");
}

// The phrase starts with its verb, so that the caller can put the subject in front, as in "the
// text holds U+0001, ...".
std::optional<std::string> CharacterFault(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        if (!IsXmlChar(c))
            return "holds " + CodePointText(c) + ", which XML 1.0 does not allow";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> XmlWriteCheck::NameFault(std::string_view name) {
    if (name.empty())
        return "is empty, which no XML name is";
    // Counts characters from 1, not bytes: in "a b" the space is reported as character 2.
    int index = 1;
    for (std::size_t pos = 0; pos < name.size(); ++index) {
        const char32_t c = NextCodePoint(name, pos);
        if (!IsNameChar(c, index == 1))
            return "\"" + std::string(name) + "\" is not an XML name: " + CodePointText(c) +
                   " cannot be character " + std::to_string(index) + " of a name";
    }
    return std::nullopt;
}

namespace {

// "/a/b[2]/c": the names from the root down; an element that shares its name
// with a sibling gets its position among them.
std::string PathOf(pugi::xml_node element) {
    std::vector<std::string> steps;
    // The climb ends at the document node, which is not an element; the steps are therefore
    // collected from the inside out and reversed below.
    for (pugi::xml_node node = element; node.type() == pugi::node_element; node = node.parent()) {
        int before = 0;
        for (pugi::xml_node s = node.previous_sibling(node.name()); s;
             s = s.previous_sibling(node.name()))
            ++before;
        // Looking ahead too gives the first of several namesakes its "[1]"; a name that occurs
        // once stays bare.
        const bool shared = before > 0 || node.next_sibling(node.name());
        steps.push_back(std::string(node.name()) +
                        (shared ? "[" + std::to_string(before + 1) + "]" : ""));
    }
    std::string path;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        path += "/" + *step;
    return path;
}

std::optional<std::string> RepeatedAttribute(pugi::xml_node element) {
    std::vector<std::string_view> names;
    for (pugi::xml_attribute attribute : element.attributes())
        names.emplace_back(attribute.name());
    // Sorting brings equal names together, so with several repeated names the one reported is
    // first in byte order, not in the document.
    std::sort(names.begin(), names.end());
    const auto repeated = std::adjacent_find(names.begin(), names.end());
    if (repeated == names.end())
        return std::nullopt;
    return "attribute \"" + std::string(*repeated) + "\" appears twice";
}

// Repeats are looked for last, when the names and values have passed.
std::optional<std::string> ElementFault(pugi::xml_node element) {
    if (auto fault = XmlWriteCheck::NameFault(element.name()))
        return "the element name " + *fault;
    for (pugi::xml_attribute attribute : element.attributes()) {
        if (auto fault = XmlWriteCheck::NameFault(attribute.name()))
            return "the attribute name " + *fault;
        if (auto fault = CharacterFault(attribute.value()))
            return "attribute \"" + std::string(attribute.name()) + "\" " + *fault;
    }
    return RepeatedAttribute(element);
}

// Only elements, text and CDATA are examined; other kinds of node pass.
std::optional<std::string> NodeFault(pugi::xml_node node) {
    switch (node.type()) {
        case pugi::node_element:
            return ElementFault(node);
        case pugi::node_pcdata:
        case pugi::node_cdata:
            if (auto fault = CharacterFault(node.value()))
                return "the text " + *fault;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Walks without recursion, so the depth of the tree does not use up the call stack.
std::optional<std::string> XmlWriteCheck::FirstFault(pugi::xml_node document) {
    for (pugi::xml_node node = document.first_child(); node;) {
        if (auto fault = NodeFault(node)) {
            // A text node has no name to show, so the path given is that of the element around it.
            const pugi::xml_node element = node.type() == pugi::node_element ? node : node.parent();
            return "element " + PathOf(element) + ": " + *fault;
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs from the last child to the nearest ancestor that has a next sibling. Reaching the
        // top level without one makes `node` empty, which ends the walk.
        while (node && !node.next_sibling())
            node = node.parent() == document ? pugi::xml_node() : node.parent();
        if (node)
            node = node.next_sibling();
    }
    return std::nullopt;
}

namespace {

// Where the first character lies that XML 1.0 does not allow, if any.
std::optional<std::size_t> FirstForbidden(std::u16string_view units, std::size_t from = 0) {
    for (std::size_t pos = from; pos < units.size();) {
        if (units[pos] >= 0x20 && units[pos] < 0xD800) {  // allowed, and alone: most text
            ++pos;
            continue;
        }
        // Kept because decoding moves `pos` past the character, by two units for a surrogate pair.
        const std::size_t start = pos;
        if (!IsXmlChar(NextUtf16CodePoint(units, pos)))
            return start;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> XmlTextFault(const CString& text) {
    return XmlWriteCheck::TextFault(text.view());
}

std::optional<std::string> XmlWriteCheck::TextFault(std::u16string_view units) {
    const std::optional<std::size_t> at = FirstForbidden(units);
    if (!at)
        return std::nullopt;
    std::size_t pos = *at;
    return "holds " + CodePointText(NextUtf16CodePoint(units, pos)) +
           ", which XML 1.0 does not allow";
}

// No value means that the text can be written unchanged, which spares a copy; an empty text gives
// no value either.
std::optional<std::u16string> XmlWritableText(std::u16string_view text) {
    std::optional<std::size_t> at = FirstForbidden(text);
    if (!at)
        return std::nullopt;
    std::u16string writable;
    std::size_t done = 0;
    while (at) {
        std::size_t pos = *at;
        NextUtf16CodePoint(text, pos);
        // Copies the allowed stretch before the fault and puts one U+FFFD in place of the
        // character. For 'a', U+0001, 'b' this appends "a" and the mark, and the final append adds
        // "b".
        writable.append(text.substr(done, *at - done)).push_back(u'\uFFFD');
        done = pos;
        at = FirstForbidden(text, pos);
    }
    return writable.append(text.substr(done));
}

namespace {

// Whether one of the eight bytes of `word` is below 0x20, or the first byte
// of a character from U+D000 to U+DFFF or from U+F000 to U+FFFF: the bytes of
// the characters that XmlWritableText may replace.
constexpr bool MayNeedReplacement(std::uint64_t word) {
    // Errs on the side of true: a tab, or U+FF01 with its lead byte 0xEF, is allowed in XML but
    // still sets it off.
    return (bytewords::BytesBelow(word, 0x20) | bytewords::BytesEqual(word, 0xED) |
            bytewords::BytesEqual(word, 0xEF)) != 0;
}

}  // namespace

// True means that nothing needs replacing; false means only that the text has to be looked at
// character by character.
bool XmlWritableAsIs(std::string_view utf8) {
    std::size_t pos = 0;
    for (; pos + sizeof(std::uint64_t) <= utf8.size(); pos += sizeof(std::uint64_t)) {
        if (MayNeedReplacement(bytewords::WordAt(utf8.data() + pos)))
            return false;
    }
    // The last bytes in a word filled up with letters.
    if (pos == utf8.size())
        return true;
    // The filler must be a byte that the test ignores, as zeros would count as below 0x20. Of 11
    // bytes, the loop tests 8 and the last 3 are laid over this word.
    std::uint64_t word = bytewords::EveryByte('a');
    std::memcpy(&word, utf8.data() + pos, utf8.size() - pos);
    return !MayNeedReplacement(word);
}

}  // namespace loom::access
