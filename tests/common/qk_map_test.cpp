#include <common/CQkMap.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using TvLoomEx::data::CQkMap;
using TvLoomEx::data::QkHash;

namespace {

using Map = CQkMap<CString, int>;

std::vector<std::u16string> Keys(const Map& map) {
    std::vector<std::u16string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.key.str());
    return keys;
}

std::vector<int> KeyCodes(const Map& map) {
    std::vector<int> codes;
    for (const auto& entry : map)
        codes.push_back(entry.key.GetAt(0));
    return codes;
}

// Hashes worked out by hand (h = h * 33 + c, modulo 2^32).
TEST(QkHashTest, MultipliesBy33AndAddsEachCodeUnit) {
    EXPECT_EQ(QkHash(u""), 0u);
    EXPECT_EQ(QkHash(u"a"), 97u);
    EXPECT_EQ(QkHash(u"ab"), 97u * 33 + 98);
    EXPECT_EQ(QkHash(u"综合工日"), 1192485870u);
    // 33^6 * 122 + ... exceeds 2^32: 18'864'958'870 mod 2^32.
    EXPECT_EQ(QkHash(u"zzzzzzz"), 3569023894u);
    // A surrogate pair counts as its two code units.
    EXPECT_EQ(QkHash(u"\U0001F600"), 0xD83Du * 33 + 0xDE00u);
}

// Buckets of 17: "q" (113) and "综合工日" -> 11; "a" (97) and "r" (114 = 97 + 17) -> 12;
// "b" (98) -> 13.
TEST(QkMapTest, EnumeratesBucketsUpwardAndNewestFirstWithinABucket) {
    Map map;
    map.SetAt(u"a", 1);
    map.SetAt(u"b", 2);
    map.SetAt(u"r", 3);
    map.SetAt(u"q", 4);
    map.SetAt(u"综合工日", 5);
    EXPECT_EQ(Keys(map), (std::vector<std::u16string>{u"综合工日", u"q", u"r", u"a", u"b"}));
    EXPECT_EQ(map.GetCount(), 5u);
}

TEST(QkMapTest, OrderWithinABucketFollowsInsertionNotKeyOrder) {
    Map map;
    map.SetAt(u"r", 1);
    map.SetAt(u"a", 2);
    EXPECT_EQ(Keys(map), (std::vector<std::u16string>{u"a", u"r"}));
}

TEST(QkMapTest, ReplacingAValueKeepsItsPlace) {
    Map map;
    map.SetAt(u"a", 1);
    map.SetAt(u"r", 2);
    map.SetAt(u"b", 3);
    map.SetAt(u"a", 10);
    EXPECT_EQ(Keys(map), (std::vector<std::u16string>{u"r", u"a", u"b"}));
    EXPECT_EQ(map.GetCount(), 3u);
    ASSERT_NE(map.Find(u"a"), nullptr);
    EXPECT_EQ(*map.Find(u"a"), 10);
}

// "zzzzzzz" lies in bucket 0 by its wrapped hash (3569023894 mod 17), but would
// lie in bucket 3 by the unbounded one; "#" (35) lies in bucket 1.
TEST(QkMapTest, LongKeysUseTheWrappedHash) {
    Map map;
    map.SetAt(u"#", 1);
    map.SetAt(u"zzzzzzz", 2);
    EXPECT_EQ(Keys(map), (std::vector<std::u16string>{u"zzzzzzz", u"#"}));
    EXPECT_TRUE(map.Contains(u"zzzzzzz"));
}

TEST(QkMapTest, KeysDifferingOnlyInCaseOrWidthAreDistinct) {
    Map map;
    map.SetAt(u"m3", 1);
    map.SetAt(u"M3", 2);
    map.SetAt(u"ｍ3", 3);
    map.SetAt(u"m3 ", 4);
    EXPECT_EQ(map.GetCount(), 4u);
    EXPECT_EQ(*map.Find(u"m3"), 1);
    EXPECT_EQ(*map.Find(u"M3"), 2);
}

