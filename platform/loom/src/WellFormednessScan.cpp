/*
 * Scans a UTF-8 text for departures from XML 1.0 and returns them with line, column and message
 * instead of stopping at the first. One pass walks the markup: at_ moves forward through the text,
 * the handlers leave it behind what they read, and depth_ and roots_ tell whether it is inside,
 * before or after the root element. Another pass looks at single characters, wherever they stand.
 * Both record byte offsets, which are merged and turned into positions together at the end. Entity
 * names declared in a DOCTYPE are collected on the way and change the message for later
 * references.
 */
#include "WellFormednessScan.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>

#include "TextPositions.h"

namespace loom::access {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kSpace = " \t\r\n";
constexpr std::string_view kDoctype = "<!DOCTYPE";
constexpr std::string_view kEntity = "<!ENTITY";
constexpr std::string_view kPredefinedEntities[] = {"lt", "gt", "amp", "apos", "quot"};
constexpr std::string_view kDeclarationStart = "<?xml";
// What an XML declaration holds, in this order, each at most once.
constexpr std::string_view kPseudoAttributes[] = {"version", "encoding", "standalone"};
// Character references from here on name no character; larger values are
// read as this one, so that they cannot overflow.
constexpr char32_t kBeyondUnicode = 0x110000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A byte of an XML name, taken broadly: ASCII letters and digits, "_:-.", and
// every byte of a character beyond ASCII.
bool IsNameByte(char c) {
    return static_cast<unsigned char>(c) >= 0x80 || IsDigit(c) || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c == '-' || c == '.';
}

// The longest start of `text` whose bytes `keep` accepts.
std::string_view PrefixOf(std::string_view text, bool (*keep)(char)) {
    return text.substr(0, std::find_if_not(text.begin(), text.end(), keep) - text.begin());
}

// The XML name at the start of `text`, or empty.
std::string_view NameAt(std::string_view text) {
    const bool startsName = !text.empty() && IsNameByte(text[0]) && !IsDigit(text[0]) &&
                            text[0] != '-' && text[0] != '.';
    return startsName ? PrefixOf(text, IsNameByte) : std::string_view();
}

int DigitValue(char digit) {
    if (IsDigit(digit))
        return digit - '0';
    // Setting bit 0x20 turns "A" (0x41) into "a" (0x61), so both give 10; the argument must
    // already be known to be a hexadecimal digit.
    return (digit | 0x20) - 'a' + 10;  // a-f or A-F
}

char32_t CodePointOf(std::string_view digits, int base) {
    char32_t value = 0;
    for (const char digit : digits) {
        // value is below 0x110000 here, so even times 16 plus 15 it is at most 0x10FFFFF and fits
        // 32 bits. Decimal "1114112" reaches 0x110000 at its last digit.
        value = value * base + DigitValue(digit);
        if (value >= kBeyondUnicode)
            return kBeyondUnicode;
    }
    return value;
}

// The production Char of XML 1.0.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c < kBeyondUnicode);
}

// The character at `offset` when XML 1.0 does not allow it. The text is valid
// UTF-8 without surrogates, so only C0 controls, U+FFFE and U+FFFF can be such.
std::optional<char32_t> ForbiddenAt(std::string_view text, std::size_t offset) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    if (byte < 0x20 && !IsXmlChar(byte))
        return byte;
    // 0xEF starts a character and is no continuation byte, so a caller may ask at every byte
    // offset and still get a character once at most. A byte-order mark (EF BB BF) matches neither
    // test below.
    if (byte != 0xEF)
        return std::nullopt;
    const std::string_view rest = text.substr(offset);
    if (rest.starts_with("\xEF\xBF\xBE"))
        return 0xFFFE;
    if (rest.starts_with("\xEF\xBF\xBF"))
        return 0xFFFF;
    return std::nullopt;
}

// "<?xml" followed by a blank or "?>": the XML declaration, not a processing
// instruction whose target merely starts with "xml".
bool IsXmlDeclaration(std::string_view instruction) {
    // substr throws when its start lies beyond the end, and an unclosed instruction such as "<?x"
    // is shorter than "<?xml".
    const std::string_view rest =
        instruction.substr(std::min(instruction.size(), kDeclarationStart.size()));
    return instruction.starts_with(kDeclarationStart) &&
           (rest.starts_with("?>") || (!rest.empty() && kSpace.find(rest[0]) != kSpace.npos));
}

