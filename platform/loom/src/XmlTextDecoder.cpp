/*
 * Works out how an XML source is encoded and turns it into UTF-8 text, or into a result that says
 * why it could not. A byte-order mark is looked for first and the XML declaration second, because
 * the declaration can only be read once the width of a character is known. Bytes that are already
 * UTF-8 are checked and moved through without conversion, while the others go through a converter.
 * No state is kept between calls: the result carries the source encoding and mark length that are
 * needed later to map a text offset back to the source.
 */
#include "XmlTextDecoder.h"

#include <algorithm>
#include <initializer_list>

#include "Gb18030Decoder.h"
#include "IconvDecoder.h"
#include "Utf8Validator.h"

namespace loom::access {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
// A declaration is short; one that does not end within this many bytes is
// left to the parser to reject.
constexpr std::size_t kDeclarationLimit = 1024;

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The four-iterator form of std::equal also compares lengths, so a name that is only the beginning
// of a candidate does not match.
bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [name](std::string_view candidate) {
        return std::equal(name.begin(), name.end(), candidate.begin(), candidate.end(),
                          [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
    });
}

std::string_view View(const ByteBuffer& buffer) {
    return {buffer.data(), buffer.size()};
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

}  // namespace

XmlTextDecoder::Result XmlTextDecoder::Decode(ByteBuffer source) {
    // This view borrows from `source`, so it must not be read once `source` has been moved from.
    // The declared name is a copy of its own for that reason.
    const std::string_view bytes = View(source);
    if (bytes.starts_with(kUtf8Mark)) {
        // The mark is cut off first because DeclaredEncoding expects "<?xml" at the very start.
        const std::string declared = DeclaredEncoding(bytes.substr(kUtf8Mark.size()));
        if (!declared.empty() && !IsOneOf(declared, {"UTF-8"})) {
            return Refuse("encoding " + Quoted(declared) + " declared in a file with a UTF-8 mark");
        }
        return AsUtf8(std::move(source));
    }
    if (bytes.starts_with(kUtf16LeMark))
        return FromUtf16(source, "UTF-16LE");
    if (bytes.starts_with(kUtf16BeMark))
        return FromUtf16(source, "UTF-16BE");
    const std::string declared = DeclaredEncoding(bytes);
    if (declared.empty() || IsOneOf(declared, {"UTF-8"}))
        return AsUtf8(std::move(source));
    if (IsOneOf(declared, {"GB2312", "GBK", "GB18030"}))
        return Transcoded(Gb18030Decoder::Decode(source.data(), source.size()), "GB18030", 0);
    // The declaration was read one byte a character: whatever the file is, it
    // is not the UTF-16 that it declares.
    if (IsOneOf(declared, {"UTF-16", "UTF-16LE", "UTF-16BE"})) {
        return Refuse("encoding " + Quoted(declared) +
                      " declared in a file that is not UTF-16 (no UTF-16 byte-order mark, and "
                      "the declaration in single bytes)");
    }
    return Refuse("unsupported encoding " + Quoted(declared));
}

std::size_t XmlTextDecoder::SourceOffset(const Result& decoded, std::size_t textOffset) {
    // An offset past the end counts as the end of the text.
    textOffset = std::min(textOffset, decoded.text.size());
    if (!decoded.sourceEncoding)
        return textOffset;
    // For "<a>" read from marked UTF-16LE, text offset 2 gives 2 bytes of mark plus 4 bytes for
    // "<a", so source offset 6.
    return decoded.markLength +
           IconvConverter::EncodedLength(decoded.sourceEncoding,
                                         std::string_view(decoded.text.data(), textOffset));
}

XmlTextDecoder::Result XmlTextDecoder::AsUtf8(ByteBuffer source) {
    Result result;
    result.ok = Utf8Validator::IsValid(source.data(), source.size());
    if (!result.ok) {
        result.faultInText = Utf8Validator::FirstInvalid(source.data(), source.size());
        result.description = "invalid UTF-8 byte sequence";
    }
    // The move comes last, since the validator reads the bytes through `source`.
    result.text = std::move(source);
    return result;
}

XmlTextDecoder::Result XmlTextDecoder::Transcoded(TranscodedText decoded, const char* encoding,
                                                  std::size_t markLength) {
    Result result;
    result.ok = decoded.ok;
    result.text = std::move(decoded.text);
    result.sourceEncoding = encoding;
    result.markLength = markLength;
    if (!result.ok) {
        result.description = std::move(decoded.description);
        // The converted text stops where decoding failed, so its length is the place of the fault.
        // It is read from `result.text`, as `decoded.text` has been moved from.
        result.faultInText = result.text.size();
    }
    return result;
}

XmlTextDecoder::Result XmlTextDecoder::FromUtf16(const ByteBuffer& source, const char* encoding) {
    // Both UTF-16 marks are two bytes long, so the size of one serves for either.
    const std::size_t mark = kUtf16LeMark.size();
    Result result = Transcoded(
        IconvDecoder::Decode(encoding, source.data() + mark, source.size() - mark), encoding, mark);
    if (!result.ok)
        return result;
    // The declaration can be checked only now: before the conversion its letters were two bytes
    // wide and would not match "<?xml".
    const std::string declared = DeclaredEncoding(View(result.text));
    if (!declared.empty() && !IsOneOf(declared, {"UTF-16", "UTF-16LE", "UTF-16BE"})) {
        return Refuse("encoding " + Quoted(declared) + " declared in a file with a UTF-16 mark");
    }
    return result;
}

// `ok` keeps its default of false, and the text stays empty.
XmlTextDecoder::Result XmlTextDecoder::Refuse(std::string description) {
    Result result;
    result.description = std::move(description);
    result.refused = true;
    return result;
}

// A declaration that is malformed or unfinished gives an empty name, just like a missing one, and
// Decode then takes the bytes for UTF-8. From <?xml version="1.0" encoding='gbk'?> the result is
// gbk, in the letter case of the source.
std::string XmlTextDecoder::DeclaredEncoding(std::string_view text) {
    constexpr std::string_view kOpen = "<?xml";
    // The space after "<?xml" is required so that a processing instruction such as
    // <?xml-stylesheet is not taken for the declaration.
    if (!text.starts_with(kOpen) || text.size() <= kOpen.size() ||
        !IsXmlSpace(text[kOpen.size()])) {
        return {};
    }
    const std::size_t close = text.substr(0, kDeclarationLimit).find("?>");
    if (close == std::string_view::npos)
        return {};
    const std::string_view declaration = text.substr(0, close);
    std::size_t pos = declaration.find("encoding");
    if (pos == std::string_view::npos)
        return {};
    pos += std::string_view("encoding").size();
    while (pos < declaration.size() && IsXmlSpace(declaration[pos]))
        ++pos;
    if (pos >= declaration.size() || declaration[pos] != '=')
        return {};
    ++pos;
    while (pos < declaration.size() && IsXmlSpace(declaration[pos]))
        ++pos;
    if (pos >= declaration.size() || (declaration[pos] != '"' && declaration[pos] != '\''))
        return {};
    const char quote = declaration[pos++];
    // The value ends at the same kind of quote that opened it.
    const std::size_t end = declaration.find(quote, pos);
    if (end == std::string_view::npos)
        return {};
    return std::string(declaration.substr(pos, end - pos));
}

}  // namespace loom::access
