/*
 * Tests the factory map behind PluginObjectCreator: addFactory enters a factory under a key,
 * createObject searches for the key and calls the factory it finds, and the log lines of each step
 * are compared as a whole. The map is static and shared by the tests, so the fixture releases it
 * after each one. It holds bare pointers to factories that are locals of the tests. The last test
 * uses a map of its own to check the key order.
 */
#include <gtest/gtest.h>
#include <meridol/IObject.h>

#include <memory>
#include <vector>

#include "shell/Factory.h"
#include "shell/ObjectFactoryMap.h"
#include "shell/PluginObjectCreator.h"
#include "tests/shell/LogCapture.h"

namespace kasys::test {
namespace {

using meridol::framework::BaseFactory;
using meridol::framework::IObject;

// A type of its own, so that dynamic_cast can show which factory's product an object is.
class Product : public IObject {};

// Counts the objects it makes.
class CountingFactory : public meridol::framework::Factory<IObject, Product> {
public:
    IObject* create() override {
        ++made;
        // The Factory:: prefix picks the base version; a plain create() would call this override
        // again without end.
        return Factory::create();
    }
    int made = 0;
};

class ObjectCreatorTest : public ::testing::Test {
protected:
    // Every test starts with an empty map that exists before it watches the
    // log, and leaves no borrowed factory behind.
    void SetUp() override { PluginObjectCreator::getInstanceMap(); }
    void TearDown() override { PluginObjectCreator::releaseInstanceMap(); }

    // The creator is destroyed on return, so the object must not depend on it; the caller owns the
    // object.
    static std::unique_ptr<IObject> Create(const CString& key) {
        PluginObjectCreator creator;
        return std::unique_ptr<IObject>(creator.createObject(key));
    }
    // Null means either that the key is missing or that a null factory is stored under it. The map
    // is reached through getInstanceMap, which makes a new one if there is none and logs that.
    static BaseFactory<IObject>* Stored(const CString& key) {
        PluginObjectCreator::FactoryMap& map = *PluginObjectCreator::getInstanceMap();
        const auto found = map.find(key);
        return found == map.end() ? nullptr : found->second;
    }
};

TEST_F(ObjectCreatorTest, AddFactoryLogsAndEntersTheFactory) {
    CountingFactory factory;
    LogCapture log;
    PluginObjectCreator::addFactory(u"test.add", &factory);

    EXPECT_EQ(log.Lines(), ExpectedLog().AddFactory("test.add").Lines());
    EXPECT_EQ(Stored(u"test.add"), &factory);
}

TEST_F(ObjectCreatorTest, RegisteredKeyGivesANewObjectEveryTime) {
    CountingFactory factory;
    PluginObjectCreator::addFactory(u"test.registered", &factory);

    // The capture starts after addFactory, whose own log line would otherwise be part of the
    // comparison.
    LogCapture log;
    const std::unique_ptr<IObject> first = Create(u"test.registered");
    // Copied before the second Create, so these are the lines of exactly one creation.
    const std::vector<LogLine> firstLines = log.Lines();
    const std::unique_ptr<IObject> second = Create(u"test.registered");

    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<Product*>(first.get()), nullptr);
    EXPECT_EQ(factory.made, 2);
    EXPECT_EQ(firstLines, ExpectedLog()
                              .Creation(3, "[ObjectCreator#ctor] Called")
                              .LocalSearch("test.registered", true)
                              .Lines());
}

class UnregisteredKeyTest : public ObjectCreatorTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(UnregisteredKeyTest, GivesNullAfterTheFailedSearch) {
    CountingFactory factory;
    PluginObjectCreator::addFactory(u"test.key", &factory);
    const CString key = CString::FromUtf8(GetParam());

    LogCapture log;
    // The creator is made inside the capture because its constructor writes the first of the
    // expected lines.
    PluginObjectCreator creator;
    EXPECT_EQ(creator.createObject(key), nullptr);

