// The loaders under fuzzing: for each, where the input goes, and the queries
// asked of the loaded object.

#include <loom/Exception.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElmFind.h>
#include <loom/access/XmdxElmReader.h>
#include <loom/access/XmdxMemoryReadStream.h>
#include <loom/access/XmlDocument.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "fuzz/LoaderFuzzing.h"
#include "host/ProjectObjects.h"
#include "loading/ConfigFileNames.h"
#include "loading/GbkNames.h"
#include "shell/CConfigObjectFactory.h"

namespace kasys::fuzz {
namespace {

using namespace kasys::loading;

// Category codes taken from a classification input.
constexpr std::size_t kCategoryCodes = 8;

// A project that reports the type and specialty it was built with, so a query can be asked for a
// chosen combination without a host. It lives on the stack of the asking function, just long
// enough for the call.
class FixedProject : public IProjectInfo {
public:
    FixedProject(EProjectType type, ESpecType specialty) : type_(type), specialty_(specialty) {}
    const char16_t* GetProjectName() override { return u""; }
    EProjectType GetProjectType() override { return type_; }
    ESpecType GetSpecType() override { return specialty_; }

private:
    EProjectType type_;
    ESpecType specialty_;
};

// An owner of a project, or of none. The plug-in calls GetProjectInfo only.
class ProjectOwner : public IProjectOwner {
public:
    explicit ProjectOwner(IProjectInfo* project) : project_(project) {}
    // The unused slots abort, so a call to one ends the run at once instead of continuing on an
    // invented result.
    void ClientSlot1() override { std::abort(); }
    void ClientSlot2() override { std::abort(); }
    void ClientSlot3() override { std::abort(); }
    void ClientSlot4() override { std::abort(); }
    void ClientSlot5() override { std::abort(); }
    void ClientSlot6() override { std::abort(); }
    void ClientSlot7() override { std::abort(); }
    void ClientSlot8() override { std::abort(); }
    void ClientSlot9() override { std::abort(); }
    void ClientSlot10() override { std::abort(); }
    void ClientSlot11() override { std::abort(); }
    void ClientSlot12() override { std::abort(); }
    IProjectInfo* GetProjectInfo() override { return project_; }

private:
    // Not owned; may be null, which stands for an owner without a project.
    IProjectInfo* project_;
};

// The values of an enumeration that the texts name, by `fromText`: the
// unknown value, which the empty text names, first. Only these can select
// what a file holds under the texts.
template <class Enum>
std::vector<Enum> NamedValues(const QueryTexts& texts, Enum (*fromText)(const char16_t*, int)) {
    // Several texts may map to one value, so repeats are dropped while the order of first
    // appearance stays. If "x" and "y" name nothing, the texts "", "x", "y" yield just the unknown
    // value. The lists are short, so a linear search is enough.
    std::vector<Enum> values;
    for (const CString& text : texts) {
        const Enum value = fromText(text, 0);
        if (std::find(values.begin(), values.end(), value) == values.end())
            values.push_back(value);
    }
    return values;
}

template <class Visit>
void ForEachPair(const QueryTexts& texts, Visit&& visit) {
    // Visits ordered pairs, a text with itself included: the eight texts that QuotedTexts can
    // return at most make 64 visits.
    for (const CString& first : texts) {
        for (const CString& second : texts)
            visit(first, second);
    }
}

template <class Texts>
void AddTexts(Answers& answers, const Texts& texts) {
    // The words around the list show where it begins and ends. Without them the lists {a, b}, {}
    // and {a}, {b} would leave the same answers.
    answers << "texts";
    for (const CString& text : texts)
        answers << text;
    answers << "end";
}

void AskUnits(IUnitConfig& config, const QueryTexts& texts, Answers& answers) {
    for (const CString& group : texts) {
        // A new list for each group, so units of one group cannot turn up in the answer for the
        // next.
        CSimpleArray<CString> units;
        answers << config.GetUnitList(units, group);
        AddTexts(answers, units);
    }
}

void AskColumnFields(IColToFieldConfig& config, const QueryTexts& texts, Answers& answers) {
    ForEachPair(texts, [&](const CString& name, const CString& type) {
        for (const bool isEquipment : {false, true}) {
            // The argument is both input and output. Each question starts from a fresh copy, or
            // the second would be asked with the first one's result. The text is answered along
            // with the returned flag, so a change made by a failing call is recorded too.
            CString field = name;
            answers << config.ColToField(field, type, isEquipment) << field;
        }
        CString column = name;
        answers << config.FieldToCol(column, type) << column;
    });
}

void AskRememberedPaths(IRemeberPathConfig& config, const QueryTexts& texts, Answers& answers) {
    // The reads come before the write, which can change what they would answer.
    for (const CString& name : texts)
        answers << config.GetRememberedPath(name);
    // Rewrites the file.
    config.SetRememberedPath(texts.back(), texts[texts.size() / 2]);
    // Reads back the key just written. With five texts the key is texts[4] and the value texts[2];
    // with the empty text alone, both are texts[0]. The list must therefore hold at least one
    // text.
    answers << config.GetRememberedPath(texts.back());
}

void AskDefaultLibraries(IDefaultResLibConfig& config, const QueryTexts& texts, Answers& answers) {
    const std::vector<ESpecType> specialties = NamedValues(texts, TextToESpecType);
    for (const CString& resourceType : texts) {
        // Asked without a project first, then with one project for each named specialty. The
        // project type stays unknown throughout, so only the specialty varies.
        answers << config.GetDefaultResLib(resourceType, nullptr);
        for (const ESpecType specialty : specialties) {
            FixedProject project(EPROJECT_UNKNOWN, specialty);
            answers << config.GetDefaultResLib(resourceType, &project);
        }
    }
}

void AskUnitConversions(IKaStandardUnitCfg& config, const QueryTexts& texts, Answers& answers) {
    for (const CString& text : texts) {
        // Both conversions rewrite their argument, so each gets its own copy of the text; sharing
        // one would feed the first result into the second conversion.
        CString converted = text;
        config.ConvertUnit(converted);
        CString unit = text;
        config.ConvertAmountLevelUnit(unit);
        answers << converted << unit;
    }
}

void AskListColumns(IListColumnConfig& config, const QueryTexts& texts, Answers& answers) {
    ForEachPair(texts, [&](const CString& type, const CString& keyword) {
        answers << config.GetColumnConfig(type, keyword);
    });
}

void AskFindOrder(IFindOrderConfig& config, const CString& resourceType, IProjectOwner* owner,
                  Answers& answers) {
    // Starts as null, so a call that sets no list is answered "false" rather than leaving a stray
    // pointer to read. The list is only read here, not freed.
    TvLoomEx::data::CQkList<CString>* list = nullptr;
    config.GetFindOrder(resourceType, owner, list);
    answers << (list != nullptr);
    if (list)
        AddTexts(answers, *list);
}

void AskFindOrders(IFindOrderConfig& config, const QueryTexts& texts, Answers& answers) {
    const std::vector<EProjectType> types = NamedValues(texts, TextToEProjectType);
    const std::vector<ESpecType> specialties = NamedValues(texts, TextToESpecType);
    // Three situations are asked for each resource type: no owner, an owner without a project, and
    // an owner with each pair of project type and specialty. Eight texts naming eight of both give
    // 8 * (2 + 64) = 528 questions.
    ProjectOwner withoutProject(nullptr);
    for (const CString& resourceType : texts) {
        AskFindOrder(config, resourceType, nullptr, answers);
        AskFindOrder(config, resourceType, &withoutProject, answers);
        for (const EProjectType type : types) {
            for (const ESpecType specialty : specialties) {
                FixedProject project(type, specialty);
                ProjectOwner owner(&project);
                AskFindOrder(config, resourceType, &owner, answers);
            }
        }
    }
}

void AskStdRatCodes(IStdRatHeadConfig& config, const QueryTexts& texts, Answers& answers) {
    for (const CString& code : texts)
        answers << config.IsStdRatCode(code);
}

void AskSortOrders(ISortConfig& config, const QueryTexts& texts, Answers& answers) {
    CSimpleArray<EResourceType> order;
    config.GetResourceOrder(order);
    // This heading separates the order from the keyword answers; the types follow as numbers.
    answers << "resource order";
    for (const EResourceType type : order)
        answers << type;
    for (const CString& keyword : texts) {
        const SortOrderItem* item = config.GetSortOrderItem(keyword);
        // Whether an item was found is answered before its fields, so a missing item and one with
        // empty lists remain distinct.
        answers << (item != nullptr);
        if (!item)
            continue;
        answers << item->Keyword;
        AddTexts(answers, item->Type2Order);
        AddTexts(answers, item->Type6Order);
        AddTexts(answers, item->Type7Order);
    }
}

void AskRelatedLibraries(IRelateConfig& config, const QueryTexts& texts, Answers& answers) {
    ForEachPair(texts, [&](const CString& library, const CString& related) {
        answers << config.IsRelated(library, related);
    });
}

void AskSummaryRules(IAgainCollectCfg& config, const QueryTexts& texts, Answers& answers) {
    // A text that mentions every variable among the texts.
    CString mentioning;
    // Joined without separators: "", "a", "b" become "ab".
    for (const CString& text : texts)
        mentioning += text;
    const std::vector<EAttType> modules = NamedValues(texts, TextToEAttType);
    // Page keys of neighbouring texts: a file names a template's type just
    // before the page of its first rule.
    for (std::size_t first = 0; first + 1 < texts.size(); ++first) {
        // The texts "", "t", "p" give the keys ".t" and "t.p". Taking neighbours only keeps eight
        // texts to seven keys instead of 64; a single text gives none, so just the labour root is
        // asked about.
        const CString pageKey = texts[first] + u"." + texts[first + 1];
        for (const EAttType module : modules) {
            IAgainColItem* rule = config.FindItem(pageKey, mentioning, module);
            // The flag keeps the answers aligned when no rule applies, as the fields are left out
            // then.
            answers << (rule != nullptr);
            if (rule)
                answers << rule->GetTargetModule() << rule->GetTargetName() << rule->GetTargetUnit()
                        << rule->GetTargetPrice() << rule->GetAdjustment();
        }
    }
    loom::access::CXmlElement* labour = config.GetLaborRoot();
    answers << (labour != nullptr);
    if (labour)
        answers << labour->GetElementName() << labour->GetChildElementCount();
}

// The catalog's items in pre-order, from its root.
std::vector<IRcjCatalogItemCfg*> CatalogItems(IRcjCatalogItemCfg* root) {
    std::vector<IRcjCatalogItemCfg*> items;
    // An explicit stack takes the place of recursion, so a deeply nested catalog does not use up
    // the call stack. The walk ends only if the items form a tree; a cycle would keep it going.
    std::vector<IRcjCatalogItemCfg*> pending{root};
    while (!pending.empty()) {
        IRcjCatalogItemCfg* const item = pending.back();
        pending.pop_back();
        // Null items are listed as well, so a null root gives a list of one null and callers must
        // test each entry.
        items.push_back(item);
        if (!item)
            continue;
        // Children are pushed last to first, so that the first is popped next. For a root with
        // children A and B, where A has a child A1, the order is root, A, A1, B.
        for (int index = item->GetChildCount(); index-- > 0;)
            pending.push_back(item->GetChild(index));
    }
    return items;
}

void AddItem(Answers& answers, IRcjCatalogItemCfg& item) {
    // The child count gives away the shape of the tree, which the order alone does not: root, A, B
    // may be a chain with counts 1, 1, 0 or a root with two children and counts 2, 0, 0.
    answers << item.GetClassifyID() << item.GetName() << item.GetSummaryName() << item.GetUnit()
            << item.GetPrice() << item.GetConvertUnit() << item.GetConvertFactor()
            << item.GetChildCount();
}

// Every item's fields, and the searches of the catalog and of each item for
// the keys of the item after it in pre-order. A found item is answered by its
// pre-order number.
void AskCatalog(IRCJCatalogConfig& catalog, Answers& answers) {
    const std::vector<IRcjCatalogItemCfg*> items = CatalogItems(catalog.GetRootItem());
    // Items are answered by number because their addresses differ from one load to the next, while
    // the numbers of equal catalogs agree.
    std::unordered_map<const IRcjCatalogItemCfg*, int> numbers;
    for (std::size_t number = 0; number < items.size(); ++number)
        numbers.emplace(items[number], static_cast<int>(number));
    // `find(&hit)` is one search.
    const auto search = [&](auto&& find) {
        IRcjCatalogItemCfg* hit = nullptr;
        const bool answered = find(&hit);
        // -1 means that no item was handed back; the returned flag is recorded separately. A hit
        // that the walk did not reach makes at() throw std::out_of_range, which LoadAndAsk in the
        // fuzzing code does not catch, so it reaches the caller.
        answers << answered << (hit ? numbers.at(hit) : -1);
    };
    for (std::size_t number = 0; number < items.size(); ++number) {
        IRcjCatalogItemCfg* const item = items[number];
        answers << (item != nullptr);
        if (!item)
            continue;
        AddItem(answers, *item);
        // The last item is asked for its own keys. Searching for one neighbour keeps the number of
        // searches at four per item, where trying all pairs would grow with the square of the
        // catalog. A leaf's neighbour lies outside its subtree, so its own searches are also asked
        // for items it does not contain.
        IRcjCatalogItemCfg* const next = number + 1 < items.size() ? items[number + 1] : item;
        if (!next)
            continue;
        const CString id = next->GetClassifyID();
        const CString summary = next->GetSummaryName();
        const CString unit = next->GetUnit();
        search([&](IRcjCatalogItemCfg** hit) { return catalog.FindItemByClassifyID(hit, id); });
        search([&](IRcjCatalogItemCfg** hit) {
            return catalog.FindItemBySummary(hit, summary, unit);
        });
        search([&](IRcjCatalogItemCfg** hit) { return item->FindItemByClassifyID(hit, id); });
        search(
            [&](IRcjCatalogItemCfg** hit) { return item->FindItemBySummary(hit, summary, unit); });
    }
}

void AskClassification(IRCJStructConfig& config, const QueryTexts& texts, Answers& answers) {
    RCJStruct* const record = config.GetStruct();
    answers << (record != nullptr);
    if (!record)
        return;
    // Either part may be null without the other, so both flags are recorded before the parts are
    // asked.
    answers << (record->pCatalog != nullptr) << (record->pCategory != nullptr);
    if (record->pCatalog)
        AskCatalog(*record->pCatalog, answers);
    if (!record->pCategory)
        return;
    answers << record->pCategory->GetCount();
    for (const CString& code : texts) {
        // Reset for each code, so an entry found earlier is not answered again when a search sets
        // nothing.
        IRCJCategoryItemCfg* entry = nullptr;
        answers << record->pCategory->FindByCode(code, &entry);
        if (entry)
            answers << entry->GetCode() << entry->GetClassifyID();
    }
}

// Texts of a classification input: the empty text, then the codes of the
// first entries under "Category", where the document can be read.
QueryTexts CategoryCodes(std::span<const std::uint8_t> input) {
    // The empty text goes in before anything is parsed, so the list has an element even for input
    // that cannot be read.
    QueryTexts codes{CString()};
    try {
        loom::access::CXmdxMemoryReadStream stream(input.data(), input.size());
        loom::access::CXmdxDocumentReader document(&stream);
        loom::access::CXmdxElmReader root(document);
        loom::access::CXmdxElmReader category = root.FindChildElement(kCategoryElement);
        loom::access::CXmdxElmFind entries(category);
        // The size is tested first, so no further entry is fetched once the empty text and eight
        // codes are held.
        while (codes.size() <= kCategoryCodes && entries.FindNext())
            codes.push_back(entries->GetTextAttr(kCodeAttr, u""));
    } catch (const loom::Exception&) {
    }
    // After an exception this returns the codes gathered up to that point; unreadable input is
    // still loaded and queried.
    return codes;
}

// Makes the object by the factory's `make`, loads it and asks it `ask`.
template <auto make, auto ask>
void LoadAndAskWith(const LoadContext& context, const QueryTexts& texts, Answers& answers) {
    // Factory and object are new on each call, so two loads being compared do not share an object.
    // As `make` and `ask` are template arguments, each instantiation is a plain function that fits
    // the loadAndAsk pointer of a table row.
    const CConfigObjectFactory factory(context);
    const auto config = (factory.*make)();
    // Must precede the questions, as the object holds nothing until then. If it raises, `ask` is
    // skipped and LoadAndAsk decides by mayRaise whether the exception counts as an answer.
    config->Load();
    ask(*config, texts, answers);
}

using Factory = ConfigObjectFactory;

const std::vector<LoaderTarget>& Table() {
    // The classification file is XMDX. Its seeds are of format version 1.0,
    // the only one the reader reads; a later version is fuzzed by this same
    // target once seeds of it ("xmdx<major>-*.xmdx") are in its corpus.
    static const std::vector<LoaderTarget> targets{
        {"classification",
         {{kClassificationKey, kClassificationFileName}},
         true,
         CategoryCodes,
         LoadAndAskWith<&Factory::MakeRCJStructConfig, AskClassification>},
        {"col_to_field",
         {{kBasicConfigKey, kColToFieldFileName}},
         false,
         QuotedTexts,
         LoadAndAskWith<&Factory::MakeColToFieldConfig, AskColumnFields>},
        {"unit_config",
         {{kBasicConfigKey, kUnitFileName}},
         false,
         QuotedTexts,
         LoadAndAskWith<&Factory::MakeUnitConfig, AskUnits>},
        {"remember_path",
         {{kBasicConfigKey, kRememberedPathFileName}},
         false,
         QuotedTexts,
         LoadAndAskWith<&Factory::MakeRemeberPathConfig, AskRememberedPaths>},
        {"default_res_lib",
         {{kDefaultResLibKey, u""}},
         false,
         QuotedTexts,
         LoadAndAskWith<&Factory::MakeDefaultResLibConfig, AskDefaultLibraries>},
        {"standard_unit",
         {{kBasicConfigKey, kStandardUnitFileName}},
         false,
         QuotedTexts,
         LoadAndAskWith<&Factory::MakeStandardUnitCfg, AskUnitConversions>},
        {"list_column",
         {{kInterfaceConfigKey, kListColumnFileName}},
         false,
         QuotedTexts,
         LoadAndAskWith<&Factory::MakeListColumnConfig, AskListColumns>},
        {"find_order",
         {{kFindOrderKey, u""}},
         false,
         QuotedTexts,
         LoadAndAskWith<&Factory::MakeFindOrderConfig, AskFindOrders>},
        {"std_rat_head",
         {{kBasicConfigKey, kStdRatHeadFileName}},
         false,
         QuotedTexts,
         LoadAndAskWith<&Factory::MakeStdRatHeadConfig, AskStdRatCodes>},
        {"sort_config",
         {{kSortConfigKey, u""}},
         false,
         QuotedTexts,
         LoadAndAskWith<&Factory::MakeSortConfig, AskSortOrders>},
        {"relate_config",
         {{kBasicConfigKey, kRelateFileName}},
         false,
         QuotedTexts,
         LoadAndAskWith<&Factory::MakeRelateConfig, AskRelatedLibraries>},
        // The input is both the rule file and the labour file.
        {"again_collect",
         {{kSummaryRulesKey, kSummaryRuleFileName}, {kSummaryRulesKey, kLaborRuleFileName}},
         false,
         QuotedTexts,
         LoadAndAskWith<&Factory::MakeAgainCollectCfg, AskSummaryRules>},
    };
    // The table is built on the first call and kept until exit, so the pointers FindLoaderTarget
    // returns and the references held by a run stay valid.
    return targets;
}

}  // namespace

std::span<const LoaderTarget> LoaderTargets() {
    // The span views the static table and owns nothing.
    return Table();
}

}  // namespace kasys::fuzz
