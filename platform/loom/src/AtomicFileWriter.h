#pragma once

#include <cstddef>
#include <string>

namespace loom::access {

// Writes a file so that readers see either the old content or the whole new
// one: the bytes go to a temporary file "<target>.tmpXXXXXX" in the target's
// folder, which is flushed to disk (fsync) and renamed over the target. The
// replaced file keeps its permission bits; a new one gets 0644. Until Commit()
// succeeds the target is untouched, and the temporary file is removed on every
// failure and when the writer is destroyed uncommitted.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False when the temporary file could not be created.
    bool IsOpen() const { return fd_ >= 0; }
    // Appends bytes; a failure is remembered and makes Commit() fail.
    void Write(const void* data, std::size_t size);
    // Flushes, closes and renames over the target; true on success.
    bool Commit();

private:
    void Discard();
    bool SetMode() const;
    void SyncFolder() const;

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    bool failed_ = false;
};

}  // namespace loom::access
