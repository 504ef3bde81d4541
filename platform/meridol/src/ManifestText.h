#pragma once

#include <atl/CString.h>
#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace meridol::framework {

// The characters of a manifest resource: what pugixml parses, and what a
// failure message points into. Positions are UTF-16 code units after the
// byte-order mark.
class ManifestText {
public:
    // Decodes the resource. Throws MeridolException "<source>: ..." when it
    // does not start with the byte-order mark FF FE, has an odd number of bytes,
    // or holds U+0000 or an unpaired surrogate, which XML text cannot carry.
    ManifestText(const std::vector<unsigned char>& resource, const CString& source);

    std::size_t Size() const { return text_.size(); }
    std::u16string_view Characters() const { return text_; }

    // Parses the first `length` characters followed by `appended` into
    // `document`, keeping the text as written (no end-of-line normalisation,
    // no trimming) but for its references, which pugixml replaces; every kind
    // of markup and the text outside the root become nodes, so that
    // ManifestFormCheck can refuse them.
    pugi::xml_parse_result Parse(pugi::xml_document& document, std::size_t length,
                                 std::u16string_view appended = {}) const;

    // The position of `offset` in the UTF-8 text that pugixml parsed. Look-ups
    // in the order of the text go on from the previous one, so that a walk
    // through the document costs its length once.
    std::size_t CharacterAt(std::ptrdiff_t offset) const;
    // The position of a parsed node's name (elements) or value (texts, markup).
    std::size_t CharacterOf(pugi::xml_node node) const;

    bool At(std::size_t position, std::u16string_view what) const;
    std::size_t SkipSpace(std::size_t position) const;
    // The element name that starts at `position` (empty when none does).
    std::u16string_view NameAt(std::size_t position) const;
    // Just after the tag whose name starts at `nameStart`: the name, blanks and
    // '>' (or "/>" when `emptyElement` is allowed); npos when the tag is not
    // written so.
    std::size_t TagEnd(std::size_t nameStart, bool emptyElement) const;

    // Throws MeridolException "<source>: malformed manifest: <what> at
    // character <position>".
    [[noreturn]] void Fail(const CString& what, std::size_t position) const;

private:
    // pugixml turns the text into UTF-8, the byte-order mark into 3 bytes.
    static constexpr std::size_t kByteOrderMarkBytes = 3;

    void CheckCharacters() const;

    std::u16string text_;
    CString source_;
    // Where the previous CharacterAt ended: a UTF-8 offset and its position.
    mutable std::size_t lastOffset_ = kByteOrderMarkBytes;
    mutable std::size_t lastPosition_ = 0;
};

}  // namespace meridol::framework
