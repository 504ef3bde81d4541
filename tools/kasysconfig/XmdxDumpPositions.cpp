#include "tools/kasysconfig/XmdxDumpPositions.h"

#include <loom/Exception.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElmFind.h>
#include <loom/access/XmdxElmReader.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "classification/GbkNames.h"

namespace kasys::tool {
namespace {

namespace names = kasys::classification;
using loom::access::CXmdxElmFind;
using loom::access::CXmdxElmReader;
using Part = ClassificationPlace::Part;

// The dump indents two blanks per level, up to this depth.
constexpr std::size_t kIndentedLevels = 32;

int StartTagColumn(std::size_t depth) {
    return static_cast<int>(2 * std::min(depth, kIndentedLevels)) + 1;
}

// What the elements of a subtree are to the classification.
enum class Region {
    kRoot,      // the document's root element
    kCatalog,   // the "Catalog" element and its descendants: items
    kCategory,  // the "Category" element: its children are entries
    kOther,     // anything else, entries' descendants included
};

// One open element of the walk, kept on the heap as the walk goes as deep as
// the document. Only elements with children are opened.
struct OpenElement {
    OpenElement(CXmdxElmReader element, Region region)
        : reader(std::move(element)), children(reader), region(region) {}
    CXmdxElmReader reader;
    CXmdxElmFind children;
    Region region;
    std::uint32_t nextChild = 0;  // position of the next child
};

// Numbers the elements as the classification reads them, in document order.
class PlaceCounter {
public:
    // The region of `child` of an element of `parent`'s region. Of the root's
    // children the first "Catalog" and the first "Category" are read.
    Region RegionOf(Region parent, std::string_view child) {
        if (parent != Region::kRoot)
            return parent == Region::kCatalog ? Region::kCatalog : Region::kOther;
        if (!catalogSeen_ && child == names::kCatalogElement) {
            catalogSeen_ = true;
            return Region::kCatalog;
        }
        if (!categorySeen_ && child == names::kCategoryElement) {
            categorySeen_ = true;
            return Region::kCategory;
        }
        return Region::kOther;
    }

    // The places of a child of `parent` that lies in `region`: the
    // "Catalog" element is a child of the root and an item.
    std::vector<ClassificationPlace> PlacesOf(OpenElement& parent, Region region) {
        std::vector<ClassificationPlace> places;
        if (parent.region == Region::kRoot)
            places.push_back({Part::kRootChild, parent.nextChild++});
        if (region == Region::kCatalog)
            places.push_back({Part::kCatalog, nextItem_++});
        if (parent.region == Region::kCategory)
            places.push_back({Part::kCategory, parent.nextChild++});
        return places;
    }

private:
    bool catalogSeen_ = false;
    bool categorySeen_ = false;
    std::uint32_t nextItem_ = 0;
};

}  // namespace

XmdxDumpPositions::XmdxDumpPositions(loom::access::CXmdxDocumentReader& document,
                                     const std::set<ClassificationPlace>& wanted) {
    try {
        Walk(document, wanted);
    } catch (const loom::Exception&) {
        // Damage where the classification does not read: the rest has no position.
    }
}

void XmdxDumpPositions::Walk(loom::access::CXmdxDocumentReader& document,
                             const std::set<ClassificationPlace>& wanted) {
    CXmdxElmReader root(document);
    // An empty document prints no element; a root without children holds
    // nothing the classification reads.
    if (root.GetChildCount() == 0)
        return;
    int line = 2;  // the root's start tag, after the declaration
    PlaceCounter counter;
    std::vector<std::unique_ptr<OpenElement>> open;
    open.push_back(std::make_unique<OpenElement>(std::move(root), Region::kRoot));
    while (!open.empty()) {
        OpenElement& top = *open.back();
        if (!top.children.FindNext()) {
            ++line;  // its end tag
            open.pop_back();
            continue;
        }
        CXmdxElmReader child(top.children->Detach());
        ++line;
        const Region region = counter.RegionOf(top.region, child.GetElementName());
        for (const ClassificationPlace& place : counter.PlacesOf(top, region)) {
            if (wanted.contains(place))
                positions_[place] = Position{line, StartTagColumn(open.size())};
        }
        if (child.GetChildCount() > 0)
            open.push_back(std::make_unique<OpenElement>(std::move(child), region));
    }
}

XmdxDumpPositions::Position XmdxDumpPositions::Of(const ClassificationPlace& place) const {
    const auto found = positions_.find(place);
    return found == positions_.end() ? Position() : found->second;
}

}  // namespace kasys::tool
