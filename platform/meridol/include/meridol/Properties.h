#pragma once

#include <atl/CString.h>

#include <map>

#include "meridol/Export.h"

namespace meridol::framework {

// Service properties handed to registerService. The plug-in only passes an
// empty set.
class MERIDOL_API Properties {
public:
    void set(const CString& key, const CString& value) { values_[key] = value; }
    CString get(const CString& key) const {
        const auto it = values_.find(key);
        return it == values_.end() ? CString() : it->second;
    }
    bool empty() const { return values_.empty(); }

private:
    std::map<CString, CString> values_;
};

}  // namespace meridol::framework
