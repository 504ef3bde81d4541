/*
 * Turns a Json value into compact JSON text or into indented lines for people, and supplies the
 * two calls that build such a value. Serialize visits the value with a Serializer, which calls
 * itself for nested arrays and objects and appends everything to one string. ToText walks the same
 * tree with a TextWriter and goes back to the serializer for numbers, booleans and null, so these
 * read alike in both forms. Object members are kept as a list of pairs, so both outputs show them
 * in stored order.
 */
#include "tools/kasysconfig/Json.h"

#include <atl/CString.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace kasys::tool {
namespace {

// Without a precision, to_chars gives the shortest text that reads back as the same double and
// ignores the locale: 5.0 becomes 5, 0.1 stays 0.1. JSON has no form for infinity or NaN, hence
// null.
std::string NumberText(double number) {
    if (!std::isfinite(number))
        return "null";
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (error != std::errc())
        throw std::logic_error("number does not fit its buffer");
    return std::string(buffer, end);
}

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

struct Serializer {
    std::string& out;

    void operator()(std::nullptr_t) const { out += "null"; }
    void operator()(bool value) const { out += value ? "true" : "false"; }
    void operator()(double value) const { out += NumberText(value); }
    void operator()(const std::string& value) const { out += QuotedString(value); }
    void operator()(const Json::Array& items) const {
        out += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i)
                out += ",";
            std::visit(*this, items[i].value());
        }
        out += ']';
    }
    void operator()(const Json::Object& members) const {
        out += '{';
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i)
                out += ",";
            out += QuotedString(members[i].first);
            out += ":";
            std::visit(*this, members[i].second.value());
        }
        out += '}';
    }
};

bool IsContainer(const Json& json) {
    return std::holds_alternative<Json::Array>(json.value()) ||
           std::holds_alternative<Json::Object>(json.value());
}

// False for every scalar, so an empty string is printed as empty text and not as "(none)".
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
    if (IsEmptyContainer(json))
        return "(none)";
    return json.Serialize();
}

// Readable lines, YAML-like: "key: value", nested values indented by two,
// array items marked with "- ".
class TextWriter {
public:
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
        // The nested lines are written first and joined to the label afterwards, at this mark.
        // With indent 0, the item {a: 1, b: 2} first gives "-  a: 1"; replacing the two spaces of
        // indentation by one leaves "- a: 1", with b below it at column 2. In the other cases a
        // line break goes in at the mark, so the nested lines start below the label.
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

Json& Json::Set(const std::string& key, Json value) {
    auto* members = std::get_if<Object>(&value_);
    if (!members)
        throw std::logic_error("Json::Set on a value that is not an object");
    // A known key keeps its place and only gets the new value, so Set never adds a key twice; the
    // search is linear.
    for (auto& member : *members) {
        if (member.first == key) {
            member.second = std::move(value);
            return *this;
        }
    }
    members->emplace_back(key, std::move(value));
    return *this;
}

Json& Json::Append(Json value) {
    auto* items = std::get_if<Array>(&value_);
    if (!items)
        throw std::logic_error("Json::Append on a value that is not an array");
    items->push_back(std::move(value));
    return *this;
}

std::string Json::Serialize() const {
    std::string out;
    std::visit(Serializer{out}, value_);
    return out;
}

std::string Json::ToText() const {
    return TextWriter().Write(*this);
}

}  // namespace kasys::tool
