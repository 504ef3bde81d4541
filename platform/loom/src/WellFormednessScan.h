#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ByteBuffer.h"
#include "loom/access/XmlDocument.h"

namespace loom::access {

// Finds, in a text that pugixml has parsed with its default options, what
// makes it not well-formed XML 1.0 where the parser reads on: further root
// elements, text or CDATA outside the root element, repeated attributes, a
// "<" or a bare "&" in an attribute value, a bare "&" or "]]>" in text, "--"
// inside a comment, an XML declaration that is not the first thing of the text
// or whose version, encoding and standalone are wrong, entities other than the
// five predefined ones, and characters (literal or referenced) that XML 1.0
// does not allow.
//
// Two passes, each linear and without recursion: one over the markup, which
// keeps only the depth of the open elements, and one over the characters.
// Their findings are merged by offset and given lines and columns by
// TextPositions, as the load result counts them.
class WellFormednessScan {
public:
    // `text` is UTF-8, as handed to the parser (a byte-order mark may lead).
    static std::vector<CXmlFault> Faults(ByteBuffer text);

private:
    struct Found {
        std::size_t offset;
        std::string message;
    };
    enum class Context { kText, kAttributeValue };

    explicit WellFormednessScan(std::string_view text) : text_(text) {}

    std::vector<Found> MarkupFaults();
    static std::vector<Found> CharacterFaults(std::string_view text);

    void Markup();
    void StartTag();
    void Attribute();
    void AttributeValue();
    void TextInElement();
    void Comment();
    void ProcessingInstruction();
    // The declaration at the start of the text, from `start` (its "<?xml").
    void XmlDeclaration(std::size_t start, std::string_view declaration);
    void TextOutsideRoot();
    void AddOutsideRoot(std::size_t offset);
    void Doctype();
    // One literal, comment, processing instruction, section or byte of the
    // DOCTYPE; `open` counts the declarations opened inside it.
    void DoctypePart(std::size_t& open);
    void DeclareEntity();
    void ConditionalSection();
    // At "&": a reference, or a bare "&".
    void Reference(Context context);
    void EntityReference(std::size_t start, std::string_view name);
    void CharacterReference(std::size_t start, Context context);
    void AddBareAmpersand(std::size_t offset, Context context);

    bool At(std::string_view what) const { return text_.substr(at_).starts_with(what); }
    // From the cursor, which stands at `open`, past the next `close` (or to
    // the end of the text).
    void SkipSection(std::string_view open, std::string_view close);
    void SkipSpace();
    // The bytes from the cursor up to one of `stops` (or the end), passed over.
    std::string_view TakeUntil(std::string_view stops);
    void Add(std::size_t offset, std::string message);

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t depth_ = 0;          // elements open at the cursor
    std::size_t roots_ = 0;          // elements started at depth 0
    std::size_t tags_ = 0;           // start tags met, the current one included
    std::size_t documentStart_ = 0;  // after the byte-order mark
    bool declared_ = false;          // an XML declaration was met
    // For each attribute name, the number of the last start tag that held it.
    std::unordered_map<std::string_view, std::size_t> lastTagOf_;
    std::unordered_set<std::string_view> declaredEntities_;
    std::vector<Found> found_;
};

}  // namespace loom::access
