#include "service/CSysConfigService.h"

#include "config/CKaFindOrderConfig.h"
#include "config/CKaStdRatHeadConfig.h"
#include "config/CRelateConfig.h"
#include "config/CSortConfig.h"

CSysConfigService::~CSysConfigService() {
    DestroyInSlotOrder(rcjStructConfig_, colToFieldConfig_, unitConfig_, remeberPathConfig_,
                       defaultResLibConfig_, standardUnitCfg_, listColumnConfig_, findOrderConfig_,
                       stdRatHeadConfig_, sortConfig_, relateConfig_, againCollectCfg_);
}

IRCJStructConfig* CSysConfigService::GetRCJStructConfig() {
    return nullptr;
}
IColToFieldConfig* CSysConfigService::GetColToFieldConfig() {
    return nullptr;
}
IUnitConfig* CSysConfigService::GetUnitConfig() {
    return nullptr;
}
IRemeberPathConfig* CSysConfigService::GetRemeberPathConfig() {
    return nullptr;
}
IDefaultResLibConfig* CSysConfigService::GetDefaultResLibConfig() {
    return nullptr;
}
IKaStandardUnitCfg* CSysConfigService::GetStandardUnitCfg() {
    return nullptr;
}
IListColumnConfig* CSysConfigService::GetListColumnConfig() {
    return nullptr;
}
IFindOrderConfig* CSysConfigService::GetFindOrderConfig() {
    return findOrderConfig_.Obtain<CKaFindOrderConfig>(lock_);
}
IStdRatHeadConfig* CSysConfigService::GetStdRatHeadConfig() {
    return stdRatHeadConfig_.Obtain<CKaStdRatHeadConfig>(lock_);
}
ISortConfig* CSysConfigService::GetSortConfig() {
    return sortConfig_.Obtain<CSortConfig>(lock_);
}
IRelateConfig* CSysConfigService::GetRelateConfig() {
    return relateConfig_.Obtain<CRelateConfig>(lock_);
}
IAgainCollectCfg* CSysConfigService::GetAgainCollectCfg() {
    return nullptr;
}
