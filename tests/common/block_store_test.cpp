// Block storage: objects keep their numbers and addresses while the store
// grows block by block.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/BlockStore.h"

namespace {

using kasys::common::BlockStore;

// `number` tells which object lies in a place, `check` whether its content is still what was
// stored.
struct Entry {
    std::uint32_t number;
    std::uint64_t check;
};

TEST(BlockStoreTest, ObjectsKeepTheirNumbersAndAddressesAcrossBlocks) {
    // Many blocks of 4,096 objects.
    constexpr std::uint32_t kCount = 300'000;
    BlockStore<Entry> store;
    std::vector<const Entry*> made;
    for (std::uint32_t i = 0; i < kCount; ++i) {
        made.push_back(&store.Add(Entry{i, std::uint64_t{i} * 7919}));
        ASSERT_EQ(store.Count(), i + 1);
    }
    // Runs only after the last Add, so an object moved or overwritten by later growth would show
    // here. 300,000 objects at 4,096 a block take 74 blocks.
    for (std::uint32_t i = 0; i < kCount; ++i) {
        ASSERT_EQ(&store.At(i), made[i]) << i;
        ASSERT_EQ(store.At(i).number, i);
        ASSERT_EQ(store.At(i).check, std::uint64_t{i} * 7919);
    }
}

TEST(BlockStoreTest, AnEmptyStoreAndOneOfOneObject) {
    BlockStore<Entry> empty;
    EXPECT_EQ(empty.Count(), 0u);
    BlockStore<Entry> one;
    one.Add(Entry{5, 6});
    EXPECT_EQ(one.Count(), 1u);
    EXPECT_EQ(one.At(0).check, 6u);
}

// Forgetting the last objects: the next ones take their numbers and places,
// the earlier ones stay; forgetting beyond the count forgets nothing.
TEST(BlockStoreTest, TruncatedObjectsPlacesAreTakenByTheNextOnes) {
    struct Case {
        std::uint32_t made;
        std::uint32_t kept;
        std::uint32_t madeAgain;
    };
    // The counts lie around the block size: truncating to exactly one full block, to the middle of
    // the second, to nothing, and to one less than a block. In {100, 200, 10} the count to keep
    // exceeds the count made, so all 100 stay.
    const std::vector<Case> cases = {
        {10'000, 4'096, 5'000}, {10'000, 5'000, 9'000}, {8'192, 0, 8'193},
        {100, 200, 10},         {4'096, 4'095, 1},
    };
    for (const Case& each : cases) {
        BlockStore<Entry> store;
        std::vector<const Entry*> places;
        for (std::uint32_t i = 0; i < each.made; ++i)
            places.push_back(&store.Add(Entry{i, 1}));
        store.Truncate(each.kept);
        const std::uint32_t kept = std::min(each.made, each.kept);
        ASSERT_EQ(store.Count(), kept) << each.made << " " << each.kept;
        for (std::uint32_t i = 0; i < each.madeAgain; ++i) {
            const Entry& made = store.Add(Entry{kept + i, 2});
            // Only numbers used before have an old place to compare. With {10'000, 5'000, 9'000}
            // the first 5,000 new objects take old places and the other 4,000 go beyond them.
            if (kept + i < each.made) {
                EXPECT_EQ(&made, places[kept + i]) << each.made << " " << each.kept << " " << i;
            }
        }
        ASSERT_EQ(store.Count(), kept + each.madeAgain);
        for (std::uint32_t i = 0; i < store.Count(); ++i) {
            ASSERT_EQ(store.At(i).number, i);
            // The first round stores 1 and the second 2, so a kept object that was overwritten
            // shows up.
            ASSERT_EQ(store.At(i).check, i < kept ? 1u : 2u) << each.made << " " << each.kept;
        }
    }
}

}  // namespace
