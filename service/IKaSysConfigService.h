#pragma once

#include <meridol/IService.h>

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
#include "service/InterfaceExport.h"

// The configuration service, published as "service_kasysconfigservice".
// Each accessor hands out a borrowed object, created and loaded on first
// request and kept for the life of the service. The accessors of the list
// columns and of the classification throw loom::Exception when their file is
// missing; the next call tries again.
class KASYS_INTERFACE IKaSysConfigService : public meridol::framework::IService {
public:
    virtual IRCJStructConfig* GetRCJStructConfig() = 0;          // 0
    virtual IColToFieldConfig* GetColToFieldConfig() = 0;        // 1
    virtual IUnitConfig* GetUnitConfig() = 0;                    // 2
    virtual IRemeberPathConfig* GetRemeberPathConfig() = 0;      // 3
    virtual IDefaultResLibConfig* GetDefaultResLibConfig() = 0;  // 4
    virtual IKaStandardUnitCfg* GetStandardUnitCfg() = 0;        // 5
    virtual IListColumnConfig* GetListColumnConfig() = 0;        // 6
    virtual IFindOrderConfig* GetFindOrderConfig() = 0;          // 7
    virtual IStdRatHeadConfig* GetStdRatHeadConfig() = 0;        // 8
    virtual ISortConfig* GetSortConfig() = 0;                    // 9
    virtual IRelateConfig* GetRelateConfig() = 0;                // 10
    virtual IAgainCollectCfg* GetAgainCollectCfg() = 0;          // 11
};
