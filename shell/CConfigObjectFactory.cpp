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

std::unique_ptr<IRCJStructConfig> CConfigObjectFactory::MakeRCJStructConfig() const {
    return std::make_unique<CRCJStructConfig>(context_.For("GetRCJStructConfig"));
}
std::unique_ptr<IColToFieldConfig> CConfigObjectFactory::MakeColToFieldConfig() const {
    return std::make_unique<CColToFieldConfig>(context_.For("GetColToFieldConfig"));
}
std::unique_ptr<IUnitConfig> CConfigObjectFactory::MakeUnitConfig() const {
    return std::make_unique<CUnitConfig>(context_.For("GetUnitConfig"));
}
std::unique_ptr<IRemeberPathConfig> CConfigObjectFactory::MakeRemeberPathConfig() const {
    return std::make_unique<CRemeberPathConfig>(context_.For("GetRemeberPathConfig"));
}
std::unique_ptr<IDefaultResLibConfig> CConfigObjectFactory::MakeDefaultResLibConfig() const {
    return std::make_unique<CDefaultResLibConfig>(context_.For("GetDefaultResLibConfig"));
}
std::unique_ptr<IKaStandardUnitCfg> CConfigObjectFactory::MakeStandardUnitCfg() const {
    return std::make_unique<CKaStandardUnitCfg>(context_.For("GetStandardUnitCfg"));
}
std::unique_ptr<IListColumnConfig> CConfigObjectFactory::MakeListColumnConfig() const {
    return std::make_unique<CListColumnConfig>(context_.For("GetListColumnConfig"));
}
std::unique_ptr<IFindOrderConfig> CConfigObjectFactory::MakeFindOrderConfig() const {
    return std::make_unique<CKaFindOrderConfig>(context_.For("GetFindOrderConfig"));
}
std::unique_ptr<IStdRatHeadConfig> CConfigObjectFactory::MakeStdRatHeadConfig() const {
    return std::make_unique<CKaStdRatHeadConfig>(context_.For("GetStdRatHeadConfig"));
}
std::unique_ptr<ISortConfig> CConfigObjectFactory::MakeSortConfig() const {
    return std::make_unique<CSortConfig>(context_.For("GetSortConfig"));
}
std::unique_ptr<IRelateConfig> CConfigObjectFactory::MakeRelateConfig() const {
    return std::make_unique<CRelateConfig>(context_.For("GetRelateConfig"));
}
std::unique_ptr<IAgainCollectCfg> CConfigObjectFactory::MakeAgainCollectCfg() const {
    return std::make_unique<CAgainCollectCfg>(context_.For("GetAgainCollectCfg"));
}
