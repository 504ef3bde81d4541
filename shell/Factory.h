#pragma once

#include "shell/BaseFactory.h"

namespace meridol::framework {

// The factory of one concrete class: create() makes a default-constructed
// Concrete on the heap.
template <class Product, class Concrete>
class Factory : public BaseFactory<Product> {
public:
    Product* create() override { return new Concrete(); }
};

}  // namespace meridol::framework
