#pragma once

#include <atl/CString.h>
#include <meridol/Logger.h>
#include <meridol/LoggerFactory.h>
#include <meridol/MeridolException.h>
#include <meridol/share_ptr.h>

#include "shell/BaseFactory.h"
#include "shell/ObjectFactoryMap.h"

namespace meridol::framework {

// The class factory registry: finds the factory registered under a class key
// in the process-wide factory map, or, for classes of other libraries, asks the
// loading policy. Every step is traced through the logger "ObjectCreation".
template <class Product, class DllPolicy>
class ObjectCreator {
public:
    using FactoryMap = ObjectFactoryMap<CString, BaseFactory<Product>*>;

    ObjectCreator() { log(kTraceLevel, u"[ObjectCreator#ctor] Called"); }
    virtual ~ObjectCreator() = default;
    ObjectCreator(const ObjectCreator&) = delete;
    ObjectCreator& operator=(const ObjectCreator&) = delete;

    // The process-wide factory map, created on the first call.
    static FactoryMap* getInstanceMap() {
        log(kTraceLevel, u"[ObjectCreator#getInstanceMap] Called.");
        if (!instanceMap_) {
            log(kTraceLevel,
                u"[ObjectCreator#getInstanceMap] Instance ObjectFactoryMap is NULL, create it.");
            instanceMap_ = loom::share_ptr<FactoryMap>(new FactoryMap());
        }
        log(kTraceLevel, u"[ObjectCreator#getInstanceMap] Return instance ObjectFactoryMap.");
        return instanceMap_.get();
    }

    // Enters `factory` under `key`, replacing the factory stored there (which
    // is not destroyed).
    static void addFactory(CString key, BaseFactory<Product>* factory) {
        log(kTraceLevel, u"[ObjectCreator#addFactory] Called, key: '%1'", key);
        getInstanceMap()->insert_or_assign(key, factory);
        log(kTraceLevel, u"[ObjectCreator#addFactory] Factory for key '%1' added.", key);
    }

    // Drops the process-wide map; the library does so when it is unloaded.
    static void releaseInstanceMap() noexcept { instanceMap_.release(); }

    // A new object of the class registered under `key`, owned by the caller,
    // or null.
    Product* createObject(const CString& key) {
        if (localSearch_) {
            log(kTraceLevel, u"[ObjectCreator#createObject] Do local search, path='%1', key='%2'",
                path_, key);
            if (path_.IsEmpty() && dllName_.IsEmpty()) {
                log(kTraceLevel, u"[ObjectCreator#createObject] Do ONLY local search.");
                return createLocalObject(key);
            }
            if (Product* local = createLocalObjectOrNull(key))
                return local;
        } else {
            log(kTraceLevel,
                u"[ObjectCreator#createObject] Do NOT local search, but load directly from DLL.");
        }
        return createObjectFromDll(path_, dllName_, key);
    }

    // A new object from the factory registered in this library under `key`;
    // null when the key is not registered or its factory is null.
    static Product* createLocalObject(const CString& key) {
        log(kLookUpLevel, u"[ObjectCreator#createLocalObject] Called, key: %1", key);
        // Every use of the map goes through getInstanceMap: the search, the
        // end it is compared with, and the read of the entry.
        const auto found = getInstanceMap()->find(key);
        if (found == getInstanceMap()->end())
            return nullptr;
        BaseFactory<Product>* const factory = getInstanceMap()->at(key);
        if (!factory) {
            log(kLookUpLevel,
                u"[ObjectCreator#createLocalObject] No intantiator for class MERIDOL_API "
                u"available.");
            return nullptr;
        }
        return factory->create();
    }

    // What the loading policy yields for `key` in the library `dllName`.
    static Product* createObjectFromDll(const CString& path, const CString& dllName,
                                        const CString& key) {
        log(kLookUpLevel,
            u"[ObjectCreator#createObjectFromDll] Called, DLL name: %1, class MERIDOL_API name: "
            u"%2",
            dllName, key);
        return DllPolicy::template load<Product>(path, dllName, key);
    }

private:
    static constexpr int kLookUpLevel = 1;
    static constexpr int kTraceLevel = 3;

    static Logger& logger() {
        static Logger& creationLogger = LoggerFactory::getLogger(u"ObjectCreation");
        return creationLogger;
    }
    template <class... Args>
    static void log(int level, const char16_t* message, const Args&... args) {
        logger().log(level, message, static_cast<const char16_t*>(args)...);
    }

    Product* createLocalObjectOrNull(const CString& key) {
        try {
            return createLocalObject(key);
        } catch (const MeridolException&) {
            log(kTraceLevel, u"[ObjectCreator#createObject] Local search failed, load from DLL.");
            return nullptr;
        }
    }

    static constinit inline loom::share_ptr<FactoryMap> instanceMap_{};

    bool localSearch_ = true;
    CString path_;
    CString dllName_;
};

}  // namespace meridol::framework
