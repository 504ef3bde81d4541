// Block storage: objects keep their numbers and addresses while the store
// grows block by block.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/BlockStore.h"

namespace {

using kasys::common::BlockStore;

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

}  // namespace
