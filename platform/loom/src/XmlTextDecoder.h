#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ByteBuffer.h"
#include "IconvConverter.h"

namespace loom::access {

// Turns the bytes of an XML file into the UTF-8 text that pugixml parses.
//
// The encoding comes from the byte-order mark, else from the XML declaration:
// - UTF-8 BOM, or no BOM and a declaration without encoding or with "UTF-8":
//   the bytes are checked to be UTF-8 and used as they are (a BOM stays; the
//   parser skips it).
// - UTF-16 LE or BE BOM: decoded; a declared encoding must be "UTF-16",
//   "UTF-16LE" or "UTF-16BE".
// - no BOM and "GB2312", "GBK" or "GB18030": decoded as GB18030, which
//   contains the other two.
// Names compare without regard to letter case. Anything else is refused.
class XmlTextDecoder {
public:
    struct Result {
        bool ok = false;
        // The UTF-8 text; on failure, the text up to the fault.
        ByteBuffer text;
        // On failure: what is wrong, and where in `text`.
        std::string description;
        std::size_t faultInText = 0;
        // On failure: true when the encoding itself was refused (no byte was
        // decoded), false when bytes at `faultInText` are not valid in it.
        bool refused = false;
        // How `text` relates to the source bytes, for SourceOffset().
        const char* sourceEncoding = nullptr;  // iconv name; null: `text` is the source
        std::size_t markLength = 0;            // bytes of a BOM that `text` leaves out
    };

    static Result Decode(ByteBuffer source);
    // The offset in the source bytes of the character at `textOffset` in the
    // decoded text.
    static std::size_t SourceOffset(const Result& decoded, std::size_t textOffset);

private:
    static Result AsUtf8(ByteBuffer source);
    static Result Transcoded(TranscodedText decoded, const char* encoding, std::size_t markLength);
    static Result FromUtf16(const ByteBuffer& source, const char* encoding);
    static Result Refuse(std::string description);
    // The encoding named by the XML declaration at the start of `text`; empty
    // when there is no declaration or it names none.
    static std::string DeclaredEncoding(std::string_view text);
};

}  // namespace loom::access
