// Commands of the material and machine classification: the catalog tree, its
// two searches, and the category table.

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

constexpr std::size_t kUnlimitedDepth = std::numeric_limits<std::size_t>::max();
// The text indentation stops growing at this level, so that the text of a
// deep catalog stays proportional to its number of items.
constexpr std::size_t kMostIndentedLevel = 32;

RCJStruct& RequireStruct(CommandContext& context) {
    IRCJStructConfig& config = Require(context.service.GetRCJStructConfig(), "GetRCJStructConfig");
    return Require(config.GetStruct(), "GetRCJStructConfig()->GetStruct");
}

// ITEM without "children".
Json ItemFields(IRcjCatalogItemCfg& item) {
    Json json = Json::MakeObject();
    json.Set("id", ToUtf8(item.GetClassifyID()));
    json.Set("name", ToUtf8(item.GetName()));
    json.Set("summary", ToUtf8(item.GetSummaryName()));
    json.Set("unit", ToUtf8(item.GetUnit()));
    json.Set("price", item.GetPrice());
    json.Set("convertUnit", ToUtf8(item.GetConvertUnit()));
    json.Set("factor", item.GetConvertFactor());
    return json;
}

std::size_t ReadDepth(const CommandArgs& args) {
    const std::optional<std::string> text = args.Option("depth");
    if (!text)
        return kUnlimitedDepth;
    std::size_t depth = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), depth);
    if (error != std::errc() || end != text->data() + text->size()) {
        throw UsageError("--depth takes a number of levels, not \"" + *text + "\"");
    }
    return depth;
}

// The tree down to `maxDepth` levels below the root, built from the leaves up
// with an explicit stack.
Json CatalogTree(IRcjCatalogItemCfg& root, std::size_t maxDepth) {
    struct Open {
        IRcjCatalogItemCfg* item;
        int nextChild;
        Json::Array children;
    };
    std::vector<Open> open;
    open.push_back({&root, 0, {}});
    Json finished;
    while (!open.empty()) {
        Open& top = open.back();
        const bool deeper = open.size() - 1 < maxDepth;
        if (deeper && top.nextChild < top.item->GetChildCount()) {
            IRcjCatalogItemCfg* child = top.item->GetChild(top.nextChild++);
            open.push_back({child, 0, {}});
            continue;
        }
        Json item = ItemFields(*top.item);
        item.Set("children", std::move(top.children));
        open.pop_back();
        if (open.empty()) {
            finished = std::move(item);
        } else {
            open.back().children.push_back(std::move(item));
        }
    }
    return finished;
}

// One line per item, indented by level (up to kMostIndentedLevel): name [id]
// unit price.
std::string CatalogText(IRcjCatalogItemCfg& root, std::size_t maxDepth) {
    std::string text;
    std::vector<std::pair<IRcjCatalogItemCfg*, std::size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        auto [item, depth] = pending.back();
        pending.pop_back();
        text += std::string(2 * std::min(depth, kMostIndentedLevel), ' ') +
                ToUtf8(item->GetName()) + " [" + ToUtf8(item->GetClassifyID()) + "]";
        if (!item->GetUnit().IsEmpty())
            text += " " + ToUtf8(item->GetUnit());
        if (item->GetPrice() != 0)
            text += " " + Json(item->GetPrice()).Serialize();
        text += "\n";
        if (depth >= maxDepth)
            continue;
        for (int i = item->GetChildCount(); i-- > 0;)
            pending.emplace_back(item->GetChild(i), depth + 1);
    }
    return text;
}

CommandResult RunCatalog(CommandContext& context) {
    const CommandArgs args(context.args, {"depth"}, {});
    args.ExpectAtMost(0);
    const std::size_t depth = ReadDepth(args);
    IRcjCatalogItemCfg& root =
        Require(RequireStruct(context).pCatalog->GetRootItem(), "GetRootItem");
    // A deep catalog makes both forms large: only the one printed is built.
    CommandResult result;
    if (context.json)
        result.json.Set("root", CatalogTree(root, depth));
    else
        result.text = CatalogText(root, depth);
    return result;
}

CommandResult FoundItem(bool found, IRcjCatalogItemCfg* item) {
    CommandResult result;
    result.json.Set("found", found);
    if (found)
        result.json.Set("item", ItemFields(*item));
    return result;
}

CommandResult RunFindId(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(1);
    const CString id = FromUtf8(args.Positional(0));
    IRcjCatalogItemCfg* item = nullptr;
    const bool found = RequireStruct(context).pCatalog->FindItemByClassifyID(&item, id);
    return FoundItem(found, item);
}

CommandResult RunFindSummary(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(2);
    const CString name = FromUtf8(args.Positional(0));
    const CString unit = FromUtf8(args.Positional(1));
    IRcjCatalogItemCfg* item = nullptr;
    const bool found = RequireStruct(context).pCatalog->FindItemBySummary(&item, name, unit);
    return FoundItem(found, item);
}

CommandResult RunCategory(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(1);
    const CString code = FromUtf8(args.Positional(0));
    IRCJCategoryItemCfg* item = nullptr;
    const bool found = RequireStruct(context).pCategory->FindByCode(code, &item);
    CommandResult result;
    result.json.Set("found", found);
    result.json.Set("code", ToUtf8(code));
    if (found)
        result.json.Set("classifyId", ToUtf8(item->GetClassifyID()));
    return result;
}

CommandResult RunCategoryCount(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(0);
    CommandResult result;
    result.json.Set("count", RequireStruct(context).pCategory->GetCount());
    return result;
}

const CommandRegistration kCatalog{{"catalog", "catalog [--depth N]",
                                    "classification catalog tree, N levels below the root",
                                    RunCatalog}};
const CommandRegistration kFindId{
    {"find-id", "find-id ID", "first catalog item with that classification ID", RunFindId}};
const CommandRegistration kFindSummary{{"find-summary", "find-summary NAME UNIT",
                                        "first catalog item with that summary name and unit",
                                        RunFindSummary}};
const CommandRegistration kCategory{
    {"category", "category CODE", "classification ID of a material or machine code", RunCategory}};
const CommandRegistration kCategoryCount{{"category-count", "category-count",
                                          "number of codes in the category table",
                                          RunCategoryCount}};

}  // namespace
}  // namespace kasys::tool
