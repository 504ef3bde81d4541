#pragma once

#include <loom/commkit/CriticalSection.h>

#include <memory>
#include <utility>

#include "service/CachedConfig.h"
#include "service/ConfigObjectFactory.h"
#include "service/IKaSysConfigService.h"

// The configuration service published as "service_kasysconfigservice". It
// owns the twelve configuration objects: each is created and loaded on its
// first request and destroyed, in accessor order, with the service.
class CSysConfigService : public IKaSysConfigService {
public:
    // Makes its objects with `objects`.
    explicit CSysConfigService(std::unique_ptr<ConfigObjectFactory> objects)
        : objects_(std::move(objects)) {}
    ~CSysConfigService() override;

    IRCJStructConfig* GetRCJStructConfig() override;
    IColToFieldConfig* GetColToFieldConfig() override;
    IUnitConfig* GetUnitConfig() override;
    IRemeberPathConfig* GetRemeberPathConfig() override;
    IDefaultResLibConfig* GetDefaultResLibConfig() override;
    IKaStandardUnitCfg* GetStandardUnitCfg() override;
    IListColumnConfig* GetListColumnConfig() override;
    IFindOrderConfig* GetFindOrderConfig() override;
    IStdRatHeadConfig* GetStdRatHeadConfig() override;
    ISortConfig* GetSortConfig() override;
    IRelateConfig* GetRelateConfig() override;
    IAgainCollectCfg* GetAgainCollectCfg() override;

private:
    CachedConfig<IRCJStructConfig> rcjStructConfig_;
    CachedConfig<IColToFieldConfig> colToFieldConfig_;
    CachedConfig<IUnitConfig> unitConfig_;
    CachedConfig<IRemeberPathConfig> remeberPathConfig_;
    CachedConfig<IDefaultResLibConfig> defaultResLibConfig_;
    CachedConfig<IKaStandardUnitCfg> standardUnitCfg_;
    CachedConfig<IListColumnConfig> listColumnConfig_;
    CachedConfig<IFindOrderConfig> findOrderConfig_;
    CachedConfig<IStdRatHeadConfig> stdRatHeadConfig_;
    CachedConfig<ISortConfig> sortConfig_;
    CachedConfig<IRelateConfig> relateConfig_;
    CachedConfig<IAgainCollectCfg> againCollectCfg_;
    // Serialises the creation and loading of all twelve objects.
    loom::commkit::CCriticalSectionHandle lock_;
    std::unique_ptr<ConfigObjectFactory> objects_;
};
