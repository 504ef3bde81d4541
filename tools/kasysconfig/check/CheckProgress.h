#pragma once

#include <cstddef>

#include "loading/Diagnostics.h"
#include "tools/cli/TerminalProgress.h"

namespace kasys::tool {

// Hands the loaders' reports on to the check's report, and shows on the
// terminal which file the loaders are reading: a large file takes seconds.
class CheckProgress : public loading::DiagnosticSink {
public:
    CheckProgress(loading::DiagnosticSink& report, cli::TerminalProgress& progress)
        : report_(report), progress_(progress) {}

    bool WantsContent() const override { return report_.WantsContent(); }
    void OpenFile(const CString& path) override;
    void Report(loading::Severity severity, const loading::Subject& at,
                const loading::Subject& earlier,
                loading::FunctionRef<loading::Message()> message) override;

private:
    loading::DiagnosticSink& report_;
    cli::TerminalProgress& progress_;
    std::size_t opened_ = 0;
};

}  // namespace kasys::tool
