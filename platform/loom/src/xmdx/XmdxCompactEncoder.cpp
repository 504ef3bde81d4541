#include "xmdx/XmdxCompactEncoder.h"

#include <limits>

#include "xmdx/XmdxCompactForm.h"

namespace loom::access {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

using Form = XmdxCompactForm;

}  // namespace

void CXmdxCompactEncoder::BeginElement(std::string_view name) {
    const std::uint32_t parent = open_.empty() ? kNone : open_.back();
    if (parent != kNone)
        ++elements_[parent].childCount;
    const auto number = static_cast<std::uint32_t>(elements_.size());
    elements_.push_back({NameNumber(name), parent, 0, 0, attrs_.size(), attrs_.size(), 0});
    open_.push_back(number);
}

void CXmdxCompactEncoder::AddAttribute(std::string_view name, std::u16string_view value) {
    Element& element = elements_[open_.back()];
    Form::AppendVarint(attrs_, NameNumber(name));
    AddValue(value);
    ++element.attrCount;
    element.attrEnd = attrs_.size();
}

void CXmdxCompactEncoder::AddValue(std::u16string_view value) {
    const bool narrow = Form::FitsOneByte(value);
    Form::AppendVarint(attrs_, Form::ValueForm(value.size(), narrow));
    for (const char16_t unit : value) {
        attrs_.push_back(static_cast<std::uint8_t>(unit));
        if (!narrow)
            attrs_.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
}

void CXmdxCompactEncoder::EndElement() {
    Element& element = elements_[open_.back()];
    open_.pop_back();
    element.size += Form::VarintSize(element.name) + Form::VarintSize(element.attrCount) +
                    Form::VarintSize(element.childCount) + (element.attrEnd - element.attrBegin);
    Form::Checked(element.size);
    if (element.parent != kNone)
        elements_[element.parent].size += Form::VarintSize(element.size) + element.size;
}

std::uint32_t CXmdxCompactEncoder::NameNumber(std::string_view name) {
    const auto found = numbers_.find(name);
    if (found != numbers_.end())
        return found->second;
    const auto number = static_cast<std::uint32_t>(names_.size());
    names_.push_back(&numbers_.emplace(std::string(name), number).first->first);
    return number;
}

std::vector<std::uint8_t> CXmdxCompactEncoder::Finish() const {
    std::uint32_t end = 0;
    std::vector<std::uint8_t> out = Form::Prologue(names_, elements_[0].size, end);
    out.reserve(end);
    for (const Element& element : elements_) {
        Form::AppendVarint(out, element.size);
        Form::AppendVarint(out, element.name);
        Form::AppendVarint(out, element.attrCount);
        Form::AppendVarint(out, element.childCount);
        out.insert(out.end(), attrs_.begin() + static_cast<std::ptrdiff_t>(element.attrBegin),
                   attrs_.begin() + static_cast<std::ptrdiff_t>(element.attrEnd));
    }
    return out;
}

}  // namespace loom::access
