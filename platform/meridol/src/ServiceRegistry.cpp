/*
 * Keeps services by name, with one lock around every access to the map. All removals go through
 * TakeEntries, which differs per caller only in the predicate and hands the removed services back,
 * so that they are released after the lock. A service whose destructor calls the registry then
 * finds the lock free.
 */
#include "ServiceRegistry.h"

#include <utility>

namespace meridol::framework {

template <class Predicate>
ServiceRegistry::Withdrawn ServiceRegistry::TakeEntries(Predicate selected) {
    Withdrawn withdrawn;
    std::lock_guard guard(lock_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The predicate runs under the lock, so it must not call the registry.
        if (selected(it->first, it->second)) {
            withdrawn.push_back(std::move(it->second.service));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    return withdrawn;
}

std::uint64_t ServiceRegistry::Register(const CString& name, loom::share_ptr<IService> service,
                                        Owner owner) {
    loom::share_ptr<IService> replaced;  // released after the lock
    std::lock_guard guard(lock_);
    // A replaced name also gets a new id, so UnregisterEntry with the old one finds nothing.
    const std::uint64_t id = nextId_++;
    Entry& entry = entries_[name];
    // The old service moves into a local declared before the guard, and so destroyed after it.
    replaced = std::exchange(entry.service, std::move(service));
    entry.id = id;
    entry.owner = owner;
    return id;
}

bool ServiceRegistry::Unregister(const CString& name) {
    return !TakeEntries([&](const CString& key, const Entry&) { return key == name; }).empty();
}

bool ServiceRegistry::UnregisterEntry(const CString& name, std::uint64_t id) {
    return !TakeEntries([&](const CString& key, const Entry& entry) {
                return key == name && entry.id == id;
            }).empty();
}

void ServiceRegistry::UnregisterAllOf(Owner owner) {
    TakeEntries([&](const CString&, const Entry& entry) { return entry.owner == owner; });
}

void ServiceRegistry::Clear() {
    TakeEntries([](const CString&, const Entry&) { return true; });
}

bool ServiceRegistry::Has(const CString& name) const {
    std::lock_guard guard(lock_);
    return entries_.contains(name);
}

loom::share_ptr<IService> ServiceRegistry::Get(const CString& name) const {
    std::lock_guard guard(lock_);
    const auto it = entries_.find(name);
    // The pointer is copied while the lock is held, before another thread can withdraw the entry.
    return it == entries_.end() ? loom::share_ptr<IService>() : it->second.service;
}

IService* ServiceRegistry::Find(const CString& name) const {
    std::lock_guard guard(lock_);
    const auto it = entries_.find(name);
    // The raw pointer does not keep the service alive: the caller must know that the entry, or
    // another owner, outlasts its use.
    return it == entries_.end() ? nullptr : it->second.service.get();
}

}  // namespace meridol::framework
