// Commands of the material and machine classification: the catalog tree, its
// two searches, and the category table.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tools/kasysconfig/origin/AnswerOrigins.h"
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

// The tree down to `maxDepth` levels below the root, built from the leaves up
// with an explicit stack. Every item tells its number of children; one whose
// children lie below the cut is marked, so that it does not read as a leaf.
// The places of the catalog items for --show-origin: an item's is that of the
// entry of its ID, for the first item in pre-order with that ID (the one the
// searches find); the others, the root and items without an ID have none.
class ItemPlaces {
public:
    explicit ItemPlaces(const AnswerOrigins& origins) : origins_(origins) {}
    const AnswerOrigins& Origins() const { return origins_; }

    // The entry of `item`, met in pre-order; null when it has none.
    const CollectedEntry* Next(IRcjCatalogItemCfg& item) {
        if (!origins_.Wanted())
            return nullptr;
        const std::string id = ToUtf8(item.GetClassifyID());
        if (!seen_.insert(id).second)
            return nullptr;
        return origins_.Find({"item", id});
    }

private:
    const AnswerOrigins& origins_;
    std::unordered_set<std::string> seen_;
};

Json CatalogTree(IRcjCatalogItemCfg& root, std::size_t maxDepth, ItemPlaces& places) {
    struct Open {
        IRcjCatalogItemCfg* item;
        int nextChild;
        Json::Array children;
        const CollectedEntry* entry;
    };
    std::vector<Open> open;
    open.push_back({&root, 0, {}, places.Next(root)});
    Json finished;
    while (!open.empty()) {
        Open& top = open.back();
        const bool deeper = open.size() - 1 < maxDepth;
        if (deeper && top.nextChild < top.item->GetChildCount()) {
            IRcjCatalogItemCfg* child = top.item->GetChild(top.nextChild++);
            open.push_back({child, 0, {}, places.Next(*child)});
            continue;
        }
        Json item = ItemFields(*top.item);
        if (top.entry)
            places.Origins().SetOrigin(item, *top.entry);
        item.Set("children", std::move(top.children));
        item.Set("childCount", top.item->GetChildCount());
        if (!deeper && top.item->GetChildCount() > 0)
            item.Set("childrenCut", true);
        open.pop_back();
        if (open.empty()) {
            finished = std::move(item);
        } else {
            open.back().children.push_back(std::move(item));
        }
    }
    return finished;
}

// "(3 children not shown)" for an item whose children lie below the cut.
std::string CutChildrenText(int count) {
    return " (" + std::to_string(count) + (count == 1 ? " child" : " children") + " not shown)";
}

// One line per item, indented by level (up to kMostIndentedLevel): name [id]
// unit price, and the number of children that lie below the cut.
std::string CatalogText(IRcjCatalogItemCfg& root, std::size_t maxDepth, ItemPlaces& places) {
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
        if (depth >= maxDepth && item->GetChildCount() > 0)
            text += CutChildrenText(item->GetChildCount());
        if (const CollectedEntry* entry = places.Next(*item))
            text += "  " + places.Origins().PlaceText(entry->origin);
        text += "\n";
        if (depth >= maxDepth)
            continue;
        for (int i = item->GetChildCount(); i-- > 0;)
            pending.emplace_back(item->GetChild(i), depth + 1);
    }
    return text;
}

CommandResult Catalog(CommandContext& context, std::size_t depth) {
    IRcjCatalogItemCfg& root =
        Require(RequireStruct(context).pCatalog->GetRootItem(), "GetRootItem");
    const AnswerOrigins origins(context, "GetRCJStructConfig");
    ItemPlaces places(origins);
    // A deep catalog makes both forms large: only the one printed is built.
    CommandResult result;
    if (context.json)
        result.json.Set("root", CatalogTree(root, depth, places));
    else
        result.text = CatalogText(root, depth, places);
    return result;
}

