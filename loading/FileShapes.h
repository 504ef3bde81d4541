/*
 * Builds, as compile-time constants, the tree of elements and attributes of each configuration
 * file, and gathers the roots in one table. Each tree grows from the leaves up, because a constant
 * can only refer to what is declared before it. Elements hold attributes and children as spans,
 * which own nothing, so the arrays behind them are named and live for the whole program. Those
 * arrays hold copies of the single constants, whereas a key points at the single constant itself:
 * match a key to its attribute by name, since the addresses differ.
 */
#pragma once

// The shape of every configuration file (FileShape.h). The loaders read the
// attributes and sections named here; `check` reports every other attribute,
// and the editor schemas are written from these declarations.

#include "loading/ConfigFileNames.h"
#include "loading/ConfigPaths.h"
#include "loading/FileShape.h"
#include "loading/GbkNames.h"

namespace kasys::loading::shapes {

// 基本配置/单位下拉菜单配置.xml
inline constexpr AttributeShape kUnitGroupName{
    u"Name", "group name: clients ask for the list by it; \"默认\" serves those that name none"};
// Same attribute name as the group's, one level down. It is not a key, so a unit named twice in a
// group replaces nothing.
inline constexpr AttributeShape kUnitName{u"Name",
                                          "one unit of the group's list, kept in file order"};
inline constexpr AttributeShape kUnitAttributes[] = {kUnitName};
inline constexpr ElementShape kUnitChildren[] = {
    {u"Unit", Naming::kAnyName, "one unit of the drop-down list", kUnitAttributes}};
inline constexpr AttributeShape kUnitGroupAttributes[] = {kUnitGroupName};
// With kMerge a repeated group adds to the list: a group \"A\" with m and kg, then another \"A\"
// with t, gives m, kg, t under \"A\".
inline constexpr ElementShape kUnitGroups[] = {
    {u"Group", Naming::kAnyName, "the units of one group; groups of the same Name form one list",
     kUnitGroupAttributes, kUnitChildren, &kUnitGroupName, RepeatedKey::kMerge}};
// A root is taken under any name, so this text only documents the name; renaming it here does not
// change which files load.
inline constexpr ElementShape kUnitRoot{
    u"单位下拉菜单配置", Naming::kAnyName, "the unit drop-down lists", {}, kUnitGroups};

// 基本配置/列名属性名对应配置.xml
inline constexpr AttributeShape kColumnType{
    u"Type", "type of the group: \"其他\" serves clients that name none, \"设备性材料\" equipment"};
inline constexpr AttributeShape kColumnName{u"Col", "column name, the key of the row"};
inline constexpr AttributeShape kColumnField{u"Field", "field (attribute) name of the column"};
inline constexpr AttributeShape kColumnAttributes[] = {kColumnName, kColumnField};
// Rows replace while their groups merge. If two groups share a Type and both hold Col \"X\", first
// with Field \"a\" and then with \"b\", the merged group answers \"b\" for \"X\".
inline constexpr ElementShape kColumnRows[] = {
    {u"列",
     Naming::kAnyName,
     "one column and its field; a later Col replaces the field",
     kColumnAttributes,
     {},
     &kColumnName,
     RepeatedKey::kReplace}};
inline constexpr AttributeShape kColumnTypeAttributes[] = {kColumnType};
inline constexpr ElementShape kColumnGroups[] = {
    {u"类型", Naming::kAnyName, "the columns of one type; groups of the same Type are merged",
     kColumnTypeAttributes, kColumnRows, &kColumnType, RepeatedKey::kMerge}};
inline constexpr ElementShape kColumnRoot{u"列名属性名对应配置",
                                          Naming::kAnyName,
                                          "column names and their field names",
                                          {},
                                          kColumnGroups};

// 基本配置/记忆路径配置.xml
inline constexpr AttributeShape kRememberedName{u"Name", "the name the path is remembered under"};
inline constexpr AttributeShape kRememberedValue{u"Value", "the remembered path"};
inline constexpr AttributeShape kRememberedAttributes[] = {kRememberedName, kRememberedValue};
// The shape is filled by position, so false (nests) and the empty otherNames are spelled out to
// reach the last member. That true leaves the reports on further attributes to the loader; without
// it they would be reported a second time as not read.
inline constexpr ElementShape kRememberedItems[] = {
    {u"Item",
     Naming::kAnyName,
     "one remembered path; a later Name replaces the earlier path (rewritten as <Item>)",
     kRememberedAttributes,
     {},
     &kRememberedName,
     RepeatedKey::kReplace,
     false,
     {},
     true}};
inline constexpr ElementShape kRememberedRoot{u"root",
                                              Naming::kAnyName,
                                              "paths remembered by name, rewritten by the plug-in",
                                              {},
                                              kRememberedItems};

// 默认资源库配置 (the path is the file)
inline constexpr AttributeShape kDefaultLibType{u"Type", "resource type of the group",
                                                ValueForm::kResourceType};
// kSpecialty admits the empty text as well as an ESpecType text, so a row with an empty Key is a
// valid entry and not a row that lacks its key.
inline constexpr AttributeShape kDefaultLibSpecialty{
    u"Key", "specialty, the key of the row; empty for a project without specialty",
    ValueForm::kSpecialty};
inline constexpr AttributeShape kDefaultLibLibrary{u"ResLib",
                                                   "default resource library of the specialty"};
inline constexpr AttributeShape kDefaultLibRowAttributes[] = {kDefaultLibSpecialty,
                                                              kDefaultLibLibrary};
inline constexpr ElementShape kDefaultLibRows[] = {
    {u"专业",
     Naming::kAnyName,
     "the library of one specialty; a later Key replaces it",
     kDefaultLibRowAttributes,
     {},
     &kDefaultLibSpecialty,
     RepeatedKey::kReplace}};
inline constexpr AttributeShape kDefaultLibGroupAttributes[] = {kDefaultLibType};
// Unlike the unit and column groups, a repeated Type drops the earlier group with all its rows:
// specialties listed only in the first group are gone, not merged into the second.
inline constexpr ElementShape kDefaultLibGroups[] = {
    {u"资源", Naming::kAnyName, "the libraries of one resource type; a later Type replaces it",
     kDefaultLibGroupAttributes, kDefaultLibRows, &kDefaultLibType, RepeatedKey::kReplace}};
inline constexpr ElementShape kDefaultLibRoot{
    u"默认资源库配置", Naming::kAnyName, "default resource libraries", {}, kDefaultLibGroups};

// 基本配置/标准单位转换配置.xml
inline constexpr AttributeShape kConvertOldNames{
    u"oldUnitName", "old unit names separated by \",\", blanks around them removed"};
inline constexpr AttributeShape kConvertNewName{u"newUnitName",
                                                "the unit name that replaces them in any text"};
// Same attribute name as in ConvertSet but read differently: \"KG,T\" is two old names there and a
// single name here. As look-ups are upper-cased, an entry written \"kg\" is never found, while
// \"KG\" is.
inline constexpr AttributeShape kAmountLevelOldName{
    u"oldUnitName", "old unit name, taken whole; only one without lower-case letters matches"};
inline constexpr AttributeShape kAmountLevelNewName{u"newUnitName", "its new unit name"};
inline constexpr AttributeShape kConvertAttributes[] = {kConvertOldNames, kConvertNewName};
inline constexpr AttributeShape kAmountLevelAttributes[] = {kAmountLevelOldName,
                                                            kAmountLevelNewName};
// No key is declared because oldUnitName can hold several names, so two entries cannot be compared
// by the attribute as a whole.
inline constexpr ElementShape kConvertEntries[] = {
    {u"Unit", Naming::kAnyName, "old unit names and the new name that replaces them",
     kConvertAttributes}};
inline constexpr ElementShape kAmountLevelEntries[] = {
    {u"Unit",
     Naming::kAnyName,
     "one old unit name and its new name; a later one replaces it",
     kAmountLevelAttributes,
     {},
     &kAmountLevelOldName,
     RepeatedKey::kReplace}};
// kFirstNamed makes the element name binding, unlike the kAnyName levels around it: a misspelt
// section is not found, and a second ConvertSet is ignored rather than merged.
inline constexpr ElementShape kConvertSet{
    u"ConvertSet", Naming::kFirstNamed, "unit names replaced inside texts", {}, kConvertEntries};
inline constexpr ElementShape kAmountLevelSet{u"AmountLevelSet",
                                              Naming::kFirstNamed,
                                              "amount-level units, looked up upper-cased",
                                              {},
                                              kAmountLevelEntries};
// Both sections are found by name, so their order here puts no demand on their order in the file.
inline constexpr ElementShape kStandardUnitSections[] = {kConvertSet, kAmountLevelSet};
inline constexpr ElementShape kStandardUnitRoot{
    u"标准单位转换配置", Naming::kAnyName, "standard unit conversion", {}, kStandardUnitSections};

// 界面配置 + \标准配置\列配置\工程量.xml
inline constexpr AttributeShape kListColumnType{u"类型", "type of the group, the key of the group"};
inline constexpr AttributeShape kListColumnKeyword{u"关键字", "keyword, the key of the row"};
// The attribute has the same text as the root element of this file, 列配置; the two are unrelated, so
// mind both when searching for or changing either.
inline constexpr AttributeShape kListColumnText{u"列配置", "the column configuration text"};
inline constexpr AttributeShape kListColumnRowAttributes[] = {kListColumnKeyword, kListColumnText};
// A keyword is unique only within its group. The same 关键字 under two different 类型 gives two
// entries, and neither replaces the other.
inline constexpr ElementShape kListColumnRows[] = {
    {u"列表",
     Naming::kAnyName,
     "the columns of one keyword; a later 关键字 replaces them",
     kListColumnRowAttributes,
     {},
     &kListColumnKeyword,
     RepeatedKey::kReplace}};
inline constexpr AttributeShape kListColumnGroupAttributes[] = {kListColumnType};
// The whole group is replaced: if the first 模块 of a type holds keywords A and B and a later one of
// that type holds only B, then A has no columns any more.
inline constexpr ElementShape kListColumnGroups[] = {
    {u"模块", Naming::kAnyName, "the column lists of one type; a later 类型 replaces it",
     kListColumnGroupAttributes, kListColumnRows, &kListColumnType, RepeatedKey::kReplace}};
// The groups hang from this section and not from the root, so 模块 elements placed directly under
// the root are not reached.
inline constexpr ElementShape kShowConfig{
    u"ShowConfig", Naming::kFirstNamed, "the column lists by type", {}, kListColumnGroups};
inline constexpr ElementShape kListColumnSections[] = {kShowConfig};
inline constexpr ElementShape kListColumnRoot{
    u"列配置", Naming::kAnyName, "list columns", {}, kListColumnSections};

// 资源检索顺序配置 (the path is the file)
inline constexpr AttributeShape kFindOrderType{u"Type", "resource type, the key of the group",
                                               ValueForm::kResourceType};
// The form stays kText because the meaning of the text depends on the Type of the enclosing group;
// neither a specialty nor a project type would fit all three cases.
inline constexpr AttributeShape kFindOrderSelector{
    u"Name",
    "selector: a specialty under 材料, a project type under 定额, both joined by \".\" under 清单"};
// Same attribute name as the selector's, one level down, but here it is a list value and not a
// key, so repeats do not replace each other.
inline constexpr AttributeShape kFindOrderEntry{u"Name", "one entry of the search order"};
inline constexpr AttributeShape kFindOrderEntryAttributes[] = {kFindOrderEntry};
// Under 材料, 定额 and 清单.
inline constexpr const char16_t* kFindOrderEntryNames[] = {u"定额库", u"清单库"};
// Further names only document what files use. The level is kAnyName, so adding or removing one
// here does not change what the loader accepts.
inline constexpr const char16_t* kFindOrderSelectorNames[] = {u"工程类型", u"工程专业"};
// The null key, kNone and false repeat the defaults; they are written out only because otherNames
// comes after them in ElementShape.
inline constexpr ElementShape kFindOrderEntries[] = {
    {u"资源库",
     Naming::kAnyName,
     "one entry of the search order, kept in file order",
     kFindOrderEntryAttributes,
     {},
     nullptr,
     RepeatedKey::kNone,
     false,
     kFindOrderEntryNames}};
inline constexpr AttributeShape kFindOrderSelectorAttributes[] = {kFindOrderSelector};
// A repeated selector replaces the whole list instead of extending it: entries A, B under one Name
// and then C under the same Name leave just C.
inline constexpr ElementShape kFindOrderSelectors[] = {
    {u"专业", Naming::kAnyName, "the search order of one selector; a later Name replaces it",
     kFindOrderSelectorAttributes, kFindOrderEntries, &kFindOrderSelector, RepeatedKey::kReplace,
     false, kFindOrderSelectorNames}};
inline constexpr AttributeShape kFindOrderTypeAttributes[] = {kFindOrderType};
// Replacement works on two levels: a later Type drops every selector of the earlier group, and
// within one group a later selector drops the earlier one's entries.
inline constexpr ElementShape kFindOrderTypes[] = {
    {u"资源类型", Naming::kAnyName,
     "the search orders of one resource type; a later Type replaces it", kFindOrderTypeAttributes,
     kFindOrderSelectors, &kFindOrderType, RepeatedKey::kReplace}};
inline constexpr ElementShape kFindOrderRoot{
    u"资源检索顺序配置", Naming::kAnyName, "resource search order", {}, kFindOrderTypes};

// 基本配置/标准定额编号前缀.xml
inline constexpr AttributeShape kPrefixName{
    u"Name", "a prefix: a quota code is standard when its first two characters are one"};
// Listed although no loader reads it, so that `check` knows the attribute and does not report it
// as unexpected; the final false is what marks it as not read.
inline constexpr AttributeShape kPrefixNote{u"说明", "a description for people; not read",
                                            ValueForm::kText, false};
inline constexpr AttributeShape kPrefixAttributes[] = {kPrefixName, kPrefixNote};
// A prefix is compared with exactly the first two characters of a code: \"01-5\" is tested as
// \"01\", so a prefix of three characters can never match.
inline constexpr ElementShape kPrefixes[] = {
    {u"前缀", Naming::kAnyName, "one standard quota code prefix", kPrefixAttributes}};
inline constexpr ElementShape kPrefixRoot{
    u"标准定额编号前缀", Naming::kAnyName, "standard quota code prefixes", {}, kPrefixes};

// 排序配置 (the path is the file)
inline constexpr AttributeShape kResourceOrder{
    u"order", "resource type texts separated by \";\", in display order",
    ValueForm::kResourceTypeList};
inline constexpr AttributeShape kSortKeyword{u"关键字", "keyword, the key of the rule"};
// Named after the texts of resource types 2, 6 and 7.
inline constexpr AttributeShape kSortMaterials{
    u"材料", "materials in order, separated by \";\" (or \"；\"); empty pieces dropped"};
// Dropping empty pieces means that \"A;;B\" gives A and B, and a trailing separator adds no blank
// entry.
inline constexpr AttributeShape kSortQuotas{
    u"定额", "quotas in order, separated by \";\" (or \"；\"); empty pieces dropped"};
inline constexpr AttributeShape kSortBills{
    u"清单", "bill items in order, separated by \";\" (or \"；\"); empty pieces dropped"};
inline constexpr AttributeShape kSortRuleAttributes[] = {kSortKeyword, kSortMaterials, kSortQuotas,
                                                         kSortBills};
// A repeated keyword does not combine attributes. If the first rule has 材料 and 定额 and a later one
// of the same 关键字 has only 材料, the 定额 order of the first is lost.
inline constexpr ElementShape kSortRules[] = {{u"排序规则",
                                               Naming::kAnyName,
                                               "one sort rule; a later 关键字 replaces it whole",
                                               kSortRuleAttributes,
                                               {},
                                               &kSortKeyword,
                                               RepeatedKey::kReplace}};
inline constexpr AttributeShape kResourceOrderAttributes[] = {kResourceOrder};
// This section carries its data in its own attribute and has no children, whereas SortOrder beside
// it has only children.
inline constexpr ElementShape kResourceOrderSection{u"ResourceOrder", Naming::kFirstNamed,
                                                    "the display order of the resource types",
                                                    kResourceOrderAttributes};
inline constexpr ElementShape kSortOrderSection{
    u"SortOrder", Naming::kFirstNamed, "the sort rules", {}, kSortRules};
inline constexpr ElementShape kSortSections[] = {kResourceOrderSection, kSortOrderSection};
inline constexpr ElementShape kSortRoot{
    u"排序配置", Naming::kAnyName, "sort configuration", {}, kSortSections};

// 基本配置/关联库规则配置.xml
inline constexpr AttributeShape kRelateLibrary{u"ResLib", "the library that the rule is for"};
inline constexpr AttributeShape kRelateRelated{
    u"DesLib", "the libraries it may use, separated by \";\" as written"};
inline constexpr AttributeShape kRelateAttributes[] = {kRelateLibrary, kRelateRelated};
// Rules of one library add up: ResLib \"A\" with DesLib \"B;C\" and a later \"A\" with \"D\" let A
// use B, C and D.
inline constexpr ElementShape kRelateRules[] = {{u"规则",
                                                 Naming::kAnyName,
                                                 "one rule; rules of the same ResLib are merged",
                                                 kRelateAttributes,
                                                 {},
                                                 &kRelateLibrary,
                                                 RepeatedKey::kMerge}};
inline constexpr ElementShape kRelateRoot{
    u"关联库规则配置", Naming::kAnyName, "related library rules", {}, kRelateRules};

// 材机分类/材机分类配置.xmdx, in its XML form
inline constexpr AttributeShape kItemClassifyId{
    .name = u"分类ID",
    .meaning = "classification ID; the searches return the first item of an ID in pre-order",
    .gbkName = kClassifyIdAttr};
inline constexpr AttributeShape kItemName{.name = u"名称", .meaning = "name", .gbkName = kNameAttr};
// An empty summary name falls back to 名称, so an item named \"X\" without a summary name is summed
// up as \"X\".
inline constexpr AttributeShape kItemSummaryName{
    .name = u"汇总名称", .meaning = "summary name; empty: the name", .gbkName = kSummaryNameAttr};
inline constexpr AttributeShape kItemUnit{.name = u"单位", .meaning = "unit", .gbkName = kUnitAttr};
// An absent price and a written 0 give the same number, so a reader of the value cannot tell them
// apart.
inline constexpr AttributeShape kItemPrice{.name = u"单价",
                                           .meaning = "unit price; absent: 0",
                                           .form = ValueForm::kNumber,
                                           .gbkName = kPriceAttr};
inline constexpr AttributeShape kItemConvertUnit{
    .name = u"换算单位", .meaning = "conversion unit", .gbkName = kConvertUnitAttr};
inline constexpr AttributeShape kItemConvertFactor{.name = u"换算系数",
                                                   .meaning = "conversion factor; absent: 0",
                                                   .form = ValueForm::kNumber,
                                                   .gbkName = kConvertFactorAttr};
// In the order of CRcjCatalogItemCfg::Attr.
inline constexpr AttributeShape kItemAttributes[] = {
    kItemClassifyId, kItemName,        kItemSummaryName,  kItemUnit,
    kItemPrice,      kItemConvertUnit, kItemConvertFactor};
// The child list is empty although items contain items; the last member, nests, says that the same
// shape repeats at any depth. Code that follows only children would stop at the first level. With
// no key, an item that repeats a 分类ID stays beside the earlier one.
inline constexpr ElementShape kCatalogItems[] = {
    {u"分类",
     Naming::kAnyName,
     "a classification item; its children are items too",
     kItemAttributes,
     {},
     nullptr,
     RepeatedKey::kNone,
     true}};
inline constexpr AttributeShape kEntryCode{
    .name = u"编号",
    .meaning = "material or machine code, the key of the entry",
    .gbkName = kCodeAttr};
// Shares its name and code page 936 name with the item attribute but is a plain value here, so the
// same ID may stand under many codes.
inline constexpr AttributeShape kEntryClassifyId{
    .name = u"分类ID", .meaning = "the classification ID of the code", .gbkName = kClassifyIdAttr};
inline constexpr AttributeShape kEntryAttributes[] = {kEntryCode, kEntryClassifyId};
inline constexpr ElementShape kCategoryEntries[] = {
    {u"材机",
     Naming::kAnyName,
     "one code and its classification; a later code replaces it",
     kEntryAttributes,
     {},
     &kEntryCode,
     RepeatedKey::kReplace}};
// It takes the same attribute array as the items, so a change there affects both. The code page
// 936 name is needed because this element is found by name in an XMDX document; the items, taken
// under any name, have none. Designated initializers must keep the order of the struct's members.
inline constexpr ElementShape kCatalog{
    .name = u"Catalog",
    .naming = Naming::kFirstNamed,
    .meaning = "the root item of the catalog (never returned by a search)",
    .attributes = kItemAttributes,
    .children = kCatalogItems,
    .gbkName = kCatalogElement};
inline constexpr ElementShape kCategory{.name = u"Category",
                                        .naming = Naming::kFirstNamed,
                                        .meaning = "codes and their classification IDs",
                                        .children = kCategoryEntries,
                                        .gbkName = kCategoryElement};
inline constexpr ElementShape kClassificationSections[] = {kCatalog, kCategory};
// kText and false are spelled out to reach gbkName, the last member. As with the note of a prefix,
// false keeps the attribute known without claiming that it is read.
inline constexpr AttributeShape kClassificationVersion{
    u"版本", "the version of the file's layout, for people; not read", ValueForm::kText, false,
    kVersionAttr};
inline constexpr AttributeShape kClassificationRootAttributes[] = {kClassificationVersion};
inline constexpr ElementShape kClassificationRoot{
    u"材机分类配置", Naming::kAnyName, "material and machine classification",
    kClassificationRootAttributes, kClassificationSections};

// 二次汇总/资源二次汇总配置.xml (人工二次汇总配置.xml is its clients' and has no shape)
inline constexpr AttributeShape kTemplateType{
    u"模板类型", "template type; the first part of the page key \"模板类型.源页面结构\""};
// The page key spans two levels: 模板类型 \"T\" on the template and 源页面结构 \"P\" on the rule give
// \"T.P\". A shape's key is one attribute of the element itself, so neither level declares one.
inline constexpr AttributeShape kRulePage{u"源页面结构",
                                          "page structure; the second part of the page key"};
inline constexpr AttributeShape kRuleSourceModule{u"源计算模块", "calculation module of the source",
                                                  ValueForm::kCalculationModule};
// One name is enough for a match: with \"A;B\" a text that contains only B matches.
inline constexpr AttributeShape kRuleVariables{
    u"变量",
    "names separated by \";\": the rule matches a text that contains one, blanks left out"};
inline constexpr AttributeShape kRuleTargetModule{u"目标模块", "calculation module of the target",
                                                  ValueForm::kCalculationModule};
inline constexpr AttributeShape kRuleTargetName{u"目标名称", "target item name"};
inline constexpr AttributeShape kRuleTargetUnit{u"目标单位", "target unit"};
// Kept as kText, unlike the adjustment below: \"1.50\" stays \"1.50\" and is not turned into a
// number.
inline constexpr AttributeShape kRuleTargetPrice{u"目标单价", "target unit price, as written"};
inline constexpr AttributeShape kRuleAdjustment{u"调整量", "adjustment amount; absent: 0",
                                                ValueForm::kNumber};
inline constexpr AttributeShape kRuleAttributes[] = {
    kRulePage,       kRuleSourceModule, kRuleVariables,   kRuleTargetModule,
    kRuleTargetName, kRuleTargetUnit,   kRuleTargetPrice, kRuleAdjustment};
// Order carries meaning here: a general rule placed before a narrower one takes its matches.
// Without a key, a later rule that resembles an earlier one is still kept and tried after it.
inline constexpr ElementShape kSummaryRules[] = {
    {u"规则", Naming::kAnyName, "one rule; rules are tried in file order, the first match wins",
     kRuleAttributes}};
inline constexpr AttributeShape kTemplateAttributes[] = {kTemplateType};
inline constexpr ElementShape kSummaryTemplates[] = {
    {u"模板", Naming::kAnyName, "the rules of one template", kTemplateAttributes, kSummaryRules}};
inline constexpr ElementShape kSummaryRoot{
    u"资源二次汇总配置", Naming::kAnyName, "secondary summary rules", {}, kSummaryTemplates};

// Every file with a shape, in the slot order of the service's accessors.
inline constexpr FileShape kClassificationFile{kClassificationKey, kClassificationFileName,
                                               "材机分类配置.xsd", &kClassificationRoot};
// A null file name marks the three keys whose path is the file itself. Otherwise the name is
// appended to the folder text with nothing in between: \"a\\b\\\" and \"c.xml\" give
// \"a\\b\\c.xml\", so a folder without its final separator would spoil the path. kRelateFileName
// and kListColumnFileName bring their own. The classification row is a copy of
// kClassificationFile, so compare the two by root, not by address.
inline constexpr FileShape kFiles[] = {
    kClassificationFile,
    {kBasicConfigKey, kColToFieldFileName, "列名属性名对应配置.xsd", &kColumnRoot},
    {kBasicConfigKey, kUnitFileName, "单位下拉菜单配置.xsd", &kUnitRoot},
    {kBasicConfigKey, kRememberedPathFileName, "记忆路径配置.xsd", &kRememberedRoot},
    {kDefaultResLibKey, nullptr, "默认资源库配置.xsd", &kDefaultLibRoot},
    {kBasicConfigKey, kStandardUnitFileName, "标准单位转换配置.xsd", &kStandardUnitRoot},
    {kInterfaceConfigKey, kListColumnFileName, "工程量.xsd", &kListColumnRoot},
    {kFindOrderKey, nullptr, "资源检索顺序配置.xsd", &kFindOrderRoot},
    {kBasicConfigKey, kStdRatHeadFileName, "标准定额编号前缀.xsd", &kPrefixRoot},
    {kSortConfigKey, nullptr, "排序配置.xsd", &kSortRoot},
    {kBasicConfigKey, kRelateFileName, "关联库规则配置.xsd", &kRelateRoot},
    {kSummaryRulesKey, kSummaryRuleFileName, "资源二次汇总配置.xsd", &kSummaryRoot},
};

}  // namespace kasys::loading::shapes
