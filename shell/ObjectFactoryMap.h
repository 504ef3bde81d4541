#pragma once

#include <meridol/IObject.h>

#include <map>

namespace meridol::framework {

// Class key to factory. Keys are ordered by their code units (ordinal, case
// sensitive). The map does not own the factories it holds.
template <class Key, class FactoryPointer>
class ObjectFactoryMap : public std::map<Key, FactoryPointer>, public virtual IObject {
public:
    ~ObjectFactoryMap() override = default;
};

}  // namespace meridol::framework
