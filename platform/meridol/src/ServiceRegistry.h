#pragma once

#include <atl/CString.h>
#include <meridol/IService.h>
#include <meridol/share_ptr.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace meridol::framework {

// The framework's table of published services, by name. Each entry holds its
// own reference to the service, so a service stays alive while it is
// published. Every operation takes the registry's lock; references that an
// operation drops are released after the lock is let go, so a service whose
// destructor calls back into the registry does not dead-lock.
class ServiceRegistry {
public:
    // Who published a service: the context it was registered through.
    using Owner = const void*;

    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // Publishes `service` under `name`, replacing an earlier entry of that
    // name. Returns the identifier of the new entry.
    std::uint64_t Register(const CString& name, loom::share_ptr<IService> service, Owner owner);
    // Withdraws the entry of `name`; false when there is none.
    bool Unregister(const CString& name);
    // Withdraws the entry of `name` only if it is still the one with `id`.
    bool UnregisterEntry(const CString& name, std::uint64_t id);
    // Withdraws every entry published by `owner`.
    void UnregisterAllOf(Owner owner);
    // Withdraws every entry.
    void Clear();

    bool Has(const CString& name) const;
    // A new reference to the service of `name`, empty when there is none.
    loom::share_ptr<IService> Get(const CString& name) const;
    // The plain pointer of the entry of `name`, valid while it stays published.
    IService* Find(const CString& name) const;

private:
    struct Entry {
        loom::share_ptr<IService> service;
        std::uint64_t id;
        Owner owner;
    };
    using Withdrawn = std::vector<loom::share_ptr<IService>>;

    // Removes the entries for which `selected` holds and hands their
    // references out, to be released after the lock.
    template <class Predicate>
    Withdrawn TakeEntries(Predicate selected);

    mutable std::mutex lock_;
    std::map<CString, Entry> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace meridol::framework
