#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "classification/CRCJCatalogConfig.h"
#include "classification/CRCJCategoryConfig.h"
#include "classification/GbkNames.h"
#include "tests/classification/ClassificationDocuments.h"

namespace {

namespace names = kasys::classification;
using kasys::test::Element;
using loom::access::IXmdxElementReader;

// Wraps an element reader and the readers opened from it, counting how many
// exist, so that a test sees every reader released exactly once.
class CountingReader : public IXmdxElementReader {
public:
    CountingReader(IXmdxElementReader* inner, int& alive) : inner_(inner), alive_(alive) {
        ++alive_;
    }
    ~CountingReader() override { --alive_; }

    std::string_view GetName() const override { return inner_->GetName(); }
    int GetAttrCount() const override { return inner_->GetAttrCount(); }
    bool FindAttr(std::string_view name, CString& value) const override {
        return inner_->FindAttr(name, value);
    }
    void ForEachAttr(const AttrVisitor& visit) const override { inner_->ForEachAttr(visit); }
    int GetChildCount() const override { return inner_->GetChildCount(); }
    IXmdxElementReader* OpenChild(int index) const override {
        return new CountingReader(inner_->OpenChild(index), alive_);
    }
    IXmdxElementReader* OpenChild(std::string_view name) const override {
        return new CountingReader(inner_->OpenChild(name), alive_);
    }

private:
    std::unique_ptr<IXmdxElementReader> inner_;
    int& alive_;
};

Element Named(const char* name, std::vector<Element> children = {}) {
    return Element{name, {{names::kCodeAttr, u"x"}}, std::move(children)};
}

class ElementOwnershipTest : public ::testing::Test {
protected:
    ElementOwnershipTest()
        : loaded_(kasys::test::Compile(Element{
              "root",
              {},
              {Named(names::kCatalogElement, {Named("a", {Named("a1"), Named("a2")}), Named("b")}),
               Named(names::kCategoryElement, {Named("c", {Named("ignored")}), Named("d")})}})) {}

    IXmdxElementReader* Counted(const char* name) {
        return new CountingReader(loaded_.Child(name), alive_);
    }

    kasys::test::LoadedDocument loaded_;
    int alive_ = 0;
};

TEST_F(ElementOwnershipTest, CatalogLoadReleasesEveryReaderOnce) {
    CRCJCatalogConfig catalog;
    catalog.Load(Counted(names::kCatalogElement));
    EXPECT_EQ(alive_, 0);
    EXPECT_EQ(catalog.GetRootItem()->GetChild(0)->GetChildCount(), 2);
}

TEST_F(ElementOwnershipTest, ItemLoadReleasesEveryReaderOnce) {
    CRcjCatalogItemCfg item;
    item.Load(Counted(names::kCatalogElement));
    EXPECT_EQ(alive_, 0);
    EXPECT_EQ(item.GetChildCount(), 2);
}

TEST_F(ElementOwnershipTest, CategoryLoadReleasesEveryReaderOnce) {
    CRCJCategoryConfig category;
    category.Load(Counted(names::kCategoryElement));
    EXPECT_EQ(alive_, 0);
    EXPECT_EQ(category.GetCount(), 1);
}

}  // namespace
