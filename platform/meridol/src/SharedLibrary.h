#pragma once

#include <atl/CString.h>

namespace meridol::framework {

// A library loaded with dlopen (symbols bound now, kept local), closed when
// this object goes.
class SharedLibrary {
public:
    // Throws MeridolException "<file>: cannot load: <loader's message>".
    explicit SharedLibrary(const CString& path);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of the exported symbol, or null.
    void* Symbol(const char* name) const;

private:
    void* handle_;
};

}  // namespace meridol::framework
