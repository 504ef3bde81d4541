#pragma once

// A generated classification document for the benchmarks: `count` catalog
// items in groups of 100 under "Catalog", with all seven attributes, and one
// "Category" entry per item naming its ID. With `oneId` every item has the
// same classification ID and every entry but the first names an ID that the
// catalog does not hold: a finding at nearly every element for the check.

#include <loom/access/XmdxWriter.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "loading/GbkNames.h"

namespace kasys::bench {

namespace names = kasys::loading;

constexpr std::uint32_t kGroupSize = 100;

inline std::u16string Ascii(const std::string& text) {
    return {text.begin(), text.end()};
}

inline std::vector<std::uint8_t> GenerateClassification(std::uint32_t count, bool oneId) {
    loom::access::CXmdxWriter writer;
    const std::uint32_t groups = (count + kGroupSize - 1) / kGroupSize;
    writer.BeginElement("材机分类", 2);
    writer.BeginElement(names::kCatalogElement, groups);
    for (std::uint32_t group = 0; group < groups; ++group) {
        const std::uint32_t first = group * kGroupSize;
        const std::uint32_t size = std::min(kGroupSize, count - first);
        writer.BeginElement("分类", size);
        writer.AddAttribute(names::kClassifyIdAttr, Ascii("G" + std::to_string(group)));
        writer.AddAttribute(names::kNameAttr, u"分组");
        for (std::uint32_t item = first; item < first + size; ++item) {
            writer.BeginElement("分类", 0);
            writer.AddAttribute(names::kClassifyIdAttr,
                                Ascii(std::to_string(1000000000 + (oneId ? 0 : item))));
            writer.AddAttribute(names::kNameAttr, u"热轧带肋钢筋 HRB400");
            writer.AddAttribute(names::kSummaryNameAttr, u"钢筋");
            writer.AddAttribute(names::kUnitAttr, u"t");
            writer.AddAttribute(names::kPriceAttr,
                                Ascii(std::to_string(4000 + item % 1000) + ".50"));
            writer.AddAttribute(names::kConvertUnitAttr, u"kg");
            writer.AddAttribute(names::kConvertFactorAttr, u"1000");
            writer.EndElement();
        }
        writer.EndElement();
    }
    writer.EndElement();
    writer.BeginElement(names::kCategoryElement, count);
    for (std::uint32_t item = 0; item < count; ++item) {
        writer.BeginElement("材机", 0);
        writer.AddAttribute(names::kCodeAttr, Ascii("C" + std::to_string(item)));
        writer.AddAttribute(names::kClassifyIdAttr, Ascii(std::to_string(1000000000 + item)));
        writer.EndElement();
    }
    writer.EndElement();
    writer.EndElement();
    return writer.Finish();
}

}  // namespace kasys::bench