// With --show-origin, the item's place inside "item" and after it in text:
// that of the entry of its ID when a search for the ID finds this item.
CommandResult FoundItem(CommandContext& context, bool found, IRcjCatalogItemCfg* item,
                        const std::string& missing) {
    CommandResult result = LookUpResult(found, missing);
    if (!found)
        return result;
    Json fields = ItemFields(*item);
    const AnswerOrigins origins(context, "GetRCJStructConfig");
    IRcjCatalogItemCfg* byId = nullptr;
    const CollectedEntry* const entry =
        RequireStruct(context).pCatalog->FindItemByClassifyID(&byId, item->GetClassifyID()) &&
                byId == item
            ? origins.Find({"item", ToUtf8(item->GetClassifyID())})
            : nullptr;
    if (entry)
        origins.SetOrigin(fields, *entry);
    result.json.Set("item", std::move(fields));
    if (entry) {
        // The text as without the option, the place after it.
        Json plain = Json::MakeObject();
        plain.Set("item", ItemFields(*item));
        result.text = plain.ToText() + origins.OriginLines(*entry);
    }
    return result;
}

CommandResult FindId(CommandContext& context, const std::string& id) {
    IRcjCatalogItemCfg* item = nullptr;
    const bool found = RequireStruct(context).pCatalog->FindItemByClassifyID(&item, FromUtf8(id));
    return FoundItem(context, found, item, "no catalog item with classification ID " + Quoted(id));
}

struct SummaryArgs {
    std::string name;
    std::string unit;
};

CommandResult FindSummary(CommandContext& context, const SummaryArgs& args) {
    IRcjCatalogItemCfg* item = nullptr;
    const bool found = RequireStruct(context).pCatalog->FindItemBySummary(
        &item, FromUtf8(args.name), FromUtf8(args.unit));
    return FoundItem(context, found, item,
                     "no catalog item with summary name " + Quoted(args.name) + " and unit " +
                         Quoted(args.unit));
}

CommandResult Category(CommandContext& context, const std::string& code) {
    IRCJCategoryItemCfg* item = nullptr;
    const bool found = RequireStruct(context).pCategory->FindByCode(FromUtf8(code), &item);
    CommandResult result = LookUpResult(found, "no category entry for code " + Quoted(code));
    result.json.Set("code", code);
    if (found)
        result.json.Set("classifyId", ToUtf8(item->GetClassifyID()));
    if (found)
        AnswerOrigins(context, "GetRCJStructConfig").AddValue(result, {"category", code});
    return result;
}

CommandResult CategoryCount(CommandContext& context) {
    CommandResult result;
    result.json.Set("count", RequireStruct(context).pCategory->GetCount());
    AnswerOrigins(context, "GetRCJStructConfig").AddValue(result, {"category"});
    return result;
}

// --depth: a count of levels. The conversion to a count would read the empty
// text as 0 and a negative one wrapped round to a huge count.
std::string LevelCount(const std::string& text) {
    if (!text.empty() && text.front() != '-')
        return {};
    return Quoted(text) + " is not a number of levels (0 or more)";
}

CommandRun DeclareCatalog(CLI::App& command) {
    auto depth = std::make_shared<std::size_t>(kUnlimitedDepth);
    command.add_option("--depth", *depth, "levels shown below the root (default: all)")
        ->type_name("N")
        ->check(CLI::Validator(LevelCount, ""));
    return [depth](CommandContext& context) { return Catalog(context, *depth); };
}

CommandRun DeclareFindId(CLI::App& command) {
    return DeclareOneArgument(command, "ID", "a classification ID, e.g. 0101", FindId);
}

CommandRun DeclareFindSummary(CLI::App& command) {
    auto args = std::make_shared<SummaryArgs>();
    command.add_option("NAME", args->name, "a summary name, e.g. 钢筋")->required();
    command.add_option("UNIT", args->unit, "its unit, e.g. t")->required();
    return [args](CommandContext& context) { return FindSummary(context, *args); };
}

CommandRun DeclareCategory(CLI::App& command) {
    return DeclareOneArgument(command, "CODE", "a material or machine code, e.g. 01010101",
                              Category);
}

CommandRun DeclareCategoryCount(CLI::App&) {
    return CategoryCount;
}

const CommandRegistration kCatalog{
    {"catalog", "classification catalog tree", DeclareCatalog, kLookUp}};
const CommandRegistration kFindId{
    {"find-id", "catalog item of a classification ID", DeclareFindId, kLookUp}};
const CommandRegistration kFindSummary{
    {"find-summary", "catalog item of a summary name and unit", DeclareFindSummary, kLookUp}};
const CommandRegistration kCategory{
    {"category", "classification ID of a material or machine code", DeclareCategory, kLookUp}};
const CommandRegistration kCategoryCount{
    {"category-count", "number of codes in the category table", DeclareCategoryCount, kLookUp}};

}  // namespace
}  // namespace kasys::tool
