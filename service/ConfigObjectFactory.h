#pragma once

#include <memory>

#include "service/IAgainCollectCfg.h"
#include "service/IColToFieldConfig.h"
#include "service/IDefaultResLibConfig.h"
#include "service/IFindOrderConfig.h"
#include "service/IKaStandardUnitCfg.h"
#include "service/IListColumnConfig.h"
#include "service/IRCJStructConfig.h"
#include "service/IRelateConfig.h"
#include "service/IRemeberPathConfig.h"
#include "service/ISortConfig.h"
#include "service/IStdRatHeadConfig.h"
#include "service/IUnitConfig.h"

// Makes the twelve configuration objects, each with what it needs to find and
// read its files, not yet loaded; the configuration service loads and keeps
// them. Each call makes a new object.
class ConfigObjectFactory {
public:
    virtual ~ConfigObjectFactory() = default;

    virtual std::unique_ptr<IRCJStructConfig> MakeRCJStructConfig() const = 0;
    virtual std::unique_ptr<IColToFieldConfig> MakeColToFieldConfig() const = 0;
    virtual std::unique_ptr<IUnitConfig> MakeUnitConfig() const = 0;
    virtual std::unique_ptr<IRemeberPathConfig> MakeRemeberPathConfig() const = 0;
    virtual std::unique_ptr<IDefaultResLibConfig> MakeDefaultResLibConfig() const = 0;
    virtual std::unique_ptr<IKaStandardUnitCfg> MakeStandardUnitCfg() const = 0;
    virtual std::unique_ptr<IListColumnConfig> MakeListColumnConfig() const = 0;
    virtual std::unique_ptr<IFindOrderConfig> MakeFindOrderConfig() const = 0;
    virtual std::unique_ptr<IStdRatHeadConfig> MakeStdRatHeadConfig() const = 0;
    virtual std::unique_ptr<ISortConfig> MakeSortConfig() const = 0;
    virtual std::unique_ptr<IRelateConfig> MakeRelateConfig() const = 0;
    virtual std::unique_ptr<IAgainCollectCfg> MakeAgainCollectCfg() const = 0;
};
