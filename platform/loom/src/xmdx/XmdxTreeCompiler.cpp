/*
 * Turns an element tree into XMDX bytes for a sink. For version 2, encoding fills the spools with
 * records and segments_ with the order to read them in; WriteRecords then replays them, since the
 * prologue and the record heads need sizes known only after the walk. Encode makes the records of
 * one Part: the whole tree, one run on a worker, or the elements above the runs. The threads that
 * encode runs must have ended before Above numbers their names and places them. Version 1 goes
 * through Fixed and reaches the sink in one piece.
 */
#include "xmdx/XmdxTreeCompiler.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "StoredText.h"
#include "XmlDocumentImpl.h"
#include "loom/Exception.h"
#include "loom/access/XmdxWriter.h"
#include "xmdx/XmdxCompactForm.h"
#include "xmdx/XmlElementWalk.h"

namespace loom::access {

using Form = XmdxCompactForm;

// The walk of version 2: numbers the names in the order first met, spools
// the attributes and measures each record, complete when its element closes.
class CXmdxTreeCompiler::Encode {
public:
    Encode(const CXmdxTreeCompiler& compiler, Part& part) : compiler_(compiler), part_(part) {}

    // Takes the record's space before spooling the attributes, so that it lies in front of them.
    // Close fills it through the kept pointer, so spooled bytes must not move while the element is
    // open.
    void Open(pugi::xml_node element) {
        const std::uint32_t parent = open_.empty() ? CXmdxCompileNames::kNone : open_.back().name;
        const std::uint32_t name = compiler_.ElementName(part_.names, element, parent);
        // The id indexes the names; the number is what the record stores.
        const std::uint32_t number = part_.names[name].number;
        std::uint8_t* record = part_.spool.Reserve(sizeof(Record));
        part_.spool.Commit(sizeof(Record));
        ++part_.records;
        std::uint64_t attrBytes = 0;
        std::uint32_t count = 0;
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute(), ++count) {
            attrBytes += SpoolAttribute(element, attribute, name, count);
        }
        if (!open_.empty())
            ++open_.back().record.childCount;
        const std::uint32_t bytes = Form::Checked(attrBytes);
        // The size so far leaves out the child count, whose own length is known only in Close.
        // With number 5, two attributes and 12 attribute bytes it starts at 1 + 1 + 12 = 14, and a
        // leaf closes at 15.
        open_.push_back({record,
                         name,
                         {0, number, count, 0, bytes},
                         Form::VarintSize(number) + Form::VarintSize(count) + bytes});
    }

    void Close() {
        Level closed = open_.back();
        open_.pop_back();
        Record& record = closed.record;
        record.size = Form::Checked(closed.size + Form::VarintSize(record.childCount));
        std::memcpy(closed.at, &record, sizeof record);
        if (!open_.empty()) {
            // The parent's size covers the child and the child's size field: a child of 15 bytes
            // adds 16, one of 200 bytes adds 202.
            open_.back().size += Form::VarintSize(record.size) + record.size;
            return;
        }
        // No element is open, so this was a top element. A run has one for each of its siblings,
        // and `bytes` sums them; for a whole tree, lastTopSize is the root's size.
        part_.lastTopSize = record.size;
        part_.bytes += Form::VarintSize(record.size) + record.size;
    }

    // Counts `count` children of the open element, encoded elsewhere into
    // `bytes` with their size fields.
    void Splice(std::uint32_t count, std::uint64_t bytes) {
        open_.back().record.childCount += count;
        open_.back().size += bytes;
    }

private:
    struct Level {
        std::uint8_t* at;    // its record in the spool
        std::uint32_t name;  // the id in the names
        Record record;
        std::uint64_t size;  // so far
    };