// VersionNum of XML 1.0: "1." and digits.
bool IsXml1Version(std::string_view version) {
    // The size test asks for a digit after "1.", because all_of accepts an empty range: "1.0"
    // passes, "1." does not.
    return version.size() > 2 && version.starts_with("1.") &&
           std::all_of(version.begin() + 2, version.end(), IsDigit);
}

struct PseudoAttribute {
    std::size_t offset;  // of the name
    std::string_view name;
    std::string_view value;
};

// The next name="value" of an XML declaration from `at` in `text` (the
// declaration's inside), moving `at` past it; nothing where none follows.
std::optional<PseudoAttribute> NextPseudoAttribute(std::string_view text, std::size_t& at) {
    at = std::min(text.find_first_not_of(kSpace, at), text.size());
    const std::string_view name = NameAt(text.substr(at));
    if (name.empty())
        return std::nullopt;
    const std::size_t offset = at;
    at = std::min(text.find_first_not_of(kSpace, at + name.size()), text.size());
    if (at == text.size() || text[at] != '=')
        return std::nullopt;
    at = std::min(text.find_first_not_of(kSpace, at + 1), text.size());
    if (at == text.size() || (text[at] != '"' && text[at] != '\''))
        return std::nullopt;
    // The value ends at the same kind of quote that opened it, so 'a"b' is one value.
    const std::size_t close = text.find(text[at], at + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    const std::string_view value = text.substr(at + 1, close - at - 1);
    at = close + 1;
    return PseudoAttribute{offset, name, value};
}

std::string ForbiddenCharacterMessage(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return std::string(c < 0x20 ? "control character " : "character ") + name +
           " is not allowed in XML 1.0";
}

}  // namespace

// Takes the buffer by value: both scans read it through `whole`, then it moves into TextPositions,
// so `whole` must not be used after that. The messages own their text and outlive the buffer.
std::vector<CXmlFault> WellFormednessScan::Faults(ByteBuffer text) {
    const std::string_view whole(text.data(), text.size());
    std::vector<Found> markup = WellFormednessScan(whole).MarkupFaults();
    std::vector<Found> characters = CharacterFaults(whole);
    std::vector<Found> found;
    found.reserve(markup.size() + characters.size());
    // On equal offsets merge takes from the first list, so a byte 0x01 before the root element is
    // reported as text before the root, then as a control character.
    std::merge(std::make_move_iterator(markup.begin()), std::make_move_iterator(markup.end()),
               std::make_move_iterator(characters.begin()),
               std::make_move_iterator(characters.end()), std::back_inserter(found),
               [](const Found& a, const Found& b) { return a.offset < b.offset; });

    std::vector<std::size_t> offsets;
    offsets.reserve(found.size());
    for (const Found& fault : found)
        offsets.push_back(fault.offset);
    const std::vector<TextPositions::Position> positions =
        TextPositions(std::move(text)).AtAscending(offsets);
    std::vector<CXmlFault> faults;
    faults.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        faults.push_back({positions[i].line, positions[i].column, std::move(found[i].message)});
    return faults;
}

std::vector<WellFormednessScan::Found> WellFormednessScan::MarkupFaults() {
    if (At(kUtf8Mark))
        at_ = kUtf8Mark.size();
    // A declaration right after the byte-order mark still counts as standing at the start; one
    // after a blank does not.
    documentStart_ = at_;
    while (at_ < text_.size()) {
        if (text_[at_] == '<')
            Markup();
        else if (depth_ > 0)
            TextInElement();
        else
            TextOutsideRoot();
    }
    // Moves the list out, so a scan object serves one call.
    return std::move(found_);
}

std::vector<WellFormednessScan::Found> WellFormednessScan::CharacterFaults(std::string_view text) {
    std::vector<Found> found;
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        if (const std::optional<char32_t> c = ForbiddenAt(text, offset))
            found.push_back({offset, ForbiddenCharacterMessage(*c)});
    }
    return found;
}

