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

// Reserved objects lie side by side, also when the last block had some room
// left; objects made without a reservation then go on as before.
TEST(QkBlockStorageTest, ReservedObjectsAreMadeSideBySide) {
    for (int before : {0, 1, 3, 100}) {
        std::vector<int> destroyed;
        QkBlockStorage<Tracked> storage;
        for (int i = 0; i < before; ++i)
            storage.Make(i, &destroyed);
        storage.Reserve(50);
        Tracked* const first = storage.Make(1000, &destroyed);
        for (int i = 1; i < 50; ++i)
            EXPECT_EQ(storage.Make(1000 + i, &destroyed), first + i) << before;
        EXPECT_EQ(storage.Make(-1, &destroyed)->number, -1);
        storage.Clear();
        EXPECT_EQ(destroyed.size(), static_cast<std::size_t>(before + 51));
    }
}

}  // namespace
