/*
 * Loads one shared library as a bundle: the constructor reads the manifest from the file, opens
 * the library, gives it a context on the shared registry, has its createObject export make the
 * activator the manifest names, and starts it. Stop runs the activator's stop code at most once
 * after a successful start. Calls to createObject, start and stop go through one wrapper, so their
 * exceptions surface as MeridolException with the library path in front.
 */
#include <meridol/Bundle.h>
#include <meridol/MeridolException.h>

#include <exception>
#include <utility>

#include "BundleContext.h"
#include "SharedLibrary.h"

namespace meridol::framework {

namespace {

using CreateObjectFunction = IObject* (*)(const char16_t* classKey);

// Runs `call`; whatever it throws comes out as MeridolException "<failure>: <reason>".
template <class Call>
auto ReportingFailure(const CString& failure, Call call) -> decltype(call()) {
    try {
        return call();
    } catch (const MeridolException& error) {
        throw MeridolException(failure + u": " + error.message());
    } catch (const std::exception& error) {
        throw MeridolException(failure + u": " + CString::FromUtf8(error.what()));
    } catch (...) {
        throw MeridolException(failure + u": unknown exception");
    }
}

}  // namespace

// CreateActivator uses path_, manifest_ and library_, so activator_ must be initialized after
// them. A throw from Start destroys the members without running Stop.
Bundle::Bundle(const CString& path, std::shared_ptr<ServiceRegistry> registry)
    : path_(path),
      manifest_(ReadBundleManifest(path)),
      library_(std::make_unique<SharedLibrary>(path)),
      context_(std::make_unique<BundleContext>(manifest_.symbolicName, std::move(registry))),
      activator_(CreateActivator()) {
    Start();
}

Bundle::~Bundle() = default;

IBundleContext& Bundle::GetContext() {
    return *context_;
}

std::unique_ptr<IBundleActivator> Bundle::CreateActivator() {
    const auto create = reinterpret_cast<CreateObjectFunction>(library_->Symbol("createObject"));
    if (!create)
        throw MeridolException(path_ + u": no createObject export");
    const CString& key = manifest_.activator;
    std::unique_ptr<IObject> object(ReportingFailure(
        path_ + u": createObject('" + key + u"') failed", [&] { return create(key); }));
    if (!object)
        throw MeridolException(path_ + u": createObject returned no activator for '" + key + u"'");
    auto* const activator = dynamic_cast<IBundleActivator*>(object.get());
    if (!activator) {
        throw MeridolException(path_ +
                               u": createObject returned an object that is not an activator for '" +
                               key + u"'");
    }
    // Ownership moves only after the cast has succeeded; until then `object` deletes what
    // createObject returned if anything throws.
    object.release();
    return std::unique_ptr<IBundleActivator>(activator);
}

void Bundle::Start() {
    ReportingFailure(path_ + u": the activator failed to start",
                     [&] { activator_->start(context_.get()); });
    started_ = true;
}

void Bundle::Stop() {
    // The flag is cleared before the call, so a stop that throws is not tried again.
    if (!std::exchange(started_, false))
        return;
    ReportingFailure(path_ + u": the activator failed to stop",
                     [&] { activator_->stop(context_.get()); });
}

}  // namespace meridol::framework
