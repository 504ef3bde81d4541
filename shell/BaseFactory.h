#pragma once

#include <meridol/IObject.h>

namespace meridol::framework {

// Makes objects of one class for the factory registry. Like every framework
// object it carries the reference count of IObject.
template <class Product>
class BaseFactory : public virtual IObject {
public:
    ~BaseFactory() override = default;
    // A new object, owned by the caller.
    virtual Product* create() = 0;
};

}  // namespace meridol::framework
