#include <atl/CString.h>
#include <meridol/IObject.h>
#include <meridol/LoggerFactory.h>

#include "shell/PluginObjectCreator.h"

// The library's one export: a new object of the class registered under
// `classKey`, owned by the caller, or null.
extern "C" __attribute__((visibility("default"))) meridol::framework::IObject* createObject(
    const char16_t* classKey) {
    PluginObjectCreator creator;
    const CString key(classKey);
    meridol::framework::LoggerFactory::getLogger(u"Test").log(
        3, u"[KaSystemConfig_dll#createObject] Loading instance of class '%1'.", key);
    return creator.createObject(key);
}
