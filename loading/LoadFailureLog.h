#pragma once

// The sink of the plug-in's own loads: a file that a loader cannot use
// (an error report: not well-formed, wrongly encoded, unreadable, damaged)
// is logged at warning level through the plug-in's logger, with the file, the
// line and column where there are some, and the reason; the object's answers
// stay what they are for such a file. It wants no reports on content, so the
// loaders do no work for it beyond their loads.

#include "loading/Diagnostics.h"

namespace kasys::loading {

class LoadFailureLog : public DiagnosticSink {
public:
    bool WantsContent() const override { return false; }
    // The file is kept per thread: loads on different threads do not mix.
    // `path` must stay alive while the reports on it are made, as the
    // loaders' paths do for their loads.
    void OpenFile(const CString& path) override;
    void Report(Severity severity, const Subject& at, const Subject& earlier,
                FunctionRef<Message()> message) override;
};

}  // namespace kasys::loading
