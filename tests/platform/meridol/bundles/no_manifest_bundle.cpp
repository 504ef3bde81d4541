// A library with the export but without the manifest section.

#include "TestBundle.h"

MERIDOL_TEST_EXPORT meridol::framework::IObject* createObject(const char16_t* /*classKey*/) {
    return nullptr;
}
