#include "tools/kasysconfig/ClassificationReading.h"

#include <loom/Exception.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmFind.h>
#include <loom/access/XmdxElmReader.h>

#include <map>
#include <string>
#include <string_view>

#include "classification/GbkNames.h"
#include "tools/kasysconfig/NumberText.h"
#include "tools/kasysconfig/XmdxElements.h"

namespace kasys::tool {
namespace {

namespace names = kasys::classification;
using loom::access::CXmdxElementView;
using loom::access::CXmdxElmFind;
using loom::access::CXmdxElmReader;
using Part = ClassificationPlace::Part;

ClassificationPlace CatalogItem(std::uint32_t number) {
    return {Part::kCatalog, number};
}

}  // namespace

ClassificationReading::ClassificationReading(loom::access::CXmdxDocumentReader& document) {
    CXmdxElmReader root(document);
    {
        // The catalog is read in place, through the records behind its reader.
        const CXmdxElmReader catalog = root.FindChildElement(names::kCatalogElement);
        ReadCatalog(ViewOf(catalog));
    }
    ReadCategory(root.FindChildElement(names::kCategoryElement));
    FindIgnoredRepeats(root);
}

void ClassificationReading::FindIgnoredRepeats(CXmdxElmReader& root) {
    // Of the root's children, the first "Catalog" and the first "Category"
    // are read. The classification looks at no other child, so damage in
    // one is no concern of it: the search just ends there.
    std::map<std::string, std::uint32_t> firstPositions;
    try {
        CXmdxElmFind children(root);
        for (std::uint32_t position = 0; children.FindNext(); ++position) {
            const std::string_view name = children->GetElementName();
            if (name != names::kCatalogElement && name != names::kCategoryElement)
                continue;
            const auto [first, added] = firstPositions.try_emplace(std::string(name), position);
            if (!added) {
                findings_.push_back({Kind::kIgnoredRepeat,
                                     {Part::kRootChild, position},
                                     CString::FromUtf8(name),
                                     ClassificationPlace{Part::kRootChild, first->second}});
            }
        }
    } catch (const loom::Exception&) {
    }
}

void ClassificationReading::ReadCatalog(const CXmdxElementView& catalog) {
    // The "Catalog" element is the root item: its numbers are read, but the
    // searches never test it, so its ID is not one the catalog holds. The
    // open elements of the walk are kept on the heap.
    ReadNumber(catalog, names::kPriceAttr, 0);
    ReadNumber(catalog, names::kConvertFactorAttr, 0);
    struct Level {
        CXmdxElementView element;
        std::uint32_t next;
    };
    std::uint32_t number = 0;
    std::vector<Level> open{{catalog, 0}};
    while (!open.empty()) {
        Level& top = open.back();
        if (top.next == top.element.ChildCount()) {
            open.pop_back();
            continue;
        }
        const CXmdxElementView child = top.element.Child(top.next++);
        ReadItem(child, ++number);
        if (child.ChildCount() > 0)
            open.push_back({child, 0});
    }
}

void ClassificationReading::ReadItem(const CXmdxElementView& item, std::uint32_t number) {
    const CString classifyId = TextAttr(item, names::kClassifyIdAttr);
    const auto [first, added] = firstItems_.emplace(classifyId.str(), number);
    // Items without an ID are not meant to be found by one.
    if (!added && !classifyId.IsEmpty()) {
        findings_.push_back({Kind::kRepeatedClassifyId, CatalogItem(number), classifyId,
                             CatalogItem(first->second)});
    }
    ReadNumber(item, names::kPriceAttr, number);
    ReadNumber(item, names::kConvertFactorAttr, number);
}

void ClassificationReading::ReadNumber(const CXmdxElementView& item, const char* attribute,
                                       std::uint32_t number) {
    // An absent or empty attribute converts to 0 like any text; only a text
    // that the conversion reads in part, or not at all, loses what is written.
    const CString text = TextAttr(item, attribute);
    if (!text.IsEmpty() && !IsWholeNumber(text))
        findings_.push_back({Kind::kNotANumber, CatalogItem(number), text, std::nullopt});
}

void ClassificationReading::ReadCategory(CXmdxElmReader category) {
    struct Entry {
        std::uint32_t position;
        CString classifyId;
    };
    // Code -> the entry that holds it now.
    std::unordered_map<std::u16string, Entry> entries;
    CXmdxElmFind children(category);
    for (std::uint32_t position = 0; children.FindNext(); ++position) {
        const ClassificationPlace at{Part::kCategory, position};
        const CString code = children->GetTextAttr(names::kCodeAttr, CString());
        const CString classifyId = children->GetTextAttr(names::kClassifyIdAttr, CString());
        const auto [entry, added] = entries.try_emplace(code.str(), Entry{position, classifyId});
        if (!added) {
            // A repeat that maps the code to the same ID loses nothing.
            if (entry->second.classifyId != classifyId) {
                findings_.push_back({Kind::kRepeatedCode, at, code,
                                     ClassificationPlace{Part::kCategory, entry->second.position}});
            }
            entry->second = Entry{position, classifyId};
        }
        if (!firstItems_.contains(classifyId.str()))
            findings_.push_back({Kind::kUnknownClassifyId, at, classifyId, std::nullopt});
    }
}

}  // namespace kasys::tool