    // Spools the attribute; returns its bytes.
    std::size_t SpoolAttribute(pugi::xml_node element, pugi::xml_attribute attribute,
                               std::uint32_t elementName, std::uint32_t index) {
        const std::uint32_t name =
            compiler_.AttributeName(part_.names, element, attribute, elementName, index);
        const std::uint32_t number = part_.names[name].number;
        const char* stored = attribute.value();
        // For a value that is not ASCII this leaves the decoded units in part_.units, which
        // PutUnits reads before the next attribute replaces them.
        const CompactValue value = CompactValueOf(stored, part_.units);
        const std::size_t size =
            Form::VarintSize(number) + Form::VarintSize(value.form) + value.bytes;
        std::uint8_t* out = part_.spool.Reserve(size);
        // The number is the one in this part's names; for a run, Renumber changes it when the
        // record is written out.
        out = Form::PutVarint(Form::PutVarint(out, number), value.form);
        if (value.ascii)
            std::memcpy(out, stored, value.length);
        else
            PutUnits(out, value.narrow);
        part_.spool.Commit(size);
        return size;
    }

    // Two-byte units go low byte first: 0x4E2D becomes 2D 4E.
    void PutUnits(std::uint8_t* out, bool narrow) const {
        for (const char16_t unit : part_.units) {
            *out++ = static_cast<std::uint8_t>(unit);
            if (!narrow)
                *out++ = static_cast<std::uint8_t>(unit >> 8);
        }
    }

    const CXmdxTreeCompiler& compiler_;
    Part& part_;
    std::vector<Level> open_;
};

// The walk over the elements above the runs: they are encoded as they come,
// and each run is put in its place once its names have their numbers in the
// document's order (a run that failed throws its failure there, the first in
// document order).
class CXmdxTreeCompiler::Above {
public:
    Above(CXmdxTreeCompiler& compiler, Part& part)
        : compiler_(compiler), part_(part), encode_(compiler, part) {}

    void Walk(pugi::xml_node root) {
        XmlElementWalk::Walk(root, *this);
        // The records since the last run. Three elements, a run and two more elements give the
        // segments 3, run, 2.
        compiler_.segments_.push_back({nullptr, part_.records - walked_});
    }

    void Open(pugi::xml_node element) { encode_.Open(element); }
    void Close() { encode_.Close(); }
    // A run in its place of the walk; the element after it.
    std::optional<pugi::xml_node> TakenOver(pugi::xml_node element) {
        if (!StartsRun(element))
            return std::nullopt;
        return Splice(compiler_.runs_[next_++]);
    }

private:
    // Runs lie in document order, as the walk does, so comparing with the next one is enough.
    bool StartsRun(pugi::xml_node element) const {
        return next_ < compiler_.runs_.size() && compiler_.runs_[next_].run.first == element;
    }

    // Puts the run in its place; returns the element after it.
    pugi::xml_node Splice(RunWork& work) {
        // Comes before the names are numbered: a failed run has only part of its names and
        // records.
        if (work.failure)
            std::rethrow_exception(work.failure);
        // Position i gets the document's number of the run's name i: names 0 and 1 that are 4 and
        // 2 in the document give {4, 2}. A number above 255 is cut short here, but names_ then has
        // more than kOneByteNumbers names and EncodeSideBySide drops the whole result.
        for (const std::string* gbk : work.names->Table())
            work.numbers.push_back(static_cast<std::uint8_t>(compiler_.names_.NumberOf(*gbk)));
        // The parent is still open here, so the run's children enter its count and size before its
        // record closes.
        encode_.Splice(work.run.count, work.bytes);
        // The parent's record and whatever else the walk spooled since the last run must be
        // written before this run; the count may be 0 when two runs adjoin.
        compiler_.segments_.push_back({nullptr, part_.records - walked_});
        compiler_.segments_.push_back({&work, work.records});
        walked_ = part_.records;
        // Steps over the run's siblings; the result is a null node when the run ends its parent's
        // children.
        pugi::xml_node after = work.run.first;
        for (std::uint32_t i = 0; i < work.run.count; ++i)
            after = XmlElementWalk::ElementFrom(after.next_sibling());
        return after;
    }