void WellFormednessScan::Markup() {
    if (At("<!--")) {
        Comment();
    } else if (At("<![CDATA[")) {
        if (depth_ == 0)
            AddOutsideRoot(at_);
        SkipSection("<![CDATA[", "]]>");
    } else if (At(kDoctype)) {
        Doctype();
    } else if (At("<?")) {
        ProcessingInstruction();
    } else if (At("</")) {
        SkipSection("</", ">");
        // A stray end tag at depth 0 leaves the depth at 0.
        if (depth_ > 0)
            --depth_;
    } else {
        StartTag();
    }
}

// Reads a whole start tag. Only one closed by a plain ">" deepens depth_, so after a root written
// "<a/>" the scan is outside the root again.
void WellFormednessScan::StartTag() {
    const std::size_t start = at_++;
    const std::string_view name = TakeUntil(" \t\r\n/>");
    ++tags_;
    // roots_ goes up only at depth 0. For "<a/><b/><c/>", b makes it 2 and is called second, c
    // makes it 3 and is called further.
    if (depth_ == 0 && ++roots_ > 1) {
        Add(start, std::string(roots_ == 2 ? "second" : "further") + " root element <" +
                       std::string(name) + ">: the loaders read the first");
    }
    for (SkipSpace(); at_ < text_.size() && !At("/>") && !At(">"); SkipSpace())
        Attribute();
    if (At(">"))
        ++depth_;
    SkipSection("", ">");
}

// The start tag calls it neither at a blank nor at the tag's end, so it takes
// a name or an "=": the scan always moves on.
void WellFormednessScan::Attribute() {
    const std::size_t start = at_;
    const std::string_view name = TakeUntil(" \t\r\n=>");
    // Holds the number of the last tag that used this name, so nothing needs clearing between
    // tags. In "<a x='1' x='2'><b x='3'>" the second x finds its own tag's number and is reported;
    // b has a new number, so its x is not.
    std::size_t& lastTag = lastTagOf_[name];
    if (lastTag == tags_) {
        Add(start, "attribute \"" + std::string(name) +
                       "\" repeats one earlier in the tag: the first is read");
    }
    lastTag = tags_;
    SkipSpace();
    if (At("="))
        ++at_;
    SkipSpace();
    if (At("\"") || At("'"))
        AttributeValue();
}

void WellFormednessScan::AttributeValue() {
    // The quote that opened the value comes first, since only that kind closes it. The array has
    // no NUL, so its length has to be passed along.
    const char stops[] = {text_[at_++], '<', '&'};
    while (at_ < text_.size()) {
        TakeUntil(std::string_view(stops, std::size(stops)));
        if (At(std::string_view(stops, 1))) {
            ++at_;
            return;
        }
        if (At("<"))
            Add(at_++, "\"<\" in an attribute value");
        else if (At("&"))
            Reference(Context::kAttributeValue);
    }
}

void WellFormednessScan::TextInElement() {
    TakeUntil("<&]");
    if (At("&")) {
        Reference(Context::kText);
    } else if (At("]]>")) {
        Add(at_, "\"]]>\" in text");
        at_ += 3;
    } else if (At("]")) {
        // A lone "]" has to be stepped over, or TakeUntil would stop at it again. In "]]]>" the
        // first is passed here and the "]]>" behind it is found next.
        ++at_;
    }
}

// "--" may only close a comment: the first other one is reported.
void WellFormednessScan::Comment() {
    const std::size_t body = at_ + 4;
    const std::size_t close = std::min(text_.find("-->", body), text_.size());
    at_ = std::min(close + 3, text_.size());
    // In "<!--a--->" the "-->" is at 6 but the first "--" at 5, so it is reported; in "<!--a-->"
    // both are at 5. In an unclosed comment any "--" is reported, as close is then the text's
    // size.
    const std::size_t dashes = text_.find("--", body);
    if (dashes < close)
        Add(dashes, "\"--\" in a comment");
}

void WellFormednessScan::ProcessingInstruction() {
    const std::size_t start = at_;
    SkipSection("<?", "?>");
    const std::string_view instruction = text_.substr(start, at_ - start);
    if (!IsXmlDeclaration(instruction))
        return;
    if (start != documentStart_)
        Add(start, declared_ ? "second XML declaration"
                             : "XML declaration not at the start of the document");
    else
        XmlDeclaration(start, instruction);
    // Set after the message is chosen: the first declaration, if misplaced, is called not at the
    // start, and those after it second.
    declared_ = true;
}

