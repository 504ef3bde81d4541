#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace loom::access {

// Bytes appended in blocks that never move (no copy as it grows, unlike one
// vector), then read back once, in order, each block freed once read. The blocks grow from
// kFirstBlock to kBlock bytes, so that a small document takes little; each is taken from the kernel
// whole when it is made.
//
// What is made of the bytes read may be written back over them, when it is
// never longer than what was read before it: the spool then keeps its blocks
// until it goes, and hands out the rows written, so that they go to the file
// from where they lie.
class CXmdxSpool {
public:
    struct Row {
        const std::uint8_t* data;
        std::size_t size;
    };

    static constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
    static constexpr std::size_t kBlock = std::size_t{4} << 20;

    // Room for `size` bytes in a row, to be filled and then committed.
    std::uint8_t* Reserve(std::size_t size) {
        if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < size)
            AddBlock(size);
        return blocks_.back().bytes.get() + blocks_.back().used;
    }
    // The `size` bytes after the last committed ones are filled.
    void Commit(std::size_t size) { blocks_.back().used += size; }
    // Copies the next `size` bytes not read yet to `out`.
    void Read(void* out, std::size_t size);
    // Writes `size` bytes after those overwritten so far, over bytes already
    // read: all the bytes overwritten are at most the bytes read.
    void Overwrite(const std::uint8_t* data, std::size_t size);
    // The rows overwritten since the last call, in order.
    std::vector<Row> TakeOverwritten();

private:
    struct Block {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t capacity;
        std::size_t used;
    };

    void AddBlock(std::size_t size);
    // The next bytes not read yet in one row, at most `size` of them; sets
    // `size` to their number.
    const std::uint8_t* Next(std::size_t& size);

    std::vector<Block> blocks_;
    std::size_t readBlock_ = 0;
    std::size_t readOffset_ = 0;
    bool overwriting_ = false;  // the blocks read are kept
    std::size_t writeBlock_ = 0;
    std::size_t writeOffset_ = 0;
    std::size_t takenBlock_ = 0;  // where the rows not taken yet begin
    std::size_t takenOffset_ = 0;
};

}  // namespace loom::access
