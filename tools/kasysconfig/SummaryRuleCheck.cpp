// Check of the secondary summary rules: "资源二次汇总配置.xml", read as
// CAgainCollectCfg reads it, and "人工二次汇总配置.xml", which it loads whole,
// both in the folder of "二次汇总规则配置".

#include <dezevuzuzid/Enums.h>

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"
#include "tools/kasysconfig/CheckMessages.h"
#include "tools/kasysconfig/CheckedXmlFile.h"
#include "tools/kasysconfig/FileCheck.h"
#include "tools/kasysconfig/NumberText.h"

namespace kasys::tool {
namespace {

using kasys::config::Attr;
using kasys::config::ForEachChild;
using loom::access::CXmlElement;

class SummaryRuleCheck {
public:
    explicit SummaryRuleCheck(CheckedXmlFile& file) : file_(file) {}

    void Run() {
        ForEachChild(file_.Root(), [this](CXmlElement& group) {
            if (Attr(group, u"模板类型").IsEmpty()) {
                file_.Warn(group, GroupIgnoredMessage(group, u"模板类型"));
                return;
            }
            ForEachChild(&group, [this](CXmlElement& rule) { CheckRule(rule); });
        });
    }

private:
    void CheckRule(CXmlElement& rule) {
        CheckModule(rule, u"源计算模块");
        CheckModule(rule, u"目标模块");
        const CString adjustment = Attr(rule, u"调整量");
        if (!adjustment.IsEmpty() && !IsWholeNumber(adjustment))
            file_.Warn(rule, NotANumberMessage(adjustment));
        // The empty text splits into no variable at all.
        if (Attr(rule, u"变量").IsEmpty())
            file_.Warn(rule, "rule without variables never matches");
    }

    void CheckModule(CXmlElement& rule, const char16_t* attribute) {
        const CString module = Attr(rule, attribute);
        if (TextToEAttType(module, 0) == EATT_UNKNOWN)
            file_.Warn(rule, UnknownMessage("calculation module", module));
    }

    CheckedXmlFile& file_;
};

void CheckSummary(FileCheckContext& context) {
    // The file names are appended to the folder text as it is.
    const std::optional<CString> folder = context.Folder(kasys::config::kSummaryRulesKey);
    if (!folder)
        return;
    CheckedXmlFile rules(context.report, *folder + kasys::config::kSummaryRuleFileName,
                         CheckedXmlFile::IfMissing::kNote);
    SummaryRuleCheck(rules).Run();
    // Its layout belongs to the clients of GetLaborRoot: only its loading counts.
    const CheckedXmlFile labor(context.report, *folder + kasys::config::kLaborRuleFileName,
                               CheckedXmlFile::IfMissing::kNote);
}

const FileCheckRegistration kSummary{{11, CheckSummary}};

}  // namespace
}  // namespace kasys::tool