    CXmdxTreeCompiler& compiler_;
    Part& part_;
    Encode encode_;
    std::size_t next_ = 0;    // the next run to put in place
    std::size_t walked_ = 0;  // the walk's records before the last run
};

// Version 1, through the writer, which lays out the whole document in memory.
class CXmdxTreeCompiler::Fixed {
public:
    explicit Fixed(CXmdxTreeCompiler& compiler)
        : compiler_(compiler), writer_(CXmdxWriter::kVersion1) {}

    void Open(pugi::xml_node element) {
        const std::uint32_t parent = open_.empty() ? CXmdxCompileNames::kNone : open_.back();
        CXmdxCompileNames& names = compiler_.names_;
        const std::uint32_t name = compiler_.ElementName(names, element, parent);
        // The writer takes the child count at the start of an element, so the children are counted
        // ahead of the walk.
        writer_.BeginElement(*names[name].gbk, CountChildren(element));
        std::size_t index = 0;
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute(), ++index) {
            const std::uint32_t attrName =
                compiler_.AttributeName(names, element, attribute, name, index);
            const char* value = attribute.value();
            // One buffer serves all the values, each replacing the one before.
            Decode(value, std::strlen(value), compiler_.units_);
            writer_.AddAttribute(*names[attrName].gbk, compiler_.units_);
        }
        open_.push_back(name);
    }

    void Close() {
        writer_.EndElement();
        open_.pop_back();
    }

    std::vector<std::uint8_t> Finish() { return writer_.Finish(); }

private:
    static std::uint32_t CountChildren(pugi::xml_node element) {
        std::uint32_t count = 0;
        for (pugi::xml_node child = XmlElementWalk::ElementFrom(element.first_child()); child;
             child = XmlElementWalk::ElementFrom(child.next_sibling())) {
            ++count;
        }
        return count;
    }

    CXmdxTreeCompiler& compiler_;
    CXmdxWriter writer_;
    std::vector<std::uint32_t> open_;  // the names of the open elements
};

CXmdxTreeCompiler::CXmdxTreeCompiler(const CXmlElement& root) : root_(root) {}

CXmdxTreeCompiler::~CXmdxTreeCompiler() = default;

void CXmdxTreeCompiler::Compile(std::uint16_t version, const Sink& sink) {
    // Any other version number takes the path of version 1.
    if (version == CXmdxWriter::kVersion2) {
        CompileCompact(sink);
        return;
    }
    const std::vector<std::uint8_t> bytes = CompileFixed();
    sink(bytes.data(), bytes.size());
}

void CXmdxTreeCompiler::CompileCompact(const Sink& sink) {
    // All encoding ends before the first call of the sink: the prologue holds the complete name
    // table and the root's size.
    if (!EncodeSideBySide())
        EncodeInOneWalk();
    std::uint32_t documentSize = 0;
    const std::vector<std::uint8_t> prologue =
        Form::Prologue(names_.Table(), rootSize_, documentSize);
    sink(prologue.data(), prologue.size());
    WriteRecords(sink);
}

void CXmdxTreeCompiler::EncodeInOneWalk() {
    Part part(names_, spool_);
    Encode encode(*this, part);
    XmlElementWalk::Walk(CXmlDocumentImpl::NodeOf(root_), encode);
    records_ = part.records;
    rootSize_ = part.lastTopSize;
    // One segment without a run: WriteRecords reads spool_ from start to end.
    segments_ = {{nullptr, records_}};
}

