#pragma once

#include <atl/CString.h>

#include "service/InterfaceExport.h"

namespace loom::access {
class IXmdxElementReader;
}

// Material and machine classification. Every Load taking an element reader
// takes it over.

// Catalog item. 13 slots, in this order.
class KASYS_INTERFACE IRcjCatalogItemCfg {
public:
    virtual ~IRcjCatalogItemCfg() = default;                                   // 0
    virtual void Load(loom::access::IXmdxElementReader* element) = 0;          // 1
    virtual int GetChildCount() = 0;                                           // 2
    virtual IRcjCatalogItemCfg* GetChild(int index) = 0;                       // 3
    virtual CString GetClassifyID() = 0;                                       // 4
    virtual CString GetName() = 0;                                             // 5
    virtual CString GetSummaryName() = 0;                                      // 6
    virtual CString GetUnit() = 0;                                             // 7
    virtual double GetPrice() = 0;                                             // 8
    virtual CString GetConvertUnit() = 0;                                      // 9
    virtual double GetConvertFactor() = 0;                                     // 10
    virtual bool FindItemBySummary(IRcjCatalogItemCfg** item, const CString& summaryName,
                                   const CString& unit) = 0;                   // 11
    virtual bool FindItemByClassifyID(IRcjCatalogItemCfg** item,
                                      const CString& classifyId) = 0;          // 12
};

// Catalog. Slots: 0 destructor, 1 Load, 2 GetRootItem, 3 FindItemByClassifyID,
// 4 FindItemBySummary.
class KASYS_INTERFACE IRCJCatalogConfig {
public:
    virtual ~IRCJCatalogConfig() = default;
    virtual void Load(loom::access::IXmdxElementReader* element) = 0;
    virtual IRcjCatalogItemCfg* GetRootItem() = 0;
    virtual bool FindItemByClassifyID(IRcjCatalogItemCfg** item, const CString& classifyId) = 0;
    virtual bool FindItemBySummary(IRcjCatalogItemCfg** item, const CString& summaryName,
                                   const CString& unit) = 0;
};

// Category item. Slots: 0 destructor, 1 Load, 2 GetCode, 3 GetClassifyID.
class KASYS_INTERFACE IRCJCategoryItemCfg {
public:
    virtual ~IRCJCategoryItemCfg() = default;
    virtual void Load(loom::access::IXmdxElementReader* element) = 0;
    virtual CString GetCode() = 0;
    virtual CString GetClassifyID() = 0;
};

// Category table. Slots: 0 destructor, 1 Load, 2 GetCount, 3 FindByCode.
class KASYS_INTERFACE IRCJCategoryConfig {
public:
    virtual ~IRCJCategoryConfig() = default;
    virtual void Load(loom::access::IXmdxElementReader* element) = 0;
    virtual int GetCount() = 0;
    virtual bool FindByCode(const CString& code, IRCJCategoryItemCfg** item) = 0;
};

// The loaded classification: owns the catalog and the category table.
struct RCJStruct {
    IRCJCatalogConfig* pCatalog = nullptr;
    IRCJCategoryConfig* pCategory = nullptr;

    RCJStruct() = default;
    RCJStruct(const RCJStruct&) = delete;
    RCJStruct& operator=(const RCJStruct&) = delete;
    // Destroys the catalog first, then the category table.
    ~RCJStruct() {
        delete pCatalog;
        pCatalog = nullptr;
        delete pCategory;
        pCategory = nullptr;
    }
};

// Slots: 0 destructor, 1 Load, 2 GetStruct.
class KASYS_INTERFACE IRCJStructConfig {
public:
    virtual ~IRCJStructConfig() = default;
    // Throws loom::Exception when the classification file cannot be opened.
    virtual void Load() = 0;
    // Null until Load has built the record.
    virtual RCJStruct* GetStruct() = 0;
};
