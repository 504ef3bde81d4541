#include "tools/kasysconfig/ClassificationReading.h"

#include <loom/Exception.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmFind.h>
#include <loom/access/XmdxElmReader.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>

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

ClassificationPlace CategoryEntry(std::uint32_t position) {
    return {Part::kCategory, position};
}

constexpr std::uint32_t kFnvOffset = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

// The order of the sorted tables: by hash, then by value.
template <class Key>
auto Ordered(const Key& key) {
    return std::tie(key.hash, key.value);
}

}  // namespace

// The value of the attribute with its hash (FNV-1a over the stored bytes).
ClassificationReading::StoredKey ClassificationReading::KeyOf(const CXmdxElementView& element,
                                                              const char* attribute) {
    const std::string_view value = StoredAttr(element, attribute);
    std::uint32_t hash = kFnvOffset;
    for (const char byte : value)
        hash = (hash ^ static_cast<std::uint8_t>(byte)) * kFnvPrime;
    return {hash, value};
}

ClassificationReading::ClassificationReading(loom::access::CXmdxDocumentReader& document) {
    // Both halves are read in place, through the records behind their readers.
    CXmdxElmReader root(document);
    {
        const CXmdxElmReader catalog = root.FindChildElement(names::kCatalogElement);
        ReadCatalog(ViewOf(catalog));
    }
    {
        const CXmdxElmReader category = root.FindChildElement(names::kCategoryElement);
        ReadCategory(ViewOf(category));
    }
    FindIgnoredRootChildren(root);
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.at, a.kind) < std::tie(b.at, b.kind);
    });
}

CString ClassificationReading::TextOf(const Finding& finding) {
    if (finding.kind == Kind::kIgnoredRepeat)
        return CString::FromUtf8(finding.value);  // "Catalog" or "Category"
    return DecodeStored(finding.value);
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
        const CXmdxElementView item = top.element.Child(top.next++);
        items_.push_back({KeyOf(item, names::kClassifyIdAttr), ++number});
        ReadNumber(item, names::kPriceAttr, number);
        ReadNumber(item, names::kConvertFactorAttr, number);
        if (item.ChildCount() > 0)
            open.push_back({item, 0});
    }
    FindRepeatedClassifyIds();
}

void ClassificationReading::ReadNumber(const CXmdxElementView& item, const char* attribute,
                                       std::uint32_t number) {
    // An absent or empty attribute converts to 0 like any text; only a text
    // that the conversion reads in part, or not at all, loses what is written.
    const std::string_view stored = StoredAttr(item, attribute);
    if (stored.empty())
        return;
    if (!IsWholeNumber(DecodeStored(stored)))
        findings_.push_back({Kind::kNotANumber, CatalogItem(number), stored, std::nullopt});
}

void ClassificationReading::FindRepeatedClassifyIds() {
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return std::tuple_cat(Ordered(a.classifyId), std::tie(a.number)) <
               std::tuple_cat(Ordered(b.classifyId), std::tie(b.number));
    });
    // Items without an ID are not meant to be found by one.
    for (std::size_t first = 0, next = 1; next < items_.size(); ++next) {
        const StoredKey& id = items_[next].classifyId;
        if (Ordered(id) != Ordered(items_[first].classifyId)) {
            first = next;
        } else if (!id.value.empty()) {
            findings_.push_back({Kind::kRepeatedClassifyId, CatalogItem(items_[next].number),
                                 id.value, CatalogItem(items_[first].number)});
        }
    }
}

void ClassificationReading::ReadCategory(const CXmdxElementView& category) {
    std::vector<Entry> entries;
    entries.reserve(category.ChildCount());
    for (std::uint32_t position = 0; position < category.ChildCount(); ++position) {
        const CXmdxElementView entry = category.Child(position);
        entries.push_back(
            {KeyOf(entry, names::kCodeAttr), KeyOf(entry, names::kClassifyIdAttr), position});
    }
    FindUnknownClassifyIds(entries);
    FindRepeatedCodes(std::move(entries));
}

void ClassificationReading::FindRepeatedCodes(std::vector<Entry> entries) {
    // A later entry of a code replaces the one before it; one that maps the
    // code to the same ID loses nothing.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return Ordered(a.code) < Ordered(b.code);
    });
    for (std::size_t next = 1; next < entries.size(); ++next) {
        const Entry& earlier = entries[next - 1];
        const Entry& entry = entries[next];
        if (Ordered(entry.code) == Ordered(earlier.code) &&
            entry.classifyId.value != earlier.classifyId.value) {
            findings_.push_back({Kind::kRepeatedCode, CategoryEntry(entry.position),
                                 entry.code.value, CategoryEntry(earlier.position)});
        }
    }
}

void ClassificationReading::FindUnknownClassifyIds(std::vector<Entry> entries) {
    // Both tables in the same order, walked side by side.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return Ordered(a.classifyId) < Ordered(b.classifyId);
    });
    auto item = items_.begin();
    for (const Entry& entry : entries) {
        while (item != items_.end() && Ordered(item->classifyId) < Ordered(entry.classifyId))
            ++item;
        if (item == items_.end() || Ordered(item->classifyId) != Ordered(entry.classifyId)) {
            findings_.push_back({Kind::kUnknownClassifyId, CategoryEntry(entry.position),
                                 entry.classifyId.value, std::nullopt});
        }
    }
}

void ClassificationReading::FindIgnoredRootChildren(CXmdxElmReader& root) {
    // Of the root's children, the first "Catalog" and the first "Category"
    // are read. The classification looks at no other child, so damage in
    // one is no concern of it: the search just ends there.
    std::map<std::string, std::uint32_t> firstPositions;
    try {
        CXmdxElmFind children(root);
        for (std::uint32_t position = 0; children.FindNext(); ++position) {
            const std::string_view name = children->GetElementName();
            if (name != names::kCatalogElement && name != names::kCategoryElement) {
                findings_.push_back(
                    {Kind::kIgnoredElement, {Part::kRootChild, position}, {}, std::nullopt});
                continue;
            }
            const auto [first, added] = firstPositions.try_emplace(std::string(name), position);
            if (!added) {
                findings_.push_back({Kind::kIgnoredRepeat,
                                     {Part::kRootChild, position},
                                     name,
                                     ClassificationPlace{Part::kRootChild, first->second}});
            }
        }
    } catch (const loom::Exception&) {
    }
}

}  // namespace kasys::tool