bool CXmdxTreeCompiler::EncodeSideBySide() {
    // hardware_concurrency may return 0 when the number is unknown; the test below then leaves the
    // tree to one walk.
    const unsigned threads = std::min(kWorkers, std::thread::hardware_concurrency());
    const pugi::xml_node root = CXmlDocumentImpl::NodeOf(root_);
    if (threads < 2 || !CXmdxSubtreeRuns::HasRuns(root, CXmlDocumentImpl::TextLengthOf(root_)))
        return false;
    // All workers exist before a thread starts, because the threads index workers_ without a lock.
    for (unsigned i = 0; i < threads; ++i)
        workers_.push_back(std::make_unique<Worker>());
    {
        // A helper the system cannot start leaves its runs to the others.
        std::vector<std::jthread> helpers;
        for (std::size_t worker = 1; worker < threads; ++worker) {
            try {
                helpers.emplace_back([this, worker] { EncodeRuns(worker); });
            } catch (const std::system_error&) {
            }
        }
        // The helpers already encode while this thread cuts; afterwards it joins them as worker 0.
        // The end of the block joins the helpers, also when Cut throws.
        Cut(root);
        EncodeRuns(0);
    }
    // The helpers have ended, so the runs and their names are read without the lock from here on.
    Part part(names_, spool_);
    Above above(*this, part);
    above.Walk(root);
    records_ = part.records;
    rootSize_ = part.lastTopSize;
    // With 128 names the numbers are 0 to 127, the most a varint holds in one byte. With more, the
    // sizes computed in the runs might no longer hold.
    if (names_.Table().size() <= kOneByteNumbers)
        return true;
    // Clears what EncodeInOneWalk fills anew. With workers_ empty, WriteRecords starts no threads.
    names_ = CXmdxCompileNames(codec_);
    spool_ = CXmdxSpool();
    runs_.clear();
    workers_.clear();
    segments_.clear();
    return false;
}

void CXmdxTreeCompiler::StartOrRun(std::vector<std::jthread>& threads,
                                   const std::function<void(std::size_t)>& fn, std::size_t worker) {
    try {
        threads.emplace_back(fn, worker);
    } catch (const std::system_error&) {
        // FinishRuns does not wait for the sink, so running it to its end here delays the writing
        // but cannot block it.
        fn(worker);
    }
}

void CXmdxTreeCompiler::Cut(pugi::xml_node root) {
    try {
        const CXmdxSubtreeRuns cut(root, CXmlDocumentImpl::TextLengthOf(root_),
                                   [this](const CXmdxSubtreeRuns::Run& run) {
                                       {
                                           const std::lock_guard lock(cutting_);
                                           // Adding at the end of a deque leaves references to its
                                           // elements valid, so workers go on encoding the runs
                                           // they took.
                                           runs_.emplace_back(run);
                                       }
                                       found_.notify_one();
                                   });
    } catch (...) {
        // Without this the helpers would wait in NextRun for good, and joining them would never
        // return.
        CutDone();
        throw;
    }
    CutDone();
}

void CXmdxTreeCompiler::CutDone() {
    {
        const std::lock_guard lock(cutting_);
        cut_ = true;
    }
    found_.notify_all();
}

CXmdxTreeCompiler::RunWork* CXmdxTreeCompiler::NextRun() {
    std::unique_lock lock(cutting_);
    // A finished cut does not end the work: the runs still untaken are handed out first, and null
    // comes only when none is left.
    found_.wait(lock, [this] { return taken_ < runs_.size() || cut_; });
    return taken_ < runs_.size() ? &runs_[taken_++] : nullptr;
}

void CXmdxTreeCompiler::EncodeRuns(std::size_t worker) {
    while (RunWork* run = NextRun())
        EncodeRun(*run, worker);
}

void CXmdxTreeCompiler::EncodeRun(RunWork& work, std::size_t worker) {
    work.worker = worker;
    // This order must be the order of the records in the worker's spool, since FinishRuns reads
    // them back one run after another.
    workers_[worker]->runs.push_back(&work);
    // Fresh names for each run, so that its numbers depend on the run alone and not on which
    // worker took it or what it encoded before.
    work.names = std::make_unique<CXmdxCompileNames>(workers_[worker]->codec);
    Part part(*work.names, workers_[worker]->spool);
    Encode encode(*this, part);
    try {
        pugi::xml_node element = work.run.first;
        for (std::uint32_t i = 0; i < work.run.count; ++i) {
            XmlElementWalk::Walk(element, encode);
            element = XmlElementWalk::ElementFrom(element.next_sibling());
        }
    } catch (...) {
        // Kept for Above::Splice to throw; an exception that left a helper's thread function would
        // end the process.
        work.failure = std::current_exception();
    }
    work.records = part.records;
    work.bytes = part.bytes;
}

