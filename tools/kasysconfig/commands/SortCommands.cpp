// Commands of the sort configuration: the order of the resource types and the
// sort rule of a keyword.

#include <atl/CSimpleArray.h>

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

Json::Array TextArray(const CSimpleArray<CString>& texts) {
    Json::Array array;
    for (const CString& text : texts)
        array.emplace_back(text.ToUtf8());
    return array;
}

CommandResult RunResourceOrder(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(0);
    CSimpleArray<EResourceType> order;
    Require(context.service.GetSortConfig(), "GetSortConfig").GetResourceOrder(order);

    Json::Array values;
    for (const EResourceType type : order)
        values.emplace_back(static_cast<int>(type));
    CommandResult result;
    result.json.Set("order", std::move(values));
    return result;
}

CommandResult RunSortItem(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(1);
    const CString keyword = FromUtf8(args.Positional(0));
    const SortOrderItem* item =
        Require(context.service.GetSortConfig(), "GetSortConfig").GetSortOrderItem(keyword);

    CommandResult result;
    result.json.Set("found", item != nullptr);
    if (item) {
        result.json.Set("keyword", item->Keyword.ToUtf8());
        result.json.Set("type2", TextArray(item->Type2Order));
        result.json.Set("type6", TextArray(item->Type6Order));
        result.json.Set("type7", TextArray(item->Type7Order));
    }
    return result;
}

const CommandRegistration kResourceOrder{{"resource-order", "resource-order",
                                          "order of the resource types (EResourceType values)",
                                          RunResourceOrder}};
const CommandRegistration kSortItem{{"sort-item", "sort-item KEYWORD",
                                     "sort rule of a keyword: texts for resource types 2, 6 and 7",
                                     RunSortItem}};

}  // namespace
}  // namespace kasys::tool
