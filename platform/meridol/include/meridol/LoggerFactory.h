#pragma once

#include <memory>
#include <string_view>

#include "meridol/Export.h"
#include "meridol/Logger.h"

namespace meridol::framework {

// Where the messages of every logger go. One line per message is written by
// the sink as it likes; the framework offers standard error, a file and an
// in-memory capture (LogSinks.h).
class MERIDOL_API LogSink {
public:
    virtual ~LogSink() = default;
    // `message` is the text after "%1"/"%2" substitution.
    virtual void write(const CString& logger, int level, const CString& message) = 0;
    // Why the first message that could not be written whole was lost (a full
    // disk, a closed descriptor); empty while every message was written.
    virtual CString writeError() const { return {}; }
};

class MERIDOL_API LoggerFactory {
public:
    // The logger of that name, created on first request and valid for the life
    // of the process.
    static Logger& getLogger(const char16_t* name);
    // Host side: directs every logger to `sink` (null: messages are dropped).
    static void setSink(std::shared_ptr<LogSink> sink);
};

}  // namespace meridol::framework
