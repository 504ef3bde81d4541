/*
 * Hands out the configuration objects through accessors of one shape: each gives the shared lock_
 * and a lambda around its own factory method to the Obtain of its cached member. The service keeps
 * ownership, so a returned pointer must not be used once the service is gone.
 */
#include "service/CSysConfigService.h"

CSysConfigService::~CSysConfigService() {
    // Left to themselves, the members would be destroyed in reverse order of declaration. This
    // body runs before any member goes, so lock_ and objects_ still exist here. A new
    // configuration object must be added to this list at the place of its accessor.
    DestroyInSlotOrder(rcjStructConfig_, colToFieldConfig_, unitConfig_, remeberPathConfig_,
                       defaultResLibConfig_, standardUnitCfg_, listColumnConfig_, findOrderConfig_,
                       stdRatHeadConfig_, sortConfig_, relateConfig_, againCollectCfg_);
}

IRCJStructConfig* CSysConfigService::GetRCJStructConfig() {
    return rcjStructConfig_.Obtain(lock_, [this] { return objects_->MakeRCJStructConfig(); });
}
IColToFieldConfig* CSysConfigService::GetColToFieldConfig() {
    return colToFieldConfig_.Obtain(lock_, [this] { return objects_->MakeColToFieldConfig(); });
}
IUnitConfig* CSysConfigService::GetUnitConfig() {
    return unitConfig_.Obtain(lock_, [this] { return objects_->MakeUnitConfig(); });
}
IRemeberPathConfig* CSysConfigService::GetRemeberPathConfig() {
    return remeberPathConfig_.Obtain(lock_, [this] { return objects_->MakeRemeberPathConfig(); });
}
IDefaultResLibConfig* CSysConfigService::GetDefaultResLibConfig() {
    return defaultResLibConfig_.Obtain(lock_,
                                       [this] { return objects_->MakeDefaultResLibConfig(); });
}
IKaStandardUnitCfg* CSysConfigService::GetStandardUnitCfg() {
    return standardUnitCfg_.Obtain(lock_, [this] { return objects_->MakeStandardUnitCfg(); });
}
IListColumnConfig* CSysConfigService::GetListColumnConfig() {
    return listColumnConfig_.Obtain(lock_, [this] { return objects_->MakeListColumnConfig(); });
}
IFindOrderConfig* CSysConfigService::GetFindOrderConfig() {
    return findOrderConfig_.Obtain(lock_, [this] { return objects_->MakeFindOrderConfig(); });
}
IStdRatHeadConfig* CSysConfigService::GetStdRatHeadConfig() {
    return stdRatHeadConfig_.Obtain(lock_, [this] { return objects_->MakeStdRatHeadConfig(); });
}
ISortConfig* CSysConfigService::GetSortConfig() {
    return sortConfig_.Obtain(lock_, [this] { return objects_->MakeSortConfig(); });
}
IRelateConfig* CSysConfigService::GetRelateConfig() {
    return relateConfig_.Obtain(lock_, [this] { return objects_->MakeRelateConfig(); });
}
// A further accessor should pass the same lock_, since one of its own would let its loading
// overlap with that of the others.
IAgainCollectCfg* CSysConfigService::GetAgainCollectCfg() {
    return againCollectCfg_.Obtain(lock_, [this] { return objects_->MakeAgainCollectCfg(); });
}
