#include <meridol/LoggerFactory.h>

#include <map>
#include <memory>
#include <mutex>

#include "LogDispatcher.h"
#include "NamedLogger.h"

namespace meridol::framework {

namespace {

struct LoggerTable {
    std::mutex lock;
    std::map<CString, std::unique_ptr<NamedLogger>> loggers;
    LogDispatcher dispatcher;
};

// Never destroyed: loggers stay valid for the life of the process, also for
// the unload code of bundles that runs after this library's static objects
// have gone.
LoggerTable& TheTable() {
    static LoggerTable* const table = new LoggerTable;
    return *table;
}

}  // namespace

Logger& LoggerFactory::getLogger(const char16_t* name) {
    LoggerTable& table = TheTable();
    const CString key(name);
    std::lock_guard guard(table.lock);
    std::unique_ptr<NamedLogger>& logger = table.loggers[key];
    if (!logger)
        logger = std::make_unique<NamedLogger>(key, table.dispatcher);
    return *logger;
}

void LoggerFactory::setSink(std::shared_ptr<LogSink> sink) {
    TheTable().dispatcher.SetSink(std::move(sink));
}

}  // namespace meridol::framework
