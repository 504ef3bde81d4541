#pragma once

// The log lines of the factory registry, the export and the entry routine,
// captured from the host's loggers, and the sequences the tests expect.

#include <atl/CString.h>

#include <ostream>
#include <string>
#include <vector>

namespace kasys::test {

struct LogLine {
    std::string logger;
    int level;
    std::string message;

    friend bool operator==(const LogLine&, const LogLine&) = default;
    friend std::ostream& operator<<(std::ostream& out, const LogLine& line) {
        return out << line.logger << " " << line.level << " " << line.message;
    }
};

// Builds an expected sequence step by step.
class ExpectedLog {
public:
    ExpectedLog& Creation(int level, const std::string& message) {
        lines_.push_back({"ObjectCreation", level, message});
        return *this;
    }
    ExpectedLog& Test(const std::string& message) {
        lines_.push_back({"Test", 3, message});
        return *this;
    }
    // `times` uses of an existing factory map.
    ExpectedLog& MapUses(int times) {
        for (int i = 0; i < times; ++i) {
            Creation(3, "[ObjectCreator#getInstanceMap] Called.");
            Creation(3, "[ObjectCreator#getInstanceMap] Return instance ObjectFactoryMap.");
        }
        return *this;
    }
    // The first use of the factory map, which creates it.
    ExpectedLog& MapCreation() {
        Creation(3, "[ObjectCreator#getInstanceMap] Called.");
        Creation(3, "[ObjectCreator#getInstanceMap] Instance ObjectFactoryMap is NULL, create it.");
        return Creation(3, "[ObjectCreator#getInstanceMap] Return instance ObjectFactoryMap.");
    }
    ExpectedLog& AddFactory(const std::string& key, bool createsMap = false) {
        Creation(3, "[ObjectCreator#addFactory] Called, key: '" + key + "'");
        createsMap ? MapCreation() : MapUses(1);
        return Creation(3, "[ObjectCreator#addFactory] Factory for key '" + key + "' added.");
    }
    // ObjectCreator::createObject up to and including its map uses, for a
    // key that is registered (`registered`) or not.
    ExpectedLog& LocalSearch(const std::string& key, bool registered) {
        Creation(3, "[ObjectCreator#createObject] Do local search, path='', key='" + key + "'");
        Creation(3, "[ObjectCreator#createObject] Do ONLY local search.");
        Creation(1, "[ObjectCreator#createLocalObject] Called, key: " + key);
        return MapUses(registered ? 3 : 2);
    }
    // The export: a registry object, its message, the local search.
    ExpectedLog& Export(const std::string& key, bool registered) {
        Creation(3, "[ObjectCreator#ctor] Called");
        Test("[KaSystemConfig_dll#createObject] Loading instance of class '" + key + "'.");
        return LocalSearch(key, registered);
    }
    ExpectedLog& EntryRoutine(const std::string& notification) {
        Test("[KaSystemConfig_dll#DllMain] Called, dll " + notification + ".");
        return Test("[KaSystemConfig_dll#DllMain] Left.");
    }

    const std::vector<LogLine>& Lines() const { return lines_; }

private:
    std::vector<LogLine> lines_;
};

}  // namespace kasys::test
