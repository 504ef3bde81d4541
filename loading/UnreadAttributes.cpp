#include "loading/UnreadAttributes.h"

#include <loom/access/XmdxNameTexts.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string_view>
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
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t point = NextUtf16CodePoint(text, pos);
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

}  // namespace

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

Subject AttributePlace(const loom::access::CXmlElement& element, int index) {
    const int line = element.GetAttrSourceLine(index);
    return line > 0 ? Subject(TextPosition{line, element.GetAttrSourceColumn(index)})
                    : Subject(&element);
}

namespace {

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

void ReportElementAttributes(const Reporter& reporter, loom::access::CXmlElement* element,
                             const ElementShape& shape) {
    const int count = element->GetAttrCount();
    for (int index = 0; index < count; ++index) {
        const CString name = element->GetAttrName(index);
        if (!IsUnread(shape, name))
            continue;
        ReportUnread(reporter, AttributePlace(*element, index), shape, name);
    }
}

bool IsDeclaredGbk(const ElementShape& shape, std::string_view gbkName) {
    return std::any_of(shape.attributes.begin(), shape.attributes.end(),
                       [&](const AttributeShape& declared) { return declared.gbkName == gbkName; });
}

// Names are compared as stored, in code page 936; only the names that the
// element does not declare are decoded. One that is not GBK is left alone:
// `check` reports its element as one that xmdx dump refuses.
void ReportElementAttributes(const Reporter& reporter, loom::access::CXmdxNameTexts& names,
                             const loom::access::CXmdxElementView& element,
                             const ElementShape& shape) {
    std::uint32_t index = 0;
    element.ForEachRawAttr([&](const loom::access::CXmdxElementView::RawAttr& attr) {
        const std::uint32_t attribute = index++;
        if (IsDeclaredGbk(shape, attr.name))
            return;
        if (const CString* name = names.Of(attr.name))
            ReportUnreadAttribute(reporter, XmdxPlace{element.Offset(), attribute}, shape, *name);
    });
}

// The children of an XML element.
struct XmlTree {
    using Element = loom::access::CXmlElement*;

    static std::uint32_t ChildCount(Element element) { return loading::ChildCount(*element, 1); }
    static std::optional<Element> ChildAt(Element element, std::uint32_t index) {
        Element child = element->GetChildElements(1)->GetAt(index);
        return child ? std::optional(child) : std::nullopt;
    }
    static std::optional<Element> FirstNamed(Element element, const ElementShape& shape) {
        Element child = element->GetChildElementAt(shape.name, 1);
        return child ? std::optional(child) : std::nullopt;
    }
};

// The children of an element of an XMDX document, which names them in code
// page 936.
struct XmdxTree {
    using Element = loom::access::CXmdxElementView;

    static std::uint32_t ChildCount(const Element& element) { return element.ChildCount(); }
    static std::optional<Element> ChildAt(const Element& element, std::uint32_t index) {
        return element.Child(index);
    }
    static std::optional<Element> FirstNamed(const Element& element, const ElementShape& shape) {
        if (shape.gbkName.empty())
            return std::nullopt;
        const std::uint32_t index = element.FindChild(shape.gbkName);
        return index < element.ChildCount() ? std::optional(element.Child(index)) : std::nullopt;
    }
};

// Calls visit(element, shape) for `root` and every element below it that the
// loader reads as `shape` says, with the shape it reads it as, except those
// whose loader reports their other attributes itself, in pre-order. The
// walk keeps, for each open element, the children still to visit: it goes as
// deep as the document without holding every child of a long list at once.
template <class Tree, class Visit>
void ForEachReadElement(const typename Tree::Element& root, const ElementShape& shape,
                        Visit&& visit) {
    using Element = typename Tree::Element;
    // Children of `parent` that the loader reads as `shape`: from `next` on,
    // or only the first of the shape's name.
    struct Run {
        Element parent;
        const ElementShape* shape;
        bool firstNamed;
        std::uint32_t next = 0;
    };
    std::vector<Run> open;
    const auto enter = [&](const Element& element, const ElementShape& elementShape) {
        if (!elementShape.othersReportedByLoader)
            visit(element, elementShape);
        // The last run pushed is walked first: the shape's first children
        // are reported first.
        if (elementShape.nests)
            open.push_back({element, &elementShape, false});
        for (auto child = elementShape.children.rbegin(); child != elementShape.children.rend();
             ++child)
            open.push_back({element, &*child, child->naming == Naming::kFirstNamed});
    };
    enter(root, shape);
    while (!open.empty()) {
        Run& top = open.back();
        const ElementShape& childShape = *top.shape;
        std::optional<Element> child;
        if (top.firstNamed) {
            child = Tree::FirstNamed(top.parent, childShape);
            open.pop_back();
        } else if (top.next == Tree::ChildCount(top.parent)) {
            open.pop_back();
            continue;
        } else {
            child = Tree::ChildAt(top.parent, top.next++);
        }
        if (child)
            enter(*child, childShape);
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
    ForEachReadElement<XmlTree>(root, shape,
                                [&](loom::access::CXmlElement* element, const ElementShape& read) {
                                    ReportElementAttributes(reporter, element, read);
                                });
}

void ReportUnreadAttributes(const Reporter& reporter, const loom::access::CXmdxElementView& root,
                            const ElementShape& shape) {
    if (!reporter)
        return;
    loom::access::CXmdxNameTexts names;
    ForEachReadElement<XmdxTree>(
        root, shape, [&](const loom::access::CXmdxElementView& element, const ElementShape& read) {
            ReportElementAttributes(reporter, names, element, read);
        });
}

}  // namespace kasys::loading
