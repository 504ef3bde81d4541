// The folders of the source tree include each other one way only: no loop
// between top folders, and the platform libraries and the shared containers
// include no header of the plug-in.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kasys::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = KASYS_SOURCE_DIR;

// The folders whose sources are the product: the plug-in's, its shared
// layers, the platform libraries and the tools.
const std::vector<std::string> kTopFolders = {"shell",          "host",    "service", "config",
                                              "classification", "summary", "common",  "loading",
                                              "platform",       "tools"};

using Graph = std::map<std::string, std::set<std::string>>;

// "folder" of a line `#include "folder/…"`; empty for any other line.
std::string IncludedFolder(const std::string& line) {
    const std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line.compare(hash, 1, "#") != 0)
        return {};
    const std::size_t word = line.find_first_not_of(" \t", hash + 1);
    if (word == std::string::npos || line.compare(word, 7, "include") != 0)
        return {};
    const std::size_t quote = line.find_first_not_of(" \t", word + 7);
    if (quote == std::string::npos || line[quote] != '"')
        return {};
    const std::size_t slash = line.find_first_of("/\"", quote + 1);
    if (slash == std::string::npos || line[slash] != '/')
        return {};
    return line.substr(quote + 1, slash - quote - 1);
}

// Top folder -> the other top folders that its sources include ("folder/...").
Graph IncludeGraph() {
    const std::set<std::string> tops(kTopFolders.begin(), kTopFolders.end());
    Graph graph;
    for (const std::string& top : kTopFolders) {
        graph[top];
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSource / top)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                const std::string folder = IncludedFolder(line);
                if (tops.contains(folder) && folder != top)
                    graph[top].insert(folder);
            }
        }
    }
    return graph;
}

// The folders on a loop, one found by a depth-first walk; empty when none.
std::vector<std::string> FindLoop(const Graph& graph) {
    enum class Mark { kNone, kOpen, kDone };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> loop;
    std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
        marks[folder] = Mark::kOpen;
        path.push_back(folder);
        for (const std::string& next : graph.at(folder)) {
            if (marks[next] == Mark::kOpen) {
                loop.assign(std::find(path.begin(), path.end(), next), path.end());
                loop.push_back(next);
                return true;
            }
            if (marks[next] == Mark::kNone && visit(next))
                return true;
        }
        path.pop_back();
        marks[folder] = Mark::kDone;
        return false;
    };
    for (const auto& [folder, ignored] : graph) {
        if (marks[folder] == Mark::kNone && visit(folder))
            break;
    }
    return loop;
}

TEST(IncludeGraph, HasNoLoopBetweenTopFolders) {
    const Graph graph = IncludeGraph();
    EXPECT_THAT(FindLoop(graph), testing::IsEmpty());
    // The walk sees the includes at all: the service's objects come from the shell.
    EXPECT_TRUE(graph.at("shell").contains("service"));
}

TEST(IncludeGraph, FindsALoopWhereThereIsOne) {
    const Graph graph = {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
    EXPECT_THAT(FindLoop(graph), testing::ElementsAre("a", "b", "c", "a"));
    EXPECT_THAT(FindLoop({{"a", {"b"}}, {"b", {}}}), testing::IsEmpty());
}

TEST(IncludeGraph, PlatformAndCommonIncludeNoHeaderOfThePlugIn) {
    const Graph graph = IncludeGraph();
    EXPECT_THAT(graph.at("platform"), testing::IsEmpty());
    EXPECT_THAT(graph.at("common"), testing::IsEmpty());
}

}  // namespace
}  // namespace kasys::test