// Writes each record over the spool it was read from. The writing cannot overtake the reading: a
// spooled Record takes 5 * 4 = 20 bytes, the head written for it at most kMostHead = 20, and the
// attributes keep their length. With 12 attribute bytes, 32 spooled bytes become 16 when the four
// head fields take one byte each.
void CXmdxTreeCompiler::FinishRuns(std::size_t worker) {
    CXmdxSpool& spool = workers_[worker]->spool;
    std::vector<std::uint8_t> written;  // one record
    for (RunWork* run : workers_[worker]->runs) {
        for (std::size_t i = 0; i < run->records; ++i) {
            const Record record = NextRecord(spool);
            // Built apart from the spool, because the attributes must be read before their place
            // is overwritten. The buffer only grows.
            written.resize(std::max(written.size(), kMostHead + record.attrBytes));
            const std::uint8_t* end = PutRecord(record, spool, written.data(), run);
            spool.Overwrite(written.data(), static_cast<std::size_t>(end - written.data()));
        }
        run->written = spool.TakeOverwritten();
        // The release pairs with the acquire in WriteRecords, which makes `written` visible there.
        // Only that one thread waits.
        run->ready.store(true, std::memory_order_release);
        run->ready.notify_one();
    }
}

void CXmdxTreeCompiler::WriteRecords(const Sink& sink) {
    // Declared first, so that the threads are joined last, also when the sink throws.
    std::vector<std::jthread> finishing;
    const std::function<void(std::size_t)> finish = [this](std::size_t worker) {
        FinishRuns(worker);
    };
    for (std::size_t worker = 0; worker < workers_.size(); ++worker)
        StartOrRun(finishing, finish, worker);
    std::vector<std::uint8_t> piece(kPiece);
    std::size_t used = 0;
    const auto flush = [&sink, &piece, &used] {
        if (used > 0)
            sink(piece.data(), used);
        used = 0;
    };
    for (const Segment& segment : segments_) {
        if (segment.run) {
            // The walk's records gathered so far precede the run in the document.
            flush();
            // Blocks while the flag is false. Runs of other workers go on being finished
            // meanwhile.
            segment.run->ready.wait(false, std::memory_order_acquire);
            for (const CXmdxSpool::Row& row : segment.run->written)
                sink(row.data, row.size);
            continue;
        }
        for (std::size_t i = 0; i < segment.records; ++i) {
            const Record record = NextRecord(spool_);
            // The most the record can take, as its exact length is known only once written. A
            // record with more attributes than a piece holds makes the piece grow, after what it
            // held has gone out.
            const std::size_t room = kMostHead + record.attrBytes;
            if (piece.size() - used < room) {
                flush();
                piece.resize(std::max(piece.size(), room));
            }
            used = static_cast<std::size_t>(
                PutRecord(record, spool_, piece.data() + used, nullptr) - piece.data());
        }
    }
    flush();
}

CXmdxTreeCompiler::Record CXmdxTreeCompiler::NextRecord(CXmdxSpool& spool) {
    Record record;
    spool.Read(&record, sizeof record);
    return record;
}

// The size field does not count itself. The spool must stand right behind this record's head, so
// each NextRecord is followed by one PutRecord.
std::uint8_t* CXmdxTreeCompiler::PutRecord(const Record& record, CXmdxSpool& spool,
                                           std::uint8_t* out, const RunWork* run) {
    out = Form::PutVarint(out, record.size);
    out = Form::PutVarint(out, run ? run->numbers[record.name] : record.name);
    out = Form::PutVarint(out, record.attrCount);
    out = Form::PutVarint(out, record.childCount);
    spool.Read(out, record.attrBytes);
    if (run)
        Renumber(out, record.attrCount, run->numbers);
    return out + record.attrBytes;
}

