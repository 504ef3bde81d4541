/*
 * Decides which of the seven attributes of a catalog item a stored attribute is, from the bytes of
 * its name. Names are packed into a length and a 64-bit number, so comparing two takes two integer
 * tests. AttrOf answers from byNumber_ where it can; otherwise Learn runs ByBytes and keeps the
 * result under the name's number, kNone included, so a numbered name that no item reads is not
 * compared again either.
 */
#include "classification/CatalogAttrNames.h"

#include <algorithm>
#include <cstring>

#include "loading/GbkNames.h"

namespace names = kasys::loading;

namespace {

constexpr int kAttrCount = CatalogAttrNames::kCount;

// The GBK names of the attributes, by Attr.
constexpr std::string_view kAttrNames[kAttrCount] = {
    names::kClassifyIdAttr, names::kNameAttr,        names::kSummaryNameAttr,   names::kUnitAttr,
    names::kPriceAttr,      names::kConvertUnitAttr, names::kConvertFactorAttr,
};

// A name of at most eight bytes as one number, for comparing names at once.
struct PackedName {
    static constexpr std::size_t kMostBytes = sizeof(std::uint64_t);

    // Keeps longer names from matching: one of nine bytes has length 9 and bytes 0, and no table
    // entry is that long.
    std::size_t length = 0;
    std::uint64_t bytes = 0;

    // Bytes past the name's end stay zero, so equal names give equal numbers. The byte order is
    // the machine's, the same for both sides of a comparison.
    static PackedName Of(std::string_view name) {
        PackedName packed;
        packed.length = name.size();
        if (name.size() > kMostBytes)
            return packed;  // longer than every name read (checked below), matches none
        // Copies of a fixed size, so that each is one load.
        switch (name.size()) {
            case 8:
                std::memcpy(&packed.bytes, name.data(), 8);
                break;
            case 7:
                std::memcpy(&packed.bytes, name.data(), 7);
                break;
            case 6:
                std::memcpy(&packed.bytes, name.data(), 6);
                break;
            case 5:
                std::memcpy(&packed.bytes, name.data(), 5);
                break;
            case 4:
                std::memcpy(&packed.bytes, name.data(), 4);
                break;
            case 3:
                std::memcpy(&packed.bytes, name.data(), 3);
                break;
            case 2:
                std::memcpy(&packed.bytes, name.data(), 2);
                break;
            case 1:
                std::memcpy(&packed.bytes, name.data(), 1);
                break;
            default:
                break;
        }
        return packed;
    }
    bool operator==(const PackedName&) const = default;
};

constexpr bool Packs(std::string_view name) {
    return !name.empty() && name.size() <= PackedName::kMostBytes;
}
static_assert(std::all_of(std::begin(kAttrNames), std::end(kAttrNames), Packs),
              "every attribute name an item reads compares as one packed number");

// In the order of kAttrNames, so an index here is an Attr. Not constexpr, because memcpy cannot
// run in a constant expression.
const PackedName kPackedNames[kAttrCount] = {
    PackedName::Of(kAttrNames[0]), PackedName::Of(kAttrNames[1]), PackedName::Of(kAttrNames[2]),
    PackedName::Of(kAttrNames[3]), PackedName::Of(kAttrNames[4]), PackedName::Of(kAttrNames[5]),
    PackedName::Of(kAttrNames[6]),
};

}  // namespace

std::string_view CatalogAttrNames::NameOf(CRcjCatalogItemCfg::Attr attribute) {
    return kAttrNames[attribute];
}

// Goes once round the table, starting after `last` and ending on it: 5 tries 6, 0, 1, 2, 3, 4, 5,
// and kNone (-1) starts at 0.
int CatalogAttrNames::ByBytes(std::string_view name, int last) {
    const PackedName packed = PackedName::Of(name);
    int attribute = last;
    for (int step = 0; step < kAttrCount; ++step) {
        attribute = attribute + 1 == kAttrCount ? 0 : attribute + 1;
        if (kPackedNames[attribute] == packed)
            return attribute;
    }
    return kNone;
}

int CatalogAttrNames::Learn(const loom::access::CXmdxElementView::RawAttr& raw, int last) {
    const int attribute = ByBytes(raw.name, last);
    const std::uint32_t number = raw.nameNumber;
    if (number == loom::access::CXmdxElementView::kUnnumbered)
        return attribute;
    // Numbers are below the count of the document's name table, which lies
    // inside the document.
    if (number >= byNumber_.size())
        byNumber_.resize(std::size_t{number} + 1, kUnknown);
    // Numbers passed over by the resize hold kUnknown, not kNone, so they are still learned when
    // met: number 5 on an empty table leaves 0 to 4 unknown.
    byNumber_[number] = static_cast<std::int8_t>(attribute);
    return attribute;
}
