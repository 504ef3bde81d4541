#include "tools/kasysconfig/check/XmdxDumpPositions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <loom/Exception.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmReader.h>
#include <loom/access/XmdxFileDataReadStream.h>
#include <loom/commkit/FileToolkit.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "loading/GbkNames.h"

namespace kasys::tool {
namespace {

namespace names = kasys::loading;
using loom::access::CXmdxElementView;
using loom::access::CXmdxElmReader;
using Part = loading::XmdxPlace::Part;

// The record behind `element`; the empty element when the reader has none
// (every reader of a stored document has).
CXmdxElementView ViewOf(const CXmdxElmReader& element) {
    const CXmdxElementView* view = element.Get() ? element.Get()->GetView() : nullptr;
    return view ? *view : CXmdxElementView();
}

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

    // Calls visit(place) for each place of child `position` of an element
    // of `parent`'s region, the child lying in `region`: the "Catalog"
    // element is a child of the root and an item.
    template <class Visit>
    void ForEachPlace(Region parent, std::uint32_t position, Region region, Visit visit) {
        if (parent == Region::kRoot)
            visit(loading::XmdxPlace{Part::kRootChild, position});
        if (region == Region::kCatalog)
            visit(loading::XmdxPlace{Part::kCatalog, nextItem_++});
        if (parent == Region::kCategory)
            visit(loading::XmdxPlace{Part::kCategory, position});
    }

private:
    bool catalogSeen_ = false;
    bool categorySeen_ = false;
    std::uint32_t nextItem_ = 0;
};

}  // namespace

XmdxDumpPositions::XmdxDumpPositions(loom::access::CXmdxDocumentReader& document,
                                     std::vector<loading::XmdxPlace> wanted)
    : XmdxDumpPositions(std::move(wanted)) {
    try {
        Walk(document);
    } catch (const loom::Exception&) {
        // Damage where the classification does not read: the rest has no position.
    }
}

XmdxDumpPositions XmdxDumpPositions::OfFile(const CString& path,
                                            std::vector<loading::XmdxPlace> wanted) {
    const std::string system = loom::commkit::CFileToolkit::ToSystemPath(path);
    const int descriptor = open(system.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return XmdxDumpPositions(std::move(wanted));
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return XmdxDumpPositions(std::move(wanted));
    }
    try {
        loom::access::CFileDataReadStream stream(
            reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor)));
        loom::access::CXmdxDocumentReader document(&stream);
        XmdxDumpPositions positions(document, std::move(wanted));
        close(descriptor);
        return positions;
    } catch (...) {
        close(descriptor);
        throw;
    }
}

XmdxDumpPositions::XmdxDumpPositions(std::vector<loading::XmdxPlace> wanted)
    : wanted_(std::move(wanted)) {
    std::sort(wanted_.begin(), wanted_.end());
    wanted_.erase(std::unique(wanted_.begin(), wanted_.end()), wanted_.end());
    positions_.resize(wanted_.size());
    for (std::size_t part = 0; part < cursors_.size(); ++part) {
        const loading::XmdxPlace start{static_cast<Part>(part), 0};
        cursors_[part] = static_cast<std::size_t>(
            std::lower_bound(wanted_.begin(), wanted_.end(), start) - wanted_.begin());
    }
}

void XmdxDumpPositions::Walk(loom::access::CXmdxDocumentReader& document) {
    // Read in place, through the records behind the root's reader.
    const CXmdxElmReader rootReader(document);
    const CXmdxElementView root = ViewOf(rootReader);
    // An empty document prints no element; a root without children holds
    // nothing the classification reads.
    if (root.ChildCount() == 0)
        return;
    // The open elements, kept on the heap as the walk goes as deep as the
    // document; only elements with children are opened.
    struct Level {
        CXmdxElementView element;
        Region region;
        std::uint32_t next;
    };
    int line = 2;  // the root's start tag, after the declaration
    PlaceCounter counter;
    std::vector<Level> open;
    open.push_back({root, Region::kRoot, 0});
    while (!open.empty()) {
        Level& top = open.back();
        if (top.next == top.element.ChildCount()) {
            ++line;  // its end tag
            open.pop_back();
            continue;
        }
        const std::uint32_t position = top.next++;
        const CXmdxElementView child = top.element.Child(position);
        ++line;
        const Region region = counter.RegionOf(top.region, child.Name());
        const Position at{line, StartTagColumn(open.size())};
        counter.ForEachPlace(top.region, position, region,
                             [&](const loading::XmdxPlace& place) { Record(place, at); });
        if (child.ChildCount() > 0)
            open.push_back({child, region, 0});
    }
}

void XmdxDumpPositions::Record(const loading::XmdxPlace& place, Position position) {
    std::size_t& cursor = cursors_[static_cast<std::size_t>(place.part)];
    while (cursor < wanted_.size() && wanted_[cursor] < place)
        ++cursor;
    if (cursor < wanted_.size() && wanted_[cursor] == place)
        positions_[cursor] = position;
}

XmdxDumpPositions::Position XmdxDumpPositions::Of(const loading::XmdxPlace& place) const {
    const auto found = std::lower_bound(wanted_.begin(), wanted_.end(), place);
    if (found == wanted_.end() || *found != place)
        return Position();
    return positions_[static_cast<std::size_t>(found - wanted_.begin())];
}

}  // namespace kasys::tool