TEST(QkMapTest, LookUpNeverChangesTheMap) {
    Map map;
    map.SetAt(u"a", 1);
    int value = 42;
    EXPECT_FALSE(map.Lookup(u"b", value));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(map.Find(u"b"), nullptr);
    EXPECT_FALSE(map.Contains(u"b"));
    EXPECT_TRUE(map.Lookup(u"a", value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(map.GetCount(), 1u);
    EXPECT_EQ(Keys(map), std::vector<std::u16string>{u"a"});
}

// Keys of one code unit 53 * i + i % 3, i = 1..39: bucket (2i + i % 3) mod 17 of
// 17, bucket i % 3 of 53. The expected orders were worked out by applying the
// rules by hand: insertion at the front of the chain; at the 39th entry the
// entry goes to the front of its chain, then old buckets 0..16 are visited,
// each chain from its front, and every entry pushed to the front of its new
// chain (so each new chain holds its entries in reverse visiting order).
class QkMapGrowthTest : public testing::Test {
protected:
    static CString Key(int i) { return CString(static_cast<char16_t>(53 * i + i % 3)); }
    void Fill(int count) {
        for (int i = 1; i <= count; ++i)
            map_.SetAt(Key(i), i);
    }
    Map map_;
};

TEST_F(QkMapGrowthTest, KeepsSeventeenBucketsUpToThirtyEightEntries) {
    Fill(38);
    EXPECT_EQ(map_.GetBucketCount(), 17u);
    EXPECT_EQ(
        KeyCodes(map_),
        (std::vector<int>{1326, 1803, 477, 426,  954, 903, 1431, 1380, 54,   1908, 1857, 531,  1008,
                          1485, 159,  108, 1962, 636, 585, 1113, 1062, 1590, 1539, 213,  2016, 690,
                          1167, 1644, 318, 267,  795, 744, 1272, 1221, 1749, 1698, 372,  849}));
}

TEST_F(QkMapGrowthTest, GrowsToFiftyThreeBucketsAtTheThirtyNinthEntry) {
    Fill(39);
    EXPECT_EQ(map_.GetBucketCount(), 53u);
    EXPECT_EQ(map_.GetCount(), 39u);
    EXPECT_EQ(KeyCodes(map_),
              (std::vector<int>{1749, 1272, 795,  318, 2067, 1590, 1113, 636,  159, 1908,
                                1431, 954,  477,  849, 372,  1644, 1167, 690,  213, 1962,
                                1485, 1008, 531,  54,  1803, 1326, 1698, 1221, 744, 267,
                                2016, 1539, 1062, 585, 108,  1857, 1380, 903,  426}));
    for (int i = 1; i <= 39; ++i)
        EXPECT_EQ(*map_.Find(Key(i)), i);
}

TEST_F(QkMapGrowthTest, ReservingRoomChangesNeitherBucketsNorOrder) {
    Map reserved;
    reserved.Reserve(39);
    for (int i = 1; i <= 39; ++i)
        reserved.SetAt(Key(i), i);
    Fill(39);
    EXPECT_EQ(reserved.GetBucketCount(), 53u);
    EXPECT_EQ(KeyCodes(reserved), KeyCodes(map_));
}

TEST_F(QkMapGrowthTest, ReplacingDoesNotCountTowardsGrowth) {
    Fill(38);
    map_.SetAt(Key(1), 100);
    EXPECT_EQ(map_.GetBucketCount(), 17u);
}

TEST_F(QkMapGrowthTest, GrowsAgainPastFloorOfFiftyThreeTimesTwoAndAQuarter) {
    // floor(53 * 2.25) = 119; the 120th entry needs floor(120 / 0.75) = 160, so 163.
    Fill(119);
    EXPECT_EQ(map_.GetBucketCount(), 53u);
    map_.SetAt(u"费用汇总", 0);
    EXPECT_EQ(map_.GetBucketCount(), 163u);
    EXPECT_EQ(map_.GetCount(), 120u);
}

TEST_F(QkMapGrowthTest, RemoveAllEmptiesAndReturnsToSeventeenBuckets) {
    Fill(39);
    map_.RemoveAll();
    EXPECT_EQ(map_.GetCount(), 0u);
    EXPECT_TRUE(map_.IsEmpty());
    EXPECT_EQ(map_.GetBucketCount(), 17u);
    EXPECT_EQ(map_.begin(), map_.end());
    EXPECT_EQ(map_.Find(Key(1)), nullptr);
    map_.SetAt(u"a", 1);
    map_.SetAt(u"r", 2);
    EXPECT_EQ(Keys(map_), (std::vector<std::u16string>{u"r", u"a"}));
}

TEST(QkMapTest, EmptyMapEnumeratesNothing) {
    const Map map;
    EXPECT_EQ(map.begin(), map.end());
    EXPECT_EQ(map.GetBucketCount(), 17u);
}

// A map of one entry keeps it without buckets; the second entry spreads both
// into the buckets. Buckets of 17: "b" (98) -> 13, "a" (97) and "r" (114) -> 12,
// "q" (113) -> 11.
TEST(QkMapTest, FirstEntriesTakeTheirBucketsPlacesWhicheverComesFirst) {
    struct Case {
        std::vector<std::u16string> added;
        std::vector<std::u16string> enumerated;
    };
    const Case cases[] = {
        {{u"b"}, {u"b"}},
        {{u"b", u"q"}, {u"q", u"b"}},
        {{u"q", u"b"}, {u"q", u"b"}},
        {{u"a", u"r"}, {u"r", u"a"}},
        {{u"r", u"a", u"b", u"q"}, {u"q", u"a", u"r", u"b"}},
        {{u"b", u"b"}, {u"b"}},
    };
    for (const Case& c : cases) {
        Map map;
        for (std::size_t i = 0; i < c.added.size(); ++i)
            map.SetAt(c.added[i], static_cast<int>(i));
        EXPECT_EQ(Keys(map), c.enumerated);
        EXPECT_EQ(map.GetBucketCount(), 17u);
        EXPECT_EQ(map.GetCount(), c.enumerated.size());
        for (const std::u16string& key : c.added)
            EXPECT_TRUE(map.Contains(key));
        EXPECT_FALSE(map.Contains(u"z"));
        EXPECT_EQ(map.Find(u"c"), nullptr);  // 99 -> bucket 14, empty
    }
}

// The rules of the header written out plainly: each chain a vector, its front
// first. A map grown through many rebuilds, with repeated keys and reserved
// room between, must enumerate and find exactly as they do.
class ChainModel {
public:
    void SetAt(const std::u16string& key, int value) {
        for (auto& chain : chains_) {
            for (auto& [present, stored] : chain) {
                if (present == key) {
                    stored = value;
                    return;
                }
            }
        }
        Chain(key, chains_).insert(Chain(key, chains_).begin(), {key, value});
        if (++count_ > chains_.size() * 9 / 4)
            Rebuild();
    }
    std::vector<std::pair<std::u16string, int>> Enumerated() const {
        std::vector<std::pair<std::u16string, int>> all;
        for (const auto& chain : chains_)
            all.insert(all.end(), chain.begin(), chain.end());
        return all;
    }

private:
    using Chains = std::vector<std::vector<std::pair<std::u16string, int>>>;
    static std::vector<std::pair<std::u16string, int>>& Chain(const std::u16string& key,
                                                              Chains& chains) {
        return chains[QkHash(key) % chains.size()];
    }
    void Rebuild() {
        std::size_t size = 17;
        for (std::size_t candidate : TvLoomEx::data::detail::kQkMapSizes) {
            size = candidate;
            if (candidate >= count_ * 4 / 3)
                break;
        }
        Chains rebuilt(size);
        for (const auto& chain : chains_) {
            for (const auto& entry : chain)
                Chain(entry.first, rebuilt).insert(Chain(entry.first, rebuilt).begin(), entry);
        }
        chains_ = std::move(rebuilt);
    }

    Chains chains_ = Chains(17);
    std::size_t count_ = 0;
};

TEST(QkMapTest, ManyKeysThroughManyRebuildsEnumerateAsTheChainRulesGive) {
    Map map;
    ChainModel model;
    std::uint32_t state = 12345;
    const auto next = [&state] { return state = state * 1103515245u + 12345u; };
    for (int i = 0; i < 6000; ++i) {
        // About one key in four repeats an earlier one; some keys are long.
        const std::uint32_t n = next() % 4 == 0 ? next() % (i + 1) : static_cast<std::uint32_t>(i);
        std::u16string key = u"键" + std::u16string(n % 7 == 0 ? 9 : 1, u'x');
        for (std::uint32_t rest = n; rest > 0; rest /= 10)
            key += static_cast<char16_t>(u'0' + rest % 10);
        if (i % 1000 == 500)
            map.Reserve(300);
        map.SetAt(CString(key), i);
        model.SetAt(key, i);
        if (i % 997 == 0 || i == 5999) {
            std::vector<std::pair<std::u16string, int>> enumerated;
            for (const auto& entry : map)
                enumerated.emplace_back(entry.key.str(), entry.value);
            ASSERT_EQ(enumerated, model.Enumerated()) << "after " << i + 1 << " insertions";
        }
    }
    for (const auto& [key, value] : model.Enumerated())
        ASSERT_EQ(*map.Find(CString(key)), value);
    EXPECT_EQ(map.GetCount(), model.Enumerated().size());
    EXPECT_GT(map.GetBucketCount(), 1000u);
}

}  // namespace