// version="1.x", then encoding and standalone="yes" or "no" where given.
void WellFormednessScan::XmlDeclaration(std::size_t start, std::string_view declaration) {
    const std::string_view inside = declaration.substr(
        0, declaration.ends_with("?>") ? declaration.size() - 2 : declaration.size());
    std::size_t at = kDeclarationStart.size();
    std::size_t next = 0;  // the first of kPseudoAttributes that may still come
    bool versioned = false;
    while (const std::optional<PseudoAttribute> attribute = NextPseudoAttribute(inside, at)) {
        const std::string name(attribute->name);
        const std::size_t kind =
            std::ranges::find(kPseudoAttributes, attribute->name) - std::begin(kPseudoAttributes);
        const std::size_t offset = start + attribute->offset;
        if (kind == std::size(kPseudoAttributes)) {
            Add(offset, "\"" + name +
                            "\" in the XML declaration, which holds version, encoding and "
                            "standalone only");
            continue;
        }
        // With encoding first (kind 1), next becomes 2, so a version after it (kind 0) is out of
        // order; a second encoding (1 < 2) is caught by the same test.
        if (kind < next) {
            Add(offset, "\"" + name +
                            "\" out of order in the XML declaration: version, encoding, "
                            "standalone, each once");
            continue;
        }
        next = kind + 1;
        versioned = versioned || kind == 0;
        const std::string value(attribute->value);
        if (kind == 0 && !IsXml1Version(attribute->value))
            Add(offset, "version \"" + value + "\" in the XML declaration is not 1.x");
        if (kind == 2 && value != "yes" && value != "no")
            Add(offset, "standalone \"" + value +
                            "\" in the XML declaration is neither \"yes\" nor \"no\"");
    }
    if (!versioned)
        Add(start, "XML declaration without version");
}

// Character data between the markup outside the root element: blanks are
// allowed there, anything else is not.
void WellFormednessScan::TextOutsideRoot() {
    const std::size_t start = at_;
    // A run of text gives one fault, at its first byte that is no blank: "  x y <a>" is reported
    // at offset 2 from its start.
    const std::size_t text = TakeUntil("<").find_first_not_of(kSpace);
    if (text != std::string_view::npos)
        AddOutsideRoot(start + text);
}

void WellFormednessScan::AddOutsideRoot(std::size_t offset) {
    Add(offset, roots_ == 0 ? "text before the root element" : "text after the root element");
}

// The DOCTYPE up to its closing ">". Quoted literals, comments, processing
// instructions and conditional sections are passed over whole, so that
// nothing in them opens or closes anything; every other "<!" opens a
// declaration that the next free ">" closes.
void WellFormednessScan::Doctype() {
    // In "<!DOCTYPE a [<!ELEMENT a ANY>]>" the inner "<!" raises open to 1 and its ">" lowers it
    // to 0, so the last ">" ends the DOCTYPE.
    at_ += kDoctype.size();
    std::size_t open = 0;  // declarations opened inside and not yet closed
    while (at_ < text_.size() && !(text_[at_] == '>' && open == 0))
        DoctypePart(open);
    at_ = std::min(at_ + 1, text_.size());
}

// The order of the tests matters: "<!--" and "<![" also start with "<!" and would count as
// declarations if tested after it.
void WellFormednessScan::DoctypePart(std::size_t& open) {
    if (At("\"") || At("'")) {
        const std::string_view quote = text_.substr(at_, 1);
        SkipSection(quote, quote);
    } else if (At("<!--")) {
        Comment();
    } else if (At("<?")) {
        ProcessingInstruction();
    } else if (At("<![")) {
        ConditionalSection();
    } else if (At("<!")) {
        // DeclareEntity only looks ahead. at_ then passes "<!" alone, so quoted text in the
        // declaration still reaches the quote branch, where a ">" closes nothing.
        if (At(kEntity))
            DeclareEntity();
        ++open;
        at_ += 2;
    } else {
        // The caller stops at a ">" when open is 0, so here it is at least 1 and cannot wrap.
        if (At(">"))
            --open;
        ++at_;
    }
}

