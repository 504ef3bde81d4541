/*
 * Edits, destroys and prints JSON values that may nest to any depth. Compact output and
 * destruction each keep their pending work in a vector, so depth costs heap memory and not call
 * stack, while the readable text form recurses through WriteContainer and WriteEntry and suits
 * shallow values. Both writers append to one string and pick the form of a value from the variant
 * behind value(). Strings are escaped and quoted in the compact form but copied raw into the
 * readable one.
 */
#include "tools/kasysconfig/program/Json.h"

#include <atl/CString.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "loading/NumberText.h"

namespace kasys::tool {
namespace {

// JSON has no infinities and no NaN.
std::string NumberText(double number) {
    // A NaN or an infinity comes out as null, so a reader of the output cannot tell it from a real
    // null.
    return std::isfinite(number) ? loading::NumberText(number) : "null";
}

// The byte must arrive unsigned: as a negative signed char, a byte of a multi-byte UTF-8 sequence
// would pass the test for control characters below and be escaped instead of copied.
void AppendEscapedCharacter(std::string& out, unsigned char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (c < 0x20) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
        return;
    }
    out += static_cast<char>(c);
}

// Invalid UTF-8 becomes U+FFFD, so the output is always valid JSON text.
std::string QuotedString(const std::string& utf8) {
    const std::string valid = CString::FromUtf8(utf8).ToUtf8();
    std::string out = "\"";
    for (const char c : valid)
        AppendEscapedCharacter(out, static_cast<unsigned char>(c));
    out += '"';
    return out;
}

// Compact JSON text of a value of any depth, written with a stack of the open
// containers instead of recursion.
class Serializer {
public:
    explicit Serializer(std::string& out) : out_(out) {}

    void Write(const Json& root) {
        Open(root);
        // Each pass writes one item or member, or one closing bracket, of the innermost open
        // container. For [1,[2]] the pieces are "[" from Open, then "1", ",[", "2", "]" and "]". A
        // scalar root opens nothing, so the loop does not run.
        while (!open_.empty())
            WriteNextOfInnermost();
    }

private:
    struct OpenContainer {
        // Points into the tree being written, which must not change until Write returns.
        const Json* json;
        std::size_t next = 0;  // index of the next item or member to write
    };

    // Writes a scalar, or the opening bracket of a container that is then
    // written item by item.
    void Open(const Json& value) {
        if (std::holds_alternative<Json::Array>(value.value())) {
            out_ += '[';
            open_.push_back({&value});
        } else if (std::holds_alternative<Json::Object>(value.value())) {
            out_ += '{';
            open_.push_back({&value});
        } else {
            WriteScalar(value);
        }
    }

    void WriteScalar(const Json& value) {
        if (const auto* text = std::get_if<std::string>(&value.value()))
            out_ += QuotedString(*text);
        else if (const auto* number = std::get_if<double>(&value.value()))
            out_ += NumberText(*number);
        else if (const auto* flag = std::get_if<bool>(&value.value()))
            out_ += *flag ? "true" : "false";
        else
            out_ += "null";
    }

    void WriteNextOfInnermost() {
        OpenContainer& container = open_.back();
        // The index is advanced before Open is called, because Open may push onto open_ and
        // reallocate it, which would leave `container` dangling.
        const std::size_t index = container.next++;
        if (const auto* items = std::get_if<Json::Array>(&container.json->value())) {
            // Testing for the end before writing a comma or an item makes an empty array come out
            // as [].
            if (index == items->size()) {
                out_ += ']';
                open_.pop_back();
                return;
            }
            if (index)
                out_ += ',';
            Open((*items)[index]);
            return;
        }
        const auto& members = std::get<Json::Object>(container.json->value());
        if (index == members.size()) {
            out_ += '}';
            open_.pop_back();
            return;
        }
        if (index)
            out_ += ',';
        out_ += QuotedString(members[index].first);
        out_ += ':';
        Open(members[index].second);
    }

