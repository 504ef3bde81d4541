#include <common/QkBlockStorage.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <vector>

using TvLoomEx::data::QkBlockStorage;

namespace {

// Records its own destruction, so a test sees which objects were destroyed and
// in which order.
struct Tracked {
    int number;
    std::vector<int>* destroyed;
    ~Tracked() { destroyed->push_back(number); }
};

// Enough objects to fill several blocks of growing size.
constexpr int kMany = 10'000;

TEST(QkBlockStorageTest, ObjectsKeepTheirPlaceAndValueWhileMoreAreMade) {
    std::vector<int> destroyed;
    QkBlockStorage<Tracked> storage;
    std::vector<Tracked*> made;
    for (int i = 0; i < kMany; ++i)
        made.push_back(storage.Make(i, &destroyed));
    const std::set<Tracked*> distinct(made.begin(), made.end());
    EXPECT_EQ(distinct.size(), made.size());
    for (int i = 0; i < kMany; ++i)
        EXPECT_EQ(made[static_cast<std::size_t>(i)]->number, i);
    EXPECT_TRUE(destroyed.empty());
}

TEST(QkBlockStorageTest, ClearDestroysEveryObjectOnceTheLastMadeFirst) {
    for (int count : {0, 1, 4, 5, kMany}) {
        std::vector<int> destroyed;
        std::vector<int> expected;
        {
            QkBlockStorage<Tracked> storage;
            for (int i = 0; i < count; ++i) {
                storage.Make(i, &destroyed);
                expected.insert(expected.begin(), i);
            }
            storage.Clear();
            EXPECT_EQ(destroyed, expected) << count;
            storage.Make(-1, &destroyed);  // usable again after a clear
        }
        expected.push_back(-1);
        EXPECT_EQ(destroyed, expected) << count;
    }
}

}  // namespace
