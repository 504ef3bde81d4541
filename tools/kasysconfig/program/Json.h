#pragma once

// A small JSON value for the host program's answers.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kasys::tool {

class Json {
public:
    using Array = std::vector<Json>;
    // Object members keep their insertion order.
    using Object = std::vector<std::pair<std::string, Json>>;

    Json() : value_(nullptr) {}
    Json(std::nullptr_t) : value_(nullptr) {}                          // NOLINT
    Json(bool value) : value_(value) {}                                // NOLINT
    Json(int value) : value_(static_cast<double>(value)) {}            // NOLINT
    Json(long value) : value_(static_cast<double>(value)) {}           // NOLINT
    Json(unsigned long value) : value_(static_cast<double>(value)) {}  // NOLINT
    Json(double value) : value_(value) {}                              // NOLINT
    Json(std::string value) : value_(std::move(value)) {}              // NOLINT: UTF-8
    Json(const char* value) : value_(std::string(value)) {}            // NOLINT: UTF-8
    Json(Array value) : value_(std::move(value)) {}                    // NOLINT
    Json(Object value) : value_(std::move(value)) {}                   // NOLINT

    // Values nest to any depth (a catalog tree can be a million levels deep):
    // destroying and serialising use no recursion; copying does.
    ~Json();
    Json(const Json&) = default;
    Json(Json&&) noexcept = default;
    Json& operator=(const Json&) = default;
    Json& operator=(Json&&) noexcept = default;

    static Json MakeObject() { return Json(Object{}); }
    static Json MakeArray() { return Json(Array{}); }

    // Adds (or replaces) an object member; the value must be an object.
    Json& Set(const std::string& key, Json value);
    // Removes an object member, if there is one; the value must be an object.
    Json& Erase(const std::string& key);
    // Appends to an array; the value must be an array.
    Json& Append(Json value);

    // Compact JSON; whole numbers below 2^53 in magnitude as integers, other
    // numbers in the shortest form that reads back exactly.
    std::string Serialize() const;
    // Short readable text: "key: value" lines for an object, nested values
    // indented. Recursive: for the shallow answers of the commands.
    std::string ToText() const;

    const auto& value() const { return value_; }

private:
    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value_;
};

}  // namespace kasys::tool