    EXPECT_EQ(log.Lines(), ExpectedLog()
                               .Creation(3, "[ObjectCreator#ctor] Called")
                               .LocalSearch(GetParam(), false)
                               .Lines());
    EXPECT_EQ(factory.made, 0);
}

// Each value is close to "test.key": other letter case, a blank at one end, the last letter
// missing, or nothing at all. A search that folded case or trimmed blanks would find the factory
// for some of them.
INSTANTIATE_TEST_SUITE_P(KeysThatDiffer, UnregisteredKeyTest,
                         ::testing::Values("TEST.KEY", "test.Key", "test.key ", " test.key",
                                           "test.ke", ""));

TEST_F(ObjectCreatorTest, NullFactoryIsReportedAndGivesNull) {
    // A null factory is still an entry, so the search below reports success; the failure shows
    // only in the further line logged when the object should be made.
    PluginObjectCreator::addFactory(u"test.null", nullptr);

    LogCapture log;
    EXPECT_EQ(Create(u"test.null"), nullptr);

    EXPECT_EQ(log.Lines(),
              ExpectedLog()
                  .Creation(3, "[ObjectCreator#ctor] Called")
                  .LocalSearch("test.null", true)
                  .Creation(1,
                            "[ObjectCreator#createLocalObject] No intantiator for class "
                            "MERIDOL_API available.")
                  .Lines());
}

TEST_F(ObjectCreatorTest, SecondFactoryUnderTheSameKeyReplacesTheFirst) {
    CountingFactory first;
    CountingFactory second;
    PluginObjectCreator::addFactory(u"test.replaced", &first);
    PluginObjectCreator::addFactory(u"test.replaced", &second);

    EXPECT_EQ(PluginObjectCreator::getInstanceMap()->count(u"test.replaced"), 1u);
    EXPECT_EQ(Stored(u"test.replaced"), &second);
    EXPECT_NE(Create(u"test.replaced"), nullptr);
    // The counters show which factory served the call: 0 and 1 mean that the second did, alone.
    EXPECT_EQ(first.made, 0);
    EXPECT_EQ(second.made, 1);
}

TEST_F(ObjectCreatorTest, LoadingFromALibraryLogsAndGivesNull) {
    LogCapture log;
    EXPECT_EQ(PluginObjectCreator::createObjectFromDll(u"/opt/plugins", u"Other.so", u"test.k"),
              nullptr);
    EXPECT_EQ(log.Lines(), ExpectedLog()
                               .Creation(1,
                                         "[ObjectCreator#createObjectFromDll] Called, DLL name: "
                                         "Other.so, class MERIDOL_API name: test.k")
                               .Lines());
}

TEST_F(ObjectCreatorTest, ReleasedMapIsCreatedAfreshOnNextUse) {
    CountingFactory factory;
    PluginObjectCreator::addFactory(u"test.released", &factory);
    // Releasing drops the entry but must leave the factory alone, since it is a local of this
    // test.
    PluginObjectCreator::releaseInstanceMap();

    LogCapture log;
    // Stored asks for the map again, which creates an empty one; that is the single creation
    // logged below.
    EXPECT_EQ(Stored(u"test.released"), nullptr);
    EXPECT_EQ(log.Lines(), ExpectedLog().MapCreation().Lines());
}

// Keys sort by the number of each UTF-16 unit: "A " begins with 0x41, "B" is 0x42, "a" 0x61, "b"
// 0x62, then 0xE4 and 0xFF21. "a" comes before "ab" because a prefix sorts first. An order by
// language rules would put U+00E4 next to "a".
TEST(ObjectFactoryMapTest, KeysAreOrderedByCodeUnits) {
    meridol::framework::ObjectFactoryMap<CString, BaseFactory<IObject>*> map;
    for (const char16_t* key : {u"b", u"\u00e4", u"B", u"a", u"\uff21", u"ab", u"A "}) {
        map[key] = nullptr;
    }
    std::vector<CString> order;
    for (const auto& [key, factory] : map)
        order.push_back(key);

    EXPECT_EQ(order, (std::vector<CString>{u"A ", u"B", u"a", u"ab", u"b", u"\u00e4", u"\uff21"}));
}

}  // namespace
}  // namespace kasys::test
