/*
 * Answers service look-ups through a weak reference to the registry, which is turned into a shared
 * one for the length of each call.
 */
#include "SystemServiceManager.h"

#include <utility>

namespace meridol::framework {

SystemServiceManager::SystemServiceManager(std::weak_ptr<ServiceRegistry> registry)
    : registry_(std::move(registry)) {}

IService* SystemServiceManager::getService(const CString& name) {
    const std::shared_ptr<ServiceRegistry> registry = registry_.lock();
    return registry ? registry->Find(name) : nullptr;
}

}  // namespace meridol::framework
