#pragma once

#include <loom/access/XmdxElementView.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "classification/CRcjCatalogItemCfg.h"

// The names of the attributes a catalog item reads, and which of them a
// stored attribute has. Where the document numbers its names (XMDX version
// 2), the answer for each name number is worked out from the name's bytes on
// its first attribute and then looked up by the number; otherwise each name's
// bytes are compared. One serves the load of one document.
class CatalogAttrNames {
public:
    static constexpr int kCount = 7;
    static constexpr int kNone = -1;

    // The GBK name of `attribute`.
    static std::string_view NameOf(CRcjCatalogItemCfg::Attr attribute);

    // The attribute (a CRcjCatalogItemCfg::Attr) that `raw` is, or kNone.
    // `last` is the one found last in the same element, or kNone: files
    // usually keep the order of the attributes, so the comparison of the
    // bytes starts after it.
    int AttrOf(const loom::access::CXmdxElementView::RawAttr& raw, int last) {
        const std::uint32_t number = raw.nameNumber;
        if (number < byNumber_.size() && byNumber_[number] != kUnknown)
            return byNumber_[number];
        return Learn(raw, last);
    }

private:
    static constexpr std::int8_t kUnknown = -2;

    static int ByBytes(std::string_view name, int last);
    // ByBytes, kept for the name's number where it has one.
    int Learn(const loom::access::CXmdxElementView::RawAttr& raw, int last);

    std::vector<std::int8_t> byNumber_;  // by name number: an attribute, kNone or kUnknown
};
