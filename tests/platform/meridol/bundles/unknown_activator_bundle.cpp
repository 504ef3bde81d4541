// A bundle whose manifest names an activator that its createObject does not
// know.

#include "TestBundle.h"

namespace {

constexpr char kManifest[] = R"(<veskara>
  <Manifest>
    <Bundle-SymbolicName>meridol.test.unknown</Bundle-SymbolicName>
    <Bundle-Activator>meridol.test.unregistered</Bundle-Activator>
  </Manifest>
</veskara>
)";
MERIDOL_TEST_MANIFEST(kManifest);

[[gnu::destructor]] void OnUnload() {
    meridol_test::Log(u"library unloaded");
}

}  // namespace

MERIDOL_TEST_EXPORT meridol::framework::IObject* createObject(const char16_t* /*classKey*/) {
    return nullptr;
}
