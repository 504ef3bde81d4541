#include "service/CSysConfigService.h"

#include "classification/CRCJStructConfig.h"
#include "config/CColToFieldConfig.h"
#include "config/CDefaultResLibConfig.h"
#include "config/CKaFindOrderConfig.h"
#include "config/CKaStandardUnitCfg.h"
#include "config/CKaStdRatHeadConfig.h"
#include "config/CListColumnConfig.h"
#include "config/CRelateConfig.h"
#include "config/CRemeberPathConfig.h"
#include "config/CSortConfig.h"
#include "config/CUnitConfig.h"
#include "summary/CAgainCollectCfg.h"

CSysConfigService::~CSysConfigService() {
    DestroyInSlotOrder(rcjStructConfig_, colToFieldConfig_, unitConfig_, remeberPathConfig_,
                       defaultResLibConfig_, standardUnitCfg_, listColumnConfig_, findOrderConfig_,
                       stdRatHeadConfig_, sortConfig_, relateConfig_, againCollectCfg_);
}

IRCJStructConfig* CSysConfigService::GetRCJStructConfig() {
    return rcjStructConfig_.Obtain<CRCJStructConfig>(lock_);
}
IColToFieldConfig* CSysConfigService::GetColToFieldConfig() {
    return colToFieldConfig_.Obtain<CColToFieldConfig>(lock_);
}
IUnitConfig* CSysConfigService::GetUnitConfig() {
    return unitConfig_.Obtain<CUnitConfig>(lock_);
}
IRemeberPathConfig* CSysConfigService::GetRemeberPathConfig() {
    return remeberPathConfig_.Obtain<CRemeberPathConfig>(lock_);
}
IDefaultResLibConfig* CSysConfigService::GetDefaultResLibConfig() {
    return defaultResLibConfig_.Obtain<CDefaultResLibConfig>(lock_);
}
IKaStandardUnitCfg* CSysConfigService::GetStandardUnitCfg() {
    return standardUnitCfg_.Obtain<CKaStandardUnitCfg>(lock_);
}
IListColumnConfig* CSysConfigService::GetListColumnConfig() {
    return listColumnConfig_.Obtain<CListColumnConfig>(lock_);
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
    return againCollectCfg_.Obtain<CAgainCollectCfg>(lock_);
}
