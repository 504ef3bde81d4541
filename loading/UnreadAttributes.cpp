#include "loading/UnreadAttributes.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "loading/ReportMessages.h"
#include "loading/XmlWalk.h"

namespace kasys::loading {
namespace {

// The code points of a text, each ASCII letter upper-cased (the only letters
// whose case the platform changes); a lone surrogate stands for itself.
std::u32string FoldedCodePoints(std::u16string_view text) {
    std::u32string points;
    points.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        char32_t point = text[index];
        if (point >= 0xD800 && point < 0xDC00 && index + 1 < text.size() &&
            text[index + 1] >= 0xDC00 && text[index + 1] < 0xE000)
            point = 0x10000 + ((point - 0xD800) << 10) + (text[++index] - 0xDC00);
        if (point >= U'a' && point <= U'z')
            point -= U'a' - U'A';
        points.push_back(point);
    }
    return points;
}

// The edits that turn `a` into `b`: a character put in, left out or changed,
// or two neighbours swapped.
std::size_t EditDistance(const std::u32string& a, const std::u32string& b) {
    // Three rows of the table: the one before the last, the last, this one.
    std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
    std::iota(last.begin(), last.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + changed});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

// The edits a slip for `read` may hold.
std::size_t SlipLimit(const std::u32string& read) {
    return read.size() >= 8 ? 2 : 1;
}

// Attributes that XML and XML Schema give meaning to, which editors add.
bool IsXmlOwn(std::u16string_view name) {
    return name == u"xmlns" || name.starts_with(u"xmlns:") || name.starts_with(u"xml:") ||
           name.starts_with(u"xsi:");
}

bool IsDeclared(const ElementShape& shape, std::u16string_view name) {
    return std::any_of(shape.attributes.begin(), shape.attributes.end(),
                       [&](const AttributeShape& declared) { return declared.name == name; });
}

// The attribute the element reads that `written` is closest to, when it may
// be a slip for it; null otherwise.
const AttributeShape* ClosestRead(const ElementShape& shape, std::u16string_view written) {
    const std::u32string folded = FoldedCodePoints(written);
    const AttributeShape* closest = nullptr;
    std::size_t closestEdits = 0;
    for (const AttributeShape& declared : shape.attributes) {
        if (!declared.read)
            continue;
        const std::u32string read = FoldedCodePoints(declared.name);
        const std::size_t edits = EditDistance(folded, read);
        if (edits <= SlipLimit(read) && (!closest || edits < closestEdits)) {
            closest = &declared;
            closestEdits = edits;
        }
    }
    return closest;
}

void ReportUnread(const Reporter& reporter, const Subject& at, const ElementShape& shape,
                  const CString& name) {
    const std::string written = "attribute " + Quoted(name) + " is not read";
    if (const AttributeShape* const meant = ClosestRead(shape, name.view()))
        reporter.Warn(at, [&] {
            return RuledMessage(ReportRule::kMisspeltAttribute,
                                written + "; did you mean " + Quoted(meant->name) + "?");
        });
    else
        reporter.Note(at, [&] { return RuledMessage(ReportRule::kUnreadAttribute, written); });
}

bool IsUnread(const ElementShape& shape, const CString& name) {
    return !IsDeclared(shape, name.view()) && !IsXmlOwn(name.view());
}

void ReportElementAttributes(const Reporter& reporter, const loom::access::CXmlElement& element,
                             const ElementShape& shape) {
    const int count = element.GetAttrCount();
    for (int index = 0; index < count; ++index) {
        const CString name = element.GetAttrName(index);
        if (!IsUnread(shape, name))
            continue;
        const int line = element.GetAttrSourceLine(index);
        const Subject at = line > 0
                               ? Subject(TextPosition{line, element.GetAttrSourceColumn(index)})
                               : Subject(&element);
        ReportUnread(reporter, at, shape, name);
    }
}

}  // namespace

bool IsCloseName(std::u16string_view written, std::u16string_view read) {
    const std::u32string readPoints = FoldedCodePoints(read);
    return EditDistance(FoldedCodePoints(written), readPoints) <= SlipLimit(readPoints);
}

void ReportUnreadAttribute(const Reporter& reporter, const Subject& at, const ElementShape& shape,
                           const CString& name) {
    if (IsUnread(shape, name))
        ReportUnread(reporter, at, shape, name);
}

void ReportUnreadAttributes(const Reporter& reporter, loom::access::CXmlElement* root,
                            const ElementShape& shape) {
    if (!reporter || !root)
        return;
    // The elements still to visit, each with the shape the loader reads it as.
    std::vector<std::pair<loom::access::CXmlElement*, const ElementShape*>> open{{root, &shape}};
    while (!open.empty()) {
        const auto [element, elementShape] = open.back();
        open.pop_back();
        ReportElementAttributes(reporter, *element, *elementShape);
        if (elementShape->nests)
            ForEachChild(element, [&](loom::access::CXmlElement& child) {
                open.emplace_back(&child, elementShape);
            });
        for (const ElementShape& childShape : elementShape->children) {
            if (childShape.naming == Naming::kFirstNamed) {
                if (loom::access::CXmlElement* child =
                        element->GetChildElementAt(childShape.name, 1))
                    open.emplace_back(child, &childShape);
                continue;
            }
            ForEachChild(element, [&](loom::access::CXmlElement& child) {
                open.emplace_back(&child, &childShape);
            });
        }
    }
}

}  // namespace kasys::loading
