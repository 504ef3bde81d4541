#pragma once

#include <atl/CString.h>
#include <loom/access/XmlAttrName.h>

#include <utility>

#include "config/RelatedLibraryRules.h"
#include "loading/LoadContext.h"
#include "loading/TextArena.h"
#include "service/IRelateConfig.h"

namespace loom::access {
class CXmlElement;
class CXmlElementView;
}  // namespace loom::access

// Related library rules: for a library name, the set of library names listed
// as related to it in "关联库规则配置.xml". The relation is one-way.
class CRelateConfig : public IRelateConfig {
public:
    // Finds its files through `context`; nothing is loaded before Load.
    explicit CRelateConfig(kasys::loading::LoadContext context) : context_(std::move(context)) {}
    CRelateConfig(const CRelateConfig&) = delete;
    CRelateConfig& operator=(const CRelateConfig&) = delete;
    ~CRelateConfig() override = default;

    void Load() override;
    bool IsRelated(CString resLib, CString desLib) override;

private:
    // The attributes of a rule.
    struct RuleNames {
        RuleNames();
        const loom::access::CXmlAttrName library;  // "ResLib"
        const loom::access::CXmlAttrName related;  // "DesLib"
    };

    void ReadRule(const loom::access::CXmlElementView& rule, const RuleNames& names,
                  const kasys::loading::Reporter& reporter);
    static void ReportRule(const loom::access::CXmlElement& rule, const CString& library,
                           const CString& relatedText, const kasys::loading::Reporter& reporter);
    // Each library of the rule that a query can ask about, as the entry of the
    // pair it relates.
    static void ReportRelated(const loom::access::CXmlElement& rule, std::u16string_view library,
                              std::u16string_view relatedText,
                              const kasys::loading::Reporter& reporter);
    // Whether a query can ask about the library `name`.
    static bool CanBeAskedFor(const CString& name);

    kasys::loading::TextArena texts_;
    // "ResLib" text -> union of the "DesLib" names of every rule for it, split
    // when the library is first asked about.
    kasys::config::RelatedLibraryRules rules_;

    kasys::loading::LoadContext context_;
};
