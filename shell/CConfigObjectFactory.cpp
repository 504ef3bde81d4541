/*
 * Builds the concrete configuration objects behind the service's interfaces. Each method hands
 * context_ to the constructor of one class and returns the result as a pointer to its interface,
 * so callers depend on the interfaces alone. Nothing is loaded here: CachedConfig::Obtain takes
 * the new object, calls its Load and keeps it.
 */
#include "shell/CConfigObjectFactory.h"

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

// The method is const, so context_ cannot be moved from here, and the same factory can make
// another object after a failed Load. The returned pointer deletes through the interface, which
// works because its destructor is virtual.
std::unique_ptr<IRCJStructConfig> CConfigObjectFactory::MakeRCJStructConfig() const {
    return std::make_unique<CRCJStructConfig>(context_);
}
std::unique_ptr<IColToFieldConfig> CConfigObjectFactory::MakeColToFieldConfig() const {
    return std::make_unique<CColToFieldConfig>(context_);
}
std::unique_ptr<IUnitConfig> CConfigObjectFactory::MakeUnitConfig() const {
    return std::make_unique<CUnitConfig>(context_);
}
std::unique_ptr<IRemeberPathConfig> CConfigObjectFactory::MakeRemeberPathConfig() const {
    return std::make_unique<CRemeberPathConfig>(context_);
}
std::unique_ptr<IDefaultResLibConfig> CConfigObjectFactory::MakeDefaultResLibConfig() const {
    return std::make_unique<CDefaultResLibConfig>(context_);
}
std::unique_ptr<IKaStandardUnitCfg> CConfigObjectFactory::MakeStandardUnitCfg() const {
    return std::make_unique<CKaStandardUnitCfg>(context_);
}
// When this object's Load throws, Obtain destroys it and caches nothing, so the next request calls
// this method again.
std::unique_ptr<IListColumnConfig> CConfigObjectFactory::MakeListColumnConfig() const {
    return std::make_unique<CListColumnConfig>(context_);
}
std::unique_ptr<IFindOrderConfig> CConfigObjectFactory::MakeFindOrderConfig() const {
    return std::make_unique<CKaFindOrderConfig>(context_);
}
std::unique_ptr<IStdRatHeadConfig> CConfigObjectFactory::MakeStdRatHeadConfig() const {
    return std::make_unique<CKaStdRatHeadConfig>(context_);
}
std::unique_ptr<ISortConfig> CConfigObjectFactory::MakeSortConfig() const {
    return std::make_unique<CSortConfig>(context_);
}
std::unique_ptr<IRelateConfig> CConfigObjectFactory::MakeRelateConfig() const {
    return std::make_unique<CRelateConfig>(context_);
}
std::unique_ptr<IAgainCollectCfg> CConfigObjectFactory::MakeAgainCollectCfg() const {
    return std::make_unique<CAgainCollectCfg>(context_);
}
