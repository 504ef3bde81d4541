#include <meridol/IObject.h>

#include <string_view>

#include "UnitListActivator.h"

// The bundle's one export: its activator, owned by the caller, or null for
// any other class key.
extern "C" __attribute__((visibility("default"))) meridol::framework::IObject* createObject(
    const char16_t* classKey) {
    if (std::u16string_view(classKey) != UnitListActivator::kClassKey)
        return nullptr;
    return new UnitListActivator;
}