// Each attribute is a one-byte name number, the value's form as a varint, and the value. Only the
// number is replaced, so the length stays the same; this holds only while every number fits one
// byte.
void CXmdxTreeCompiler::Renumber(std::uint8_t* attributes, std::uint32_t count,
                                 const std::vector<std::uint8_t>& numbers) {
    for (; count > 0; --count) {
        *attributes = numbers[*attributes];
        ++attributes;
        std::uint64_t form = 0;
        for (unsigned shift = 0;; shift += 7) {
            const std::uint8_t byte = *attributes++;
            form |= std::uint64_t{byte & 0x7Fu} << shift;
            if (byte < 0x80)
                break;
        }
        // The low bit of the form tells two-byte units, the rest counts the units: form 13 skips 6
        // << 1 = 12 bytes, form 12 skips 6.
        attributes += (form >> 1) << (form & 1);
    }
}

std::vector<std::uint8_t> CXmdxTreeCompiler::CompileFixed() {
    Fixed fixed(*this);
    XmlElementWalk::Walk(CXmlDocumentImpl::NodeOf(root_), fixed);
    return fixed.Finish();
}

std::uint32_t CXmdxTreeCompiler::ElementName(CXmdxCompileNames& names, pugi::xml_node element,
                                             std::uint32_t parent) const {
    const std::uint32_t name = names.OfElement(element.name(), parent);
    // A null gbk marks a name that code page 936 cannot hold. Throwing here lets later code
    // dereference gbk unchecked.
    if (!names[name].gbk)
        Unencodable("element name", names, name, element);
    return name;
}

std::uint32_t CXmdxTreeCompiler::AttributeName(CXmdxCompileNames& names, pugi::xml_node element,
                                               pugi::xml_attribute attribute,
                                               std::uint32_t elementName, std::size_t index) const {
    const std::uint32_t name = names.OfAttribute(attribute.name(), elementName, index);
    if (!names[name].gbk)
        Unencodable("attribute name", names, name, element);
    return name;
}

void CXmdxTreeCompiler::Unencodable(const char* what, const CXmdxCompileNames& names,
                                    std::uint32_t name, pugi::xml_node element) const {
    const std::string message =
        std::string(what) + " \"" + StoredText::Decode(names[name].stored).ToUtf8() + "\" (line " +
        std::to_string(CXmlDocumentImpl::PositionOfNode(root_, element).line) +
        ") cannot be written in code page 936 (GBK)";
    throw loom::Exception(CString::FromUtf8(message).GetString(), nullptr);
}

// Joins all bytes with OR, so one test of the top bit tells whether the value is ASCII; an empty
// value is. ASCII is then copied as stored, and `units` stays untouched. Otherwise three units
// take 3 bytes if all fit one byte, else 6.
CXmdxTreeCompiler::CompactValue CXmdxTreeCompiler::CompactValueOf(const char* value,
                                                                  std::u16string& units) {
    std::size_t length = 0;
    unsigned char bits = 0;
    for (; value[length] != '\0'; ++length)
        bits |= static_cast<unsigned char>(value[length]);
    if (bits < 0x80)
        return {length, true, true, Form::ValueForm(length, true), length};
    Decode(value, length, units);
    const bool narrow = Form::FitsOneByte(units);
    return {length, false, narrow, Form::ValueForm(units.size(), narrow),
            units.size() * (narrow ? 1 : 2)};
}

void CXmdxTreeCompiler::Decode(const char* value, std::size_t length, std::u16string& units) {
    // Makes room for one unit per stored byte, then shrinks to the count DecodeTo returns.
    units.resize(length);
    units.resize(StoredText::DecodeTo({value, length}, units.data()));
}

}  // namespace loom::access
