#include "service/CSysConfigService.h"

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
    return nullptr;
}
IStdRatHeadConfig* CSysConfigService::GetStdRatHeadConfig() {
    return nullptr;
}
ISortConfig* CSysConfigService::GetSortConfig() {
    return nullptr;
}
IRelateConfig* CSysConfigService::GetRelateConfig() {
    return nullptr;
}
IAgainCollectCfg* CSysConfigService::GetAgainCollectCfg() {
    return nullptr;
}