    std::string& out_;
    std::vector<OpenContainer> open_;
};

// Moves the items or member values of a container into `pending`, leaving the
// container empty.
void MoveChildrenOut(Json::Array* items, Json::Object* members, std::vector<Json>& pending) {
    // At most one of the two pointers is set, as a variant holds one alternative; for a scalar
    // both are null and nothing happens.
    if (items) {
        for (Json& item : *items)
            pending.push_back(std::move(item));
        // Moving a vector leaves it empty, so the items destroyed here have no children left to
        // descend into.
        items->clear();
    } else if (members) {
        for (auto& member : *members)
            pending.push_back(std::move(member.second));
        members->clear();
    }
}

bool IsContainer(const Json& json) {
    return std::holds_alternative<Json::Array>(json.value()) ||
           std::holds_alternative<Json::Object>(json.value());
}

bool IsEmptyContainer(const Json& json) {
    if (const auto* items = std::get_if<Json::Array>(&json.value()))
        return items->empty();
    if (const auto* members = std::get_if<Json::Object>(&json.value()))
        return members->empty();
    return false;
}

// A scalar as plain text: strings without quotes.
std::string ScalarText(const Json& json) {
    if (const auto* text = std::get_if<std::string>(&json.value()))
        return *text;
    // An empty container would otherwise leave a bare label with no lines under it.
    if (IsEmptyContainer(json))
        return "(none)";
    return json.Serialize();
}

// Readable lines, YAML-like: "key: value", nested values indented by two,
// array items marked with "- ".
class TextWriter {
public:
    // The text gathers in out_, which is not reset, so a writer serves for one call.
    std::string Write(const Json& json) {
        if (IsContainer(json) && !IsEmptyContainer(json))
            WriteContainer(json, 0);
        else
            out_ += ScalarText(json) + "\n";
        return out_;
    }

private:
    void WriteContainer(const Json& json, std::size_t indent) {
        if (const auto* members = std::get_if<Json::Object>(&json.value())) {
            for (const auto& [key, value] : *members)
                WriteEntry(indent, key + ":", value);
        } else {
            for (const Json& item : std::get<Json::Array>(json.value()))
                WriteEntry(indent, "-", item);
        }
    }

    void WriteEntry(std::size_t indent, const std::string& label, const Json& value) {
        out_ += std::string(indent, ' ') + label;
        if (!IsContainer(value) || IsEmptyContainer(value)) {
            out_ += " " + ScalarText(value) + "\n";
            return;
        }
        // An object in an array starts on the item's line: "- key: value".
        const bool objectItem = label == "-" && std::holds_alternative<Json::Object>(value.value());
        // The nested lines are written right after the label and joined to it afterwards. For {a:
        // 1, b: 2} in a top-level array, "-" is followed by "  a: 1" and "  b: 2"; replacing the
        // first two blanks by one gives "- a: 1" with b aligned below a. This needs a non-empty
        // container, which the test above ensures. Other nested values get a line break at the
        // mark instead.
        const std::size_t mark = out_.size();
        WriteContainer(value, indent + 2);
        if (objectItem)
            out_.replace(mark, indent + 2, " ");
        else
            out_.insert(mark, "\n");
    }

    std::string out_;
};

}  // namespace

// A replaced member keeps its position and a new one goes to the end. The search is linear, so
// filling a large object key by key takes quadratic time.
Json& Json::Set(const std::string& key, Json value) {
    auto* members = std::get_if<Object>(&value_);
    if (!members)
        throw std::logic_error("Json::Set on a value that is not an object");
    for (auto& member : *members) {
        if (member.first == key) {
            member.second = std::move(value);
            return *this;
        }
    }
    members->emplace_back(key, std::move(value));
    return *this;
}

// Removes every member with this key, as an object built directly from an Object may hold
// duplicates; a missing key changes nothing.
Json& Json::Erase(const std::string& key) {
    auto* members = std::get_if<Object>(&value_);
    if (!members)
        throw std::logic_error("Json::Erase on a value that is not an object");
    std::erase_if(*members, [&key](const auto& member) { return member.first == key; });
    return *this;
}

Json& Json::Append(Json value) {
    auto* items = std::get_if<Array>(&value_);
    if (!items)
        throw std::logic_error("Json::Append on a value that is not an array");
    items->push_back(std::move(value));
    return *this;
}

Json::~Json() {
    // Nested values are taken out and destroyed one level at a time, so that
    // each destructor call meets only empty containers.
    std::vector<Json> pending;
    MoveChildrenOut(std::get_if<Array>(&value_), std::get_if<Object>(&value_), pending);
    while (!pending.empty()) {
        // The value leaves the list before its children are added, since push_back may reallocate
        // `pending`. At the end of the pass it is destroyed as a scalar or an empty container, so
        // its own destructor call goes no deeper.
        Json value = std::move(pending.back());
        pending.pop_back();
        MoveChildrenOut(std::get_if<Array>(&value.value_), std::get_if<Object>(&value.value_),
                        pending);
    }
}

std::string Json::Serialize() const {
    std::string out;
    Serializer(out).Write(*this);
    return out;
}

std::string Json::ToText() const {
    return TextWriter().Write(*this);
}

}  // namespace kasys::tool
