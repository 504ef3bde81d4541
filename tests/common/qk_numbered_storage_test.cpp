/*
 * Checks that the storage finds objects by the number of their making, that they stay at their
 * addresses while it grows, and that clearing it destroys them. Tracked objects add their number
 * to a vector of the test as they are destroyed, so that vector is declared first and outlives the
 * storage.
 */
#include <common/QkNumberedStorage.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <vector>

using TvLoomEx::data::QkNumberedStorage;

namespace {

struct Tracked {
    int number;
    std::vector<int>* destroyed;
    ~Tracked() { destroyed->push_back(number); }
};

// Counts on both sides of every block boundary up to several blocks.
TEST(QkNumberedStorageTest, EachNumberFindsTheObjectMadeWithItWhereItWasMade) {
    std::vector<int> destroyed;
    QkNumberedStorage<Tracked> storage;
    std::vector<Tracked*> made;
    for (int i = 0; i < 10'000; ++i) {
        made.push_back(storage.Make(i, &destroyed));
        ASSERT_EQ(&storage.At(static_cast<std::size_t>(i)), made.back()) << i;
    }
    EXPECT_EQ(storage.Count(), made.size());
    // The set drops equal pointers, so equal sizes mean that no two objects share an address.
    EXPECT_EQ(std::set<Tracked*>(made.begin(), made.end()).size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        ASSERT_EQ(&storage.At(i), made[i]) << i;
        ASSERT_EQ(storage.At(i).number, static_cast<int>(i));
    }
    EXPECT_TRUE(destroyed.empty());
}

TEST(QkNumberedStorageTest, ClearDestroysEveryObjectOnceTheLastMadeFirst) {
    for (int count : {0, 1, 4, 5, 12, 13, 5'000}) {
        std::vector<int> destroyed;
        std::vector<int> expected;
        {
            QkNumberedStorage<Tracked> storage;
            for (int i = 0; i < count; ++i) {
                storage.Make(i, &destroyed);
                // Inserting at the front gives the reverse order: a count of 4 expects 3, 2, 1, 0.
                expected.insert(expected.begin(), i);
            }
            storage.Clear();
            EXPECT_EQ(destroyed, expected) << count;
            EXPECT_EQ(storage.Count(), 0u);
            EXPECT_EQ(storage.Make(-1, &destroyed)->number, -1);  // usable again after a clear
            EXPECT_EQ(storage.At(0).number, -1);
        }
        // The object made after the clear is destroyed with the storage at the end of the inner
        // scope. Its -1 therefore comes last, and the earlier numbers must not appear a second
        // time.
        expected.push_back(-1);
        EXPECT_EQ(destroyed, expected) << count;
    }
}

}  // namespace
