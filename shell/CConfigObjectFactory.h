/*
 * Declares the factory that CQkSystemConfigBundleActivator::start hands to the configuration
 * service. It stores one load context at construction and passes it to each object it makes, so
 * these share one source of paths and one failure log.
 */
#pragma once

#include "loading/LoadContext.h"
#include "service/ConfigObjectFactory.h"

// Makes the plug-in's configuration classes, each handed the same load
// context: the service's own objects, or those that a check runs.
class CConfigObjectFactory : public ConfigObjectFactory {
public:
    explicit CConfigObjectFactory(kasys::loading::LoadContext context)
        : context_(std::move(context)) {}

    std::unique_ptr<IRCJStructConfig> MakeRCJStructConfig() const override;
    std::unique_ptr<IColToFieldConfig> MakeColToFieldConfig() const override;
    std::unique_ptr<IUnitConfig> MakeUnitConfig() const override;
    std::unique_ptr<IRemeberPathConfig> MakeRemeberPathConfig() const override;
    std::unique_ptr<IDefaultResLibConfig> MakeDefaultResLibConfig() const override;
    std::unique_ptr<IKaStandardUnitCfg> MakeStandardUnitCfg() const override;
    std::unique_ptr<IListColumnConfig> MakeListColumnConfig() const override;
    std::unique_ptr<IFindOrderConfig> MakeFindOrderConfig() const override;
    std::unique_ptr<IStdRatHeadConfig> MakeStdRatHeadConfig() const override;
    std::unique_ptr<ISortConfig> MakeSortConfig() const override;
    std::unique_ptr<IRelateConfig> MakeRelateConfig() const override;
    std::unique_ptr<IAgainCollectCfg> MakeAgainCollectCfg() const override;

private:
    // Set once by the constructor and left unchanged by the const Make methods. In start it
    // carries a pointer to a function-local static log, which the factory does not own.
    kasys::loading::LoadContext context_;
};
