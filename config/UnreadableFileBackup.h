#pragma once

#include <atl/CString.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>

namespace kasys::config {

// A file that could not be loaded, as it was then: its bytes are kept in
// memory until they can be written beside it, before the file is first
// replaced. The copy is "<file>.bak", or "<file>.bak.1", "<file>.bak.2", ...:
// the first name that nothing has, so that an earlier backup (of this process
// or of another one) is never replaced. Where one of those already holds the
// same bytes, the file is kept already and nothing is written.
class UnreadableFileBackup {
public:
    // What `path` holds now; nothing when there is no regular file to keep
    // (none, a folder, a named pipe: the write does not replace those).
    static std::optional<UnreadableFileBackup> Of(const CString& path);

    // Writes the copy; call it under the lock of the file's folder. Nothing
    // when the file is kept, otherwise why not (the copy's name included).
    std::optional<std::string> Write() const;

private:
    UnreadableFileBackup(std::string file, mode_t mode) : file_(std::move(file)), mode_(mode) {}

    // The backup's name: ".bak" for 0, ".bak.N" for N.
    std::string NameOf(int number) const;
    // Whether a regular file at `name` holds exactly the kept bytes.
    bool Holds(const std::string& name) const;
    // Creates `name`, which must not exist, with the kept bytes; false with
    // errno set when it cannot (EEXIST: something has that name).
    bool Create(const std::string& name) const;

    std::string file_;  // as the system takes it
    mode_t mode_;       // the file's permission bits, given to the copy
    std::string bytes_;
    // Why the bytes could not be read, if they could not: then the file
    // cannot be kept, and is not to be replaced while it is there.
    std::string readError_;
};

}  // namespace kasys::config
