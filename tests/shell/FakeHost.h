/*
 * Keeps services in maps by name and counts requests, so that tests can check both what was found
 * and how often the host was asked. The context and the manager each have their own map and mutex,
 * and both count a request before searching, so misses count too. Publish, Find and hasService
 * leave the counters alone, which lets a test set up and inspect the host without disturbing them.
 */
#pragma once

// An instrumented host for the locator and the activator: a bundle context
// that counts every look-up by name, a service manager that does the same, a
// workbench plug-in that hands out the context, and services of both the
// expected and a foreign type.

#include <atl/CString.h>
#include <meridol/IBundleContext.h>
#include <meridol/IService.h>
#include <meridol/ISystemServiceManager.h>
#include <meridol/Workbench.h>
#include <meridol/share_ptr.h>
#include <sysconfig/ISysConfigService.h>

#include <atomic>
#include <map>
#include <mutex>

namespace kasys::test {

// Counts look-ups by name; safe to use from several threads.
class LookUpCounter {
public:
    void Count(const CString& name) {
        std::lock_guard guard(mutex_);
        // A name not seen before starts at 0 and becomes 1.
        ++counts_[name];
    }
    // Searches with find instead of the subscript operator, so asking about an unknown name gives
    // 0 and adds no entry.
    int Of(const CString& name) const {
        std::lock_guard guard(mutex_);
        const auto found = counts_.find(name);
        return found == counts_.end() ? 0 : found->second;
    }
    // Sums over the names: two look-ups of one name and one of another give 3.
    int Total() const {
        std::lock_guard guard(mutex_);
        int total = 0;
        for (const auto& [name, count] : counts_)
            total += count;
        return total;
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::map<CString, int> counts_;
};

// A service that is not an ISysConfigService.
class ForeignService : public meridol::framework::IService {};

// Paths are computed, not stored: the key 排序配置 gives /etc/kasys/排序配置/, whether or not SetPath was
// called.
class FakePathConfig : public ISysPathConfig {
public:
    CString GetRoot() const override { return u"/etc/kasys/"; }
    void SetPath(const char16_t*, const char16_t*) override {}
    // Every key lies under the root, in a folder of its name.
    CString GetPath(const char16_t* key) override { return GetRoot() + key + u"/"; }
};

class FakeSysConfigService : public ISysConfigService {
public:
    // Passing false imitates a base service that is present but has no path table: GetPathConfig
    // then returns null.
    explicit FakeSysConfigService(bool withPathTable = true) : withPathTable_(withPathTable) {}
    CString GetServiceName() const override { return u"service_sysconfigservice"; }
    // Points into this object, so the result must not be used after the service is gone.
    ISysPathConfig* GetPathConfig() override { return withPathTable_ ? &paths_ : nullptr; }

private:
    bool withPathTable_;
    FakePathConfig paths_;
};

// Host services published by name; the manager borrows them from the context.
class FakeServiceManager : public meridol::framework::ISystemServiceManager {
public:
    // Returns a plain pointer while the reference stays in the map, so it is good only as long as
    // the service is held there or elsewhere. An unknown name gives null.
    meridol::framework::IService* getService(const CString& name) override {
        asked.Count(name);
        std::lock_guard guard(mutex_);
        const auto found = services_.find(name);
        return found == services_.end() ? nullptr : found->second.get();
    }
    void Publish(const CString& name, loom::share_ptr<meridol::framework::IService> service) {
        std::lock_guard guard(mutex_);
        // Publishing under a name already in use replaces the earlier service and drops the
        // reference to it.
        services_[name] = std::move(service);
    }

    LookUpCounter asked;

private:
    std::mutex mutex_;
    std::map<CString, loom::share_ptr<meridol::framework::IService>> services_;
};

class FakeBundleContext : public meridol::framework::IBundleContext {
public:
    CString getSymbolicName() const override { return u"host"; }
    // Counts the call, notes whether the properties were empty, and stores the service through
    // Publish. The registration it returns is empty, so a caller must not rely on it.
    loom::share_ptr<meridol::framework::IServiceRegistration> registerService(
        const char16_t* name, loom::share_ptr<meridol::framework::IService> service,
        meridol::framework::Properties& properties) override {
        registrations.Count(name);
        registeredWithEmptyProperties = properties.empty();
        Publish(name, std::move(service));
        return {};
    }
    // Only counts the attempt: the service stays in the map and the answer is false. A test can
    // therefore tell that nobody tried to unregister.
    bool unregisterService(const char16_t* name) override {
        unregistrations.Count(name);
        return false;
    }
    bool hasService(const char16_t* name) const override {
        std::lock_guard guard(mutex_);
        return services_.count(name) != 0;
    }
    // The counted look-up, for the code under test; the search itself is left to Find.
    loom::share_ptr<meridol::framework::IService> getService(const char16_t* name) override {
        asked.Count(name);
        return Find(name);
    }

    void Publish(const CString& name, loom::share_ptr<meridol::framework::IService> service) {
        std::lock_guard guard(mutex_);
        services_[name] = std::move(service);
    }
    // Returns a copy of the reference, so a caller that keeps the result raises the service's
    // reference count by one.
    loom::share_ptr<meridol::framework::IService> Find(const CString& name) const {
        std::lock_guard guard(mutex_);
        const auto found = services_.find(name);
        return found == services_.end() ? nullptr : found->second;
    }

    LookUpCounter asked;
    LookUpCounter registrations;
    LookUpCounter unregistrations;
    // Describes the latest registration only, and is also false before the first one.
    bool registeredWithEmptyProperties = false;

private:
    mutable std::mutex mutex_;
    std::map<CString, loom::share_ptr<meridol::framework::IService>> services_;
};

// Borrows the context without owning it, so the context must outlive the plug-in. The pointer is
// handed back as it was given, null included.
class FakeWorkbench : public rcp::core::AbstractUIPlugin {
public:
    explicit FakeWorkbench(meridol::framework::IBundleContext* context) : context_(context) {}
    meridol::framework::IBundleContext* GetBundleContext() override {
        ++contextRequests;
        return context_;
    }

    // Atomic so that requests from several threads are all counted.
    std::atomic<int> contextRequests{0};

private:
    meridol::framework::IBundleContext* context_;
};

}  // namespace kasys::test
