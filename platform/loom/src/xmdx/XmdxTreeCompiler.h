#pragma once

#include <pugixml.hpp>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "xmdx/GbkCodec.h"
#include "xmdx/XmdxCompileNames.h"
#include "xmdx/XmdxSpool.h"
#include "xmdx/XmdxSubtreeRuns.h"

namespace loom::access {

class CXmlElement;

// Compiles the XML tree under an element of a loaded document into XMDX,
// straight from the parser's nodes (no element handles), the names in code
// page 936 and the values in UTF-16. Throws loom::Exception naming the first
// element or attribute name that code page 936 cannot hold, with its line,
// before it hands out any byte.
//
// Version 2 is made in one walk over the tree, which numbers the names and
// encodes the attributes of each element as they come, but a record starts
// with the size of its subtree: the records wait in a spool, each with its
// size and counts (20 bytes) before its encoded attributes, until the root
// has closed. Then each record is written after its size, in pieces of about
// kPiece bytes. Besides the tree it holds about the output's size and 20
// bytes an element. Version 1 is laid out by CXmdxWriter in memory.
//
// A large tree (CXmdxSubtreeRuns) is encoded on up to kWorkers threads:
// each run of sibling subtrees is encoded on its own, its names numbered in
// the run's own order of first meeting, into its thread's spool; then the
// walk over the elements above the runs puts them in their place, numbering
// their names in the document's order. While the name table has at most
// kOneByteNumbers names, every number takes one byte in either numbering,
// so a run's sizes hold and only its name numbers change as the threads
// write it out over its own records in their spool (a record written is
// never longer than it was spooled), each run handed to the sink from there,
// in order, once it is written; a document of more names is encoded again in
// one walk.
class CXmdxTreeCompiler {
public:
    using Sink = std::function<void(const std::uint8_t* data, std::size_t size)>;
    static constexpr std::size_t kPiece = std::size_t{1} << 20;
    static constexpr unsigned kWorkers = 4;
    static constexpr std::size_t kOneByteNumbers = 128;
    // The size and the three counts before a record's attributes, at most.
    static constexpr std::size_t kMostHead = 4 * 5;

    explicit CXmdxTreeCompiler(const CXmlElement& root);
    ~CXmdxTreeCompiler();

    // Hands the document in that major version to `sink`, in order.
    void Compile(std::uint16_t version, const Sink& sink);

private:
    class Encode;
    class Fixed;
    class Above;

    // What comes before the attributes of a record of version 2 in the spool.
    struct Record {
        std::uint32_t size;  // after its size field, its subtree included
        std::uint32_t name;  // the number in the name table
        std::uint32_t attrCount;
        std::uint32_t childCount;
        std::uint32_t attrBytes;  // the spooled attributes after it
    };

    // An attribute value as version 2 stores it; the units of a value that
    // is not all ASCII are in the walk's units.
    struct CompactValue {
        std::size_t length;  // of the stored text
        bool ascii;
        bool narrow;
        std::uint32_t form;
        std::size_t bytes;
    };

    // What one walk of version 2 fills: its names, its spool, and what its
    // top elements take with their size fields.
    struct Part {
        Part(CXmdxCompileNames& names, CXmdxSpool& spool) : names(names), spool(spool) {}

        CXmdxCompileNames& names;
        CXmdxSpool& spool;
        std::size_t records = 0;
        std::uint64_t bytes = 0;
        std::uint32_t lastTopSize = 0;
        std::u16string units;
    };

    // A run of subtrees encoded on its own.
    struct RunWork {
        explicit RunWork(const CXmdxSubtreeRuns::Run& run) : run(run) {}

        CXmdxSubtreeRuns::Run run;
        std::unique_ptr<CXmdxCompileNames> names;
        std::size_t worker = 0;  // whose spool holds its records
        std::size_t records = 0;
        std::uint64_t bytes = 0;
        std::exception_ptr failure;
        std::vector<std::uint8_t> numbers;     // its numbers in the document's
        std::vector<CXmdxSpool::Row> written;  // its `bytes` as they are written, in the spool
        std::atomic<bool> ready = false;       // once `written` is filled
    };

    // A thread's own: names are converted and records spooled apart.
    struct Worker {
        CGbkCodec codec;
        CXmdxSpool spool;
        std::vector<RunWork*> runs;  // in the order encoded
    };

    // The records written one after another from one spool: the walk's
    // (run null) or a run's.
    struct Segment {
        const RunWork* run;
        std::size_t records;
    };

    void CompileCompact(const Sink& sink);
    void EncodeInOneWalk();
    // False when the tree has no runs or too many names for them.
    bool EncodeSideBySide();
    // Finds the runs of the tree, handing each to the workers.
    void Cut(pugi::xml_node root);
    void CutDone();
    // The next run to encode; null once there is none.
    RunWork* NextRun();
    void EncodeRuns(std::size_t worker);
    void EncodeRun(RunWork& work, std::size_t worker);
    // Runs fn(worker) on a new thread, or here when the system gives none.
    static void StartOrRun(std::vector<std::jthread>& threads,
                           const std::function<void(std::size_t)>& fn, std::size_t worker);
    // Writes each of the worker's runs as it is written to the file.
    void FinishRuns(std::size_t worker);
    // Hands the records to `sink` in document order; the runs are written out
    // meanwhile, on a thread for each worker.
    void WriteRecords(const Sink& sink);
    static Record NextRecord(CXmdxSpool& spool);
    // Writes the record, whose attributes come next in the spool, at `out`
    // (room for kMostHead bytes and its attributes); returns the end. The
    // name numbers of a run's record are changed into the document's.
    static std::uint8_t* PutRecord(const Record& record, CXmdxSpool& spool, std::uint8_t* out,
                                   const RunWork* run);
    std::vector<std::uint8_t> CompileFixed();
    // The id of the element's name, whose parent's name has id `parent`
    // (CXmdxCompileNames::kNone for the root).
    std::uint32_t ElementName(CXmdxCompileNames& names, pugi::xml_node element,
                              std::uint32_t parent) const;
    // The id of the name of the element's attribute at `index`.
    std::uint32_t AttributeName(CXmdxCompileNames& names, pugi::xml_node element,
                                pugi::xml_attribute attribute, std::uint32_t elementName,
                                std::size_t index) const;
    [[noreturn]] void Unencodable(const char* what, const CXmdxCompileNames& names,
                                  std::uint32_t name, pugi::xml_node element) const;
    static CompactValue CompactValueOf(const char* value, std::u16string& units);
    // The units of the stored text in `units`.
    static void Decode(const char* value, std::size_t length, std::u16string& units);
    // Gives the attributes of a run's record at `attributes` their numbers in the document's.
    static void Renumber(std::uint8_t* attributes, std::uint32_t count,
                         const std::vector<std::uint8_t>& numbers);

    const CXmlElement& root_;
    CGbkCodec codec_;
    CXmdxCompileNames names_{codec_};
    CXmdxSpool spool_;  // version 2: the records of the walk in document order
    std::size_t records_ = 0;
    std::uint32_t rootSize_ = 0;
    std::u16string units_;      // version 1
    std::deque<RunWork> runs_;  // never moved: threads read them
    std::vector<std::unique_ptr<Worker>> workers_;
    // The runs found so far and taken so far, and whether the cut is done,
    // under the lock while the cut goes on.
    std::mutex cutting_;
    std::condition_variable found_;
    std::size_t taken_ = 0;
    bool cut_ = false;
    std::vector<Segment> segments_;
};

}  // namespace loom::access
