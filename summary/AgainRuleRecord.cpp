/*
 * Turns one rule element into a record of arena-backed texts and converted values, and decides
 * whether a module, page key and text select that record. Both Read overloads only differ in how
 * they fetch an attribute's text; they hand that step to Fill, which settles what is kept as a
 * view and what is converted. The views point into the arena passed to Read, so the arena must
 * outlive the record.
 */
#include "summary/AgainRuleRecord.h"

#include <dezevuzuzid/CKaToolkit.h>
#include <loom/access/XmlDocument.h>
#include <loom/access/XmlElementView.h>

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "loading/FileShapes.h"
#include "loading/XmlWalk.h"

using namespace kasys::loading;

namespace {

// The attributes a rule reads, as AgainRuleRecord::AttributeNames lists them.
enum AgainRuleAttribute : std::size_t {
    kPage,
    kSourceModule,
    kTargetModule,
    kTargetName,
    kTargetUnit,
    kTargetPrice,
    kAdjustment,
    kVariables,
};
// Indexed by AgainRuleAttribute: the order here must be that of the enumerators, or a text would
// land in another field without any error.
constexpr const char16_t* kRuleAttributeNames[] = {
    shapes::kRulePage.name,       shapes::kRuleSourceModule.name, shapes::kRuleTargetModule.name,
    shapes::kRuleTargetName.name, shapes::kRuleTargetUnit.name,   shapes::kRuleTargetPrice.name,
    shapes::kRuleAdjustment.name, shapes::kRuleVariables.name};

// Rounding of the adjustment amount, in decimal places.
constexpr int kAdjustmentPlaces = 10;

// Removes only the space character U+0020; tabs and full-width spaces stay and still count in a
// comparison.
CString WithoutBlanks(CString text) {
    text.Remove(u' ');
    return text;
}

}  // namespace

AgainRuleRecord::AttributeNames::AttributeNames()
    : names{loom::access::CXmlAttrName(kRuleAttributeNames[kPage]),
            loom::access::CXmlAttrName(kRuleAttributeNames[kSourceModule]),
            loom::access::CXmlAttrName(kRuleAttributeNames[kTargetModule]),
            loom::access::CXmlAttrName(kRuleAttributeNames[kTargetName]),
            loom::access::CXmlAttrName(kRuleAttributeNames[kTargetUnit]),
            loom::access::CXmlAttrName(kRuleAttributeNames[kTargetPrice]),
            loom::access::CXmlAttrName(kRuleAttributeNames[kAdjustment]),
            loom::access::CXmlAttrName(kRuleAttributeNames[kVariables])} {}

void AgainRuleRecord::Read(std::u16string_view templateType,
                           const loom::access::CXmlElementView& element,
                           const AttributeNames& names, TextArena& texts) {
    // Takes its length from the names array, so one slot answers each name; a slot left without a
    // value is an absent attribute.
    std::optional<std::string_view> stored[std::extent_v<decltype(AttributeNames::names)>];
    element.StoredAttrs(names.names, stored);
    Fill(
        templateType,
        [&](AgainRuleAttribute attribute) {
            return stored[attribute] ? texts.StoreDecoded(*stored[attribute])
                                     : std::u16string_view();
        },
        texts);
}

void AgainRuleRecord::Read(std::u16string_view templateType,
                           const loom::access::CXmlElement& element, TextArena& texts) {
    Fill(
        templateType,
        [&](AgainRuleAttribute attribute) {
            return texts.Store(Attr(element, kRuleAttributeNames[attribute]).view());
        },
        texts);
}

template <class StoredText>
void AgainRuleRecord::Fill(std::u16string_view templateTypeText, StoredText&& text,
                           TextArena& texts) {
    // The texts that are converted are not kept.
    const auto converted = [&](AgainRuleAttribute attribute, auto&& convert) {
        // The CString copy is made and converted before the arena is told to forget the text, so a
        // converter must return a value that does not point into it, as the module and the number
        // do.
        const std::u16string_view written = text(attribute);
        auto value = convert(CString(written));
        texts.Forget(written);
        return value;
    };
    const auto module = [](const CString& written) { return TextToEAttType(written, 0); };
    templateType = templateTypeText;
    page = text(kPage);
    sourceModule = converted(kSourceModule, module);
    targetModule = converted(kTargetModule, module);
    targetName = text(kTargetName);
    targetUnit = text(kTargetUnit);
    targetPrice = text(kTargetPrice);
    adjustment = converted(kAdjustment, [](const CString& written) {
        return CKaToolkit::StringToDoubleEx(written, kAdjustmentPlaces);
    });
    variables = text(kVariables);
}

bool AgainRuleRecord::IsMatch(const CString& pageKey, const CString& text, EAttType module) const {
    if (module != sourceModule)
        return false;
    // Compared as a text that ends at its first NUL, as the rule's item compares it.
    const std::u16string_view key(pageKey.GetString());
    // The length test comes first: it keeps the index of the dot in range and stops prefix and
    // suffix from overlapping. For template "AB" and page "C" the key must have 2 + 1 + 1 = 4
    // units with the dot at index 2, so only "AB.C" passes, and no joined key has to be built.
    if (key.size() != templateType.size() + 1 + page.size() || !key.starts_with(templateType) ||
        key[templateType.size()] != u'.' || !key.ends_with(page))
        return false;
    // The variables are split anew at each call, but only for a rule whose module and page key
    // already fit.
    CSimpleArray<CString> pieces;
    CopyVariables(pieces);
    return MentionsAVariable(text, pieces);
}

CString AgainRuleRecord::PageKey() const {
    return CString(templateType) + u"." + CString(page);
}

void AgainRuleRecord::CopyVariables(CSimpleArray<CString>& pieces) const {
    CKaToolkit::GetValueList(CString(variables), pieces, u';');
}

bool MentionsAVariable(CString text, const CSimpleArray<CString>& variables) {
    const CString compact = WithoutBlanks(std::move(text));
    for (const CString& variable : variables) {
        // Finding at position 0 counts, hence >= 0: "C 30 x" becomes "C30x" and mentions "C30" at
        // 0. A variable that is empty without its blanks is found in every text.
        if (compact.Find(WithoutBlanks(variable)) >= 0)
            return true;
    }
    // Also the result for an empty list, so a rule without variables matches nothing.
    return false;
}
