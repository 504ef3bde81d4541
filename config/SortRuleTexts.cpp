#include "config/SortRuleTexts.h"

#include <dezevuzuzid/CKaToolkit.h>
#include <dezevuzuzid/Enums.h>
#include <loom/access/XmlDocument.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "loading/XmlWalk.h"

namespace kasys::config {
namespace {

constexpr char16_t kSeparator = u';';
constexpr EResourceType kListTypes[] = {ERESOURCE_MATERIAL, ERESOURCE_QUOTA, ERESOURCE_BILL};

// A list text width-converted and split at ";", empty pieces dropped.
CSimpleArray<CString> ListOf(const CString& text) {
    CSimpleArray<CString> pieces;
    CKaToolkit::GetValueList(CKaToolkit::DBCtoSBC(text), pieces, kSeparator);
    CSimpleArray<CString> texts;
    for (CString& piece : pieces) {
        if (!piece.IsEmpty())
            texts.Add(std::move(piece));
    }
    return texts;
}

}  // namespace

SortRuleTexts::SortRuleTexts(const loom::access::CXmlElement& rule) {
    CString lists[std::size(kListTypes)];
    std::size_t length = 0;
    for (std::size_t index = 0; index < std::size(kListTypes); ++index) {
        lists[index] = loading::Attr(rule, EResourceTypeToText(kListTypes[index]));
        length += lists[index].view().size();
    }
    std::u16string joined;
    joined.reserve(length);  // at its exact length, in place when short
    for (std::size_t index = 0; index < std::size(kListTypes); ++index) {
        joined += lists[index].view();
        ends_[index] = static_cast<std::uint32_t>(joined.size());
    }
    texts_ = CString(std::move(joined));
}

CString SortRuleTexts::ListText(int index) const {
    const int start = index == 0 ? 0 : static_cast<int>(ends_[index - 1]);
    return texts_.Mid(start, static_cast<int>(ends_[index]) - start);
}

SortOrderItem& SortRuleTexts::Item(const CString& keyword) const {
    return item_.Get([&] {
        auto item = std::make_unique<SortOrderItem>();
        item->Keyword = keyword;
        item->Type2Order = ListOf(ListText(0));
        item->Type6Order = ListOf(ListText(1));
        item->Type7Order = ListOf(ListText(2));
        return item;
    });
}

}  // namespace kasys::config
