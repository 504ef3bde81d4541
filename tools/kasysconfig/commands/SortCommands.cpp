// Commands of the sort configuration: the order of the resource types and the
// sort rule of a keyword.

#include <atl/CSimpleArray.h>

#include "tools/kasysconfig/commands/ToolProject.h"
#include "tools/kasysconfig/origin/AnswerOrigins.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

// The lists of a sort rule: their keys in the answer and their resource types.
struct RuleList {
    const char* key;
    EResourceType type;
    CSimpleArray<CString> SortOrderItem::*texts;
};
constexpr RuleList kRuleLists[] = {{"type2", ERESOURCE_MATERIAL, &SortOrderItem::Type2Order},
                                   {"type6", ERESOURCE_QUOTA, &SortOrderItem::Type6Order},
                                   {"type7", ERESOURCE_BILL, &SortOrderItem::Type7Order}};

Json::Array TextArray(const CSimpleArray<CString>& texts) {
    Json::Array array;
    for (const CString& text : texts)
        array.emplace_back(text.ToUtf8());
    return array;
}

// A resource type in the text form: its text, or a mark for the unknown value.
std::string ShownResourceType(EResourceType type) {
    const std::string text = ResourceTypeText(type);
    return text.empty() ? "(unknown)" : text;
}

// {"order": [1, 2], "orderTexts": ["人工", "材料"]}; as text the types' texts,
// one a line.
CommandResult ResourceOrder(CommandContext& context) {
    CSimpleArray<EResourceType> order;
    Require(context.service.GetSortConfig(), "GetSortConfig").GetResourceOrder(order);

    Json::Array values;
    Json::Array texts;
    std::string text;
    for (const EResourceType type : order) {
        values.emplace_back(static_cast<int>(type));
        texts.emplace_back(ResourceTypeText(type));
        text += ShownResourceType(type) + "\n";
    }
    CommandResult result;
    result.json.Set("order", std::move(values));
    result.json.Set("orderTexts", std::move(texts));
    result.text = text.empty() ? "(no resource order)\n" : text;
    AnswerOrigins(context, "GetSortConfig").AddList(result, {"ResourceOrder"});
    return result;
}

// The rule's lists under the texts of their resource types.
std::string SortItemText(const SortOrderItem& item) {
    Json shown = Json::MakeObject();
    shown.Set("keyword", item.Keyword.ToUtf8());
    for (const RuleList& list : kRuleLists)
        shown.Set(ResourceTypeText(list.type), TextArray(item.*list.texts));
    return shown.ToText();
}

CommandResult SortItem(CommandContext& context, const std::string& keyword) {
    const SortOrderItem* item = Require(context.service.GetSortConfig(), "GetSortConfig")
                                    .GetSortOrderItem(FromUtf8(keyword));
    CommandResult result = LookUpResult(item != nullptr, "no sort rule " + Quoted(keyword));
    if (!item)
        return result;
    result.json.Set("keyword", item->Keyword.ToUtf8());
    Json typeTexts = Json::MakeObject();
    for (const RuleList& list : kRuleLists) {
        result.json.Set(list.key, TextArray(item->*list.texts));
        typeTexts.Set(list.key, ResourceTypeText(list.type));
    }
    result.json.Set("typeTexts", std::move(typeTexts));
    result.text = SortItemText(*item);
    AnswerOrigins(context, "GetSortConfig").AddValue(result, {keyword});
    return result;
}

CommandRun DeclareResourceOrder(CLI::App&) {
    return ResourceOrder;
}

CommandRun DeclareSortItem(CLI::App& command) {
    return DeclareOneArgument(command, "KEYWORD", "the rule's keyword, e.g. 分部分项", SortItem);
}

const CommandRegistration kResourceOrder{
    {"resource-order", "order of the resource types", DeclareResourceOrder, kLookUp}};
const CommandRegistration kSortItem{
    {"sort-item", "sort rule of a keyword", DeclareSortItem, kLookUp}};

}  // namespace
}  // namespace kasys::tool