// "<!ENTITY" S Name declares a general entity; "<!ENTITY" S "%" a parameter
// entity, which text cannot refer to.
void WellFormednessScan::DeclareEntity() {
    const std::string_view rest = text_.substr(at_ + kEntity.size());
    const std::size_t name = rest.find_first_not_of(kSpace);
    if (name == 0 || name == std::string_view::npos)
        return;  // "<!ENTITYX": no entity declaration
    const std::string_view entity = NameAt(rest.substr(name));
    if (!entity.empty())
        declaredEntities_.insert(entity);
}

// "<![" ... "]]>", nested sections included.
void WellFormednessScan::ConditionalSection() {
    std::size_t open = 0;
    at_ += 3;
    while (at_ < text_.size()) {
        if (At("<![")) {
            ++open;
            at_ += 3;
        } else if (At("]]>")) {
            at_ += 3;
            // Compared before it is lowered: with one nested section the first "]]>" finds 1 and
            // goes on, the second finds 0 and returns.
            if (open-- == 0)
                return;
        } else {
            ++at_;
        }
    }
}

// Passes only the "&" when no name with a ";" follows, so what comes after is scanned as usual: in
// "&a&lt;" the first "&" is bare and "&lt;" is still recognised.
void WellFormednessScan::Reference(Context context) {
    const std::size_t start = at_++;
    if (At("#")) {
        CharacterReference(start, context);
        return;
    }
    const std::string_view name = NameAt(text_.substr(at_));
    if (name.empty() || !text_.substr(at_ + name.size()).starts_with(';')) {
        AddBareAmpersand(start, context);
        return;
    }
    at_ += name.size() + 1;
    EntityReference(start, name);
}

void WellFormednessScan::EntityReference(std::size_t start, std::string_view name) {
    if (std::ranges::find(kPredefinedEntities, name) != std::end(kPredefinedEntities))
        return;
    const std::string written = "\"&" + std::string(name) + ";\"";
    if (declaredEntities_.contains(name))
        Add(start, "entity " + written +
                       " declared in the DOCTYPE is never expanded: it is kept as written");
    else
        Add(start, "undefined entity " + written + " is kept as written");
}

void WellFormednessScan::CharacterReference(std::size_t start, Context context) {
    ++at_;  // "#"
    // Only a small "x" marks hexadecimal, as in XML: "&#X41;" has no digits here and is reported
    // as a bare ampersand.
    const bool hex = At("x");
    at_ += hex ? 1 : 0;
    const std::string_view digits = PrefixOf(text_.substr(at_), hex ? IsHexDigit : IsDigit);
    at_ += digits.size();
    if (digits.empty() || !At(";")) {
        AddBareAmpersand(start, context);
        return;
    }
    ++at_;
    const char32_t c = CodePointOf(digits, hex ? 16 : 10);
    // 0 and kBeyondUnicode would fail IsXmlChar as well, so they are tested first to get their own
    // messages; "&#xD800;", a surrogate, reaches the last test.
    if (c == 0)
        Add(start, ForbiddenCharacterMessage(c) + ": the value ends before it");
    else if (c == kBeyondUnicode)
        Add(start, "character reference \"" + std::string(text_.substr(start, at_ - start)) +
                       "\" is beyond Unicode");
    else if (!IsXmlChar(c))
        Add(start, ForbiddenCharacterMessage(c));
}

void WellFormednessScan::AddBareAmpersand(std::size_t offset, Context context) {
    Add(offset,
        context == Context::kText ? "bare \"&\" in text" : "bare \"&\" in an attribute value");
}

// The search starts behind `open`, so a quote does not close itself and the "?" of "<?>" is not
// used twice. Where no close follows, the rest of the text is skipped.
void WellFormednessScan::SkipSection(std::string_view open, std::string_view close) {
    const std::size_t end = text_.find(close, at_ + open.size());
    at_ = end == std::string_view::npos ? text_.size() : end + close.size();
}

void WellFormednessScan::SkipSpace() {
    at_ = std::min(text_.find_first_not_of(kSpace, at_), text_.size());
}

std::string_view WellFormednessScan::TakeUntil(std::string_view stops) {
    const std::size_t end = std::min(text_.find_first_of(stops, at_), text_.size());
    const std::string_view taken = text_.substr(at_, end - at_);
    at_ = end;
    return taken;
}

void WellFormednessScan::Add(std::size_t offset, std::string message) {
    found_.push_back({offset, std::move(message)});
}

}  // namespace loom::access
