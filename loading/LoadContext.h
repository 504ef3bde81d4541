#pragma once

// What a configuration object is handed when it is made: where its files lie,
// where it reports, and whether it may create files.

#include "loading/ConfigPaths.h"
#include "loading/Diagnostics.h"
#include "loading/Reporter.h"

namespace kasys::loading {

enum class FileAccess {
    kReadWrite,  // the plug-in's own loads: a loader may create what is missing
    kReadOnly,   // a check: nothing is created or changed
};

struct LoadContext {
    ConfigPaths paths;
    DiagnosticSink* sink = nullptr;  // null: nothing is reported
    FileAccess access = FileAccess::kReadWrite;
    // The accessor name of the object made with the context, for its entries.
    const char* object = nullptr;

    Reporter MakeReporter() const { return Reporter(sink, object); }
    // This context for the object of accessor `name`.
    LoadContext For(const char* name) const {
        LoadContext named = *this;
        named.object = name;
        return named;
    }
    bool MayCreate() const { return access == FileAccess::kReadWrite; }
};

}  // namespace kasys::loading
