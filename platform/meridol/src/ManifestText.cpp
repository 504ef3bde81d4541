/*
 * Turns the resource's bytes into checked UTF-16 text, hands that text to pugixml and maps
 * pugixml's UTF-8 offsets back to positions in it. The constructor decodes and then checks the
 * characters, and CharacterAt relies on that check when it steps over surrogate pairs. The
 * scanning helpers read the same text, so their positions and those of parsed nodes can be mixed
 * and passed to Fail. CharacterAt moves a cursor kept in mutable members, so look-ups from several
 * threads need a lock outside, although they are const.
 */
#include "ManifestText.h"

#include <meridol/MeridolException.h>

#include <algorithm>
#include <string>

namespace meridol::framework {

namespace {

constexpr char16_t kByteOrderMark = u'\uFEFF';

// Top-level text is kept so that it can be refused; a fragment also lets the
// reader, not pugixml, count the root elements.
constexpr unsigned kParseOptions = pugi::parse_fragment | pugi::parse_escapes |
                                   pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration |
                                   pugi::parse_doctype | pugi::parse_cdata;

bool IsLeadSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsTrailSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsXmlSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The characters pugixml takes into a name.
bool IsNameCharacter(char16_t c) {
    return c >= 0x80 || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           (c >= u'0' && c <= u'9') || c == u'_' || c == u':' || c == u'-' || c == u'.';
}

// Bytes that one UTF-16 unit takes in UTF-8: 2 for U+00E9, 3 for U+20AC. Surrogate pairs take 4
// and are counted by CharacterAt itself.
std::size_t Utf8Length(char16_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

std::u16string DecodeUtf16Le(const std::vector<unsigned char>& resource, const CString& source) {
    if (resource.size() < 2 || resource[0] != 0xFF || resource[1] != 0xFE) {
        throw MeridolException(
            source + u": manifest does not start with the UTF-16LE byte-order mark FF FE");
    }
    // An even size lets the loop below read resource[i + 1] without a bounds check.
    if (resource.size() % 2 != 0)
        throw MeridolException(source + u": manifest has an odd number of bytes");
    std::u16string text;
    text.reserve(resource.size() / 2 - 1);
    // The low byte comes first, whatever the host's byte order: AC 20 becomes U+20AC.
    for (std::size_t i = 2; i < resource.size(); i += 2)
        text += static_cast<char16_t>(resource[i] | (resource[i + 1] << 8));
    return text;
}

}  // namespace

// text_ is initialised before source_, so decoding takes the parameter; CheckCharacters may fail
// through source_ because it runs after both.
ManifestText::ManifestText(const std::vector<unsigned char>& resource, const CString& source)
    : text_(DecodeUtf16Le(resource, source)), source_(source) {
    CheckCharacters();
}

// pugixml would end the document at U+0000 and drop an unpaired surrogate.
void ManifestText::CheckCharacters() const {
    for (std::size_t i = 0; i < text_.size(); ++i) {
        const char16_t c = text_[i];
        if (c == 0)
            Fail(u"character U+0000 is not allowed", i);
        // Steps over the second half of a valid pair, which would otherwise be taken for an
        // unpaired one on the next turn.
        if (IsLeadSurrogate(c) && i + 1 < text_.size() && IsTrailSurrogate(text_[i + 1]))
            ++i;
        else if (IsLeadSurrogate(c) || IsTrailSurrogate(c))
            Fail(u"unpaired UTF-16 surrogate", i);
    }
}

pugi::xml_parse_result ManifestText::Parse(pugi::xml_document& document, std::size_t length,
                                           std::u16string_view appended) const {
    // The mark is put back so that each parse starts with the 3 bytes from which CharacterAt
    // counts.
    std::u16string input(1, kByteOrderMark);
    // A length beyond the end of the text takes all of it.
    input.append(text_, 0, length);
    input.append(appended);
    // load_buffer copies the input, so the local string may go afterwards. The options leave out
    // parse_ws_pcdata, so texts of blanks alone, such as indentation between elements, do not
    // become nodes.
    return document.load_buffer(input.data(), input.size() * sizeof(char16_t), kParseOptions,
                                pugi::encoding_utf16);
}

std::size_t ManifestText::CharacterAt(std::ptrdiff_t offset) const {
    // A negative offset, which pugixml gives for a node without one, is taken as the start of the
    // text.
    const std::size_t wanted = offset > 0 ? static_cast<std::size_t>(offset) : 0;
    // The cursor only moves forward, so an earlier offset starts again from the beginning.
    if (wanted < lastOffset_) {
        lastOffset_ = kByteOrderMarkBytes;
        lastPosition_ = 0;
    }
    // With U+00E9 in front of a '<', the '<' has offset 3 + 2 = 5 and position 1. An offset past
    // the end gives the size of the text.
    while (lastPosition_ < text_.size() && lastOffset_ < wanted) {
        if (IsLeadSurrogate(text_[lastPosition_])) {
            lastOffset_ += 4;
            lastPosition_ += 2;
        } else {
            lastOffset_ += Utf8Length(text_[lastPosition_]);
            ++lastPosition_;
        }
    }
    return lastPosition_;
}

std::size_t ManifestText::CharacterOf(pugi::xml_node node) const {
    return CharacterAt(node.offset_debug());
}

bool ManifestText::At(std::size_t position, std::u16string_view what) const {
    // The bound comes first because substr throws for a position past the end; npos thus simply
    // gives false.
    return position <= text_.size() && Characters().substr(position).starts_with(what);
}

std::size_t ManifestText::SkipSpace(std::size_t position) const {
    while (position < text_.size() && IsXmlSpace(text_[position]))
        ++position;
    return position;
}

std::u16string_view ManifestText::NameAt(std::size_t position) const {
    // Clamped for the same reason, so a position past the end gives an empty name. The view points
    // into text_ and must not outlive this object.
    const std::size_t start = std::min(position, text_.size());
    std::size_t end = start;
    while (end < text_.size() && IsNameCharacter(text_[end]))
        ++end;
    return Characters().substr(start, end - start);
}

std::size_t ManifestText::TagEnd(std::size_t nameStart, bool emptyElement) const {
    // For "<b />" the name starts at 1, the blank ends at 3 and the result is 5; an attribute
    // after the name gives npos.
    const std::size_t close = SkipSpace(nameStart + NameAt(nameStart).size());
    if (At(close, u">"))
        return close + 1;
    if (emptyElement && At(close, u"/>"))
        return close + 2;
    return std::u16string_view::npos;
}

void ManifestText::Fail(const CString& what, std::size_t position) const {
    throw MeridolException(source_ + u": malformed manifest: " + what + u" at character " +
                           CString::FromUtf8(std::to_string(position)));
}

}  // namespace meridol::framework
