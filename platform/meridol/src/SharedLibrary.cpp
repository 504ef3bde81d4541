/*
 * Wraps a dlopen handle that is non-null for the whole life of an object: a failed load throws
 * from the constructor, so the destructor never runs with a null handle.
 */
#include "SharedLibrary.h"

#include <dlfcn.h>
#include <meridol/MeridolException.h>

namespace meridol::framework {

SharedLibrary::SharedLibrary(const CString& path)
    : handle_(::dlopen(path.ToUtf8().c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) {
        const char* const reason = ::dlerror();
        throw MeridolException(path + u": cannot load: " +
                               CString::FromUtf8(reason ? reason : "unknown error"));
    }
}

SharedLibrary::~SharedLibrary() {
    ::dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* name) const {
    return ::dlsym(handle_, name);
}

}  // namespace meridol::framework
