// A bundle whose createObject hands out an object that is no activator.

#include <meridol/IService.h>

#include "TestBundle.h"

namespace {

constexpr char kManifest[] = R"(<veskara>
  <Manifest>
    <Bundle-Activator>meridol.test.service</Bundle-Activator>
  </Manifest>
</veskara>
)";
MERIDOL_TEST_MANIFEST(kManifest);

class PlainService : public meridol::framework::IService {
public:
    ~PlainService() override { meridol_test::Log(u"object destroyed"); }
};

}  // namespace

MERIDOL_TEST_EXPORT meridol::framework::IObject* createObject(const char16_t* /*classKey*/) {
    return new PlainService;
}
