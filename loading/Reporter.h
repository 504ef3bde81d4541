#pragma once

// The loaders' side of a diagnostic sink. A loader given no sink reports
// nothing: each report costs it a test for null, and work that only finds
// something to report is done only when `if (reporter)` holds, which it does
// for a sink that wants reports on content.

#include <atl/CString.h>
#include <loom/access/XmlElementView.h>

#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "loading/Diagnostics.h"

namespace kasys::loading {

class Reporter {
public:
    Reporter() = default;
    explicit Reporter(DiagnosticSink* sink, const char* object = nullptr)
        : sink_(sink),
          object_(object),
          content_(sink && sink->WantsContent()),
          entries_(sink && sink->WantsEntries()) {}

    // Whether reports on content are wanted.
    explicit operator bool() const { return content_; }
    // Whether there is a sink at all: reports on whole files go to it.
    bool HasSink() const { return sink_ != nullptr; }
    // Whether the entries that clients reach are wanted.
    bool WantsEntries() const { return entries_; }

    // An entry of the object this reporter reports for (EntryReport).
    void Entry(EntryStep step, std::initializer_list<std::u16string_view> key,
               std::u16string_view answer, const Subject& at) const {
        if (entries_)
            sink_->Entry(
                EntryReport{object_, step, std::span(key.begin(), key.size()), answer, at});
    }
    void Entry(EntryStep step, std::span<const std::u16string_view> key, std::u16string_view answer,
               const Subject& at) const {
        if (entries_)
            sink_->Entry(EntryReport{object_, step, key, answer, at});
    }

    // An entry at the element of a view, whose handle is made only when entries are wanted.
    void Entry(EntryStep step, std::initializer_list<std::u16string_view> key,
               std::u16string_view answer, const loom::access::CXmlElementView& at) const {
        if (entries_)
            Entry(step, key, answer, Subject(&at.Element()));
    }

    void OpenFile(const CString& path) const {
        if (sink_)
            sink_->OpenFile(path);
    }

    // `message()` gives a std::string or a Message; it is called only when the
    // sink keeps the report.
    template <class MakeMessage>
    void Note(const Subject& at, MakeMessage&& message) const {
        Report(Severity::kNote, at, {}, std::forward<MakeMessage>(message));
    }
    template <class MakeMessage>
    void Warn(const Subject& at, MakeMessage&& message, const Subject& earlier = {}) const {
        Report(Severity::kWarning, at, earlier, std::forward<MakeMessage>(message));
    }
    template <class MakeMessage>
    void Error(const Subject& at, MakeMessage&& message) const {
        Report(Severity::kError, at, {}, std::forward<MakeMessage>(message));
    }

    // A warning at the element of a view: a report on what the file holds,
    // whose handle is made only for a sink that takes those.
    template <std::same_as<loom::access::CXmlElementView> View, class MakeMessage>
    void Warn(const View& at, MakeMessage&& message, const Subject& earlier = {}) const {
        if (content_)
            Warn(Subject(&at.Element()), std::forward<MakeMessage>(message), earlier);
    }

    template <class MakeMessage>
    void Report(Severity severity, const Subject& at, const Subject& earlier,
                MakeMessage&& message) const {
        if (!sink_)
            return;
        sink_->Report(severity, at, earlier, [&message]() -> Message {
            if constexpr (std::is_same_v<std::invoke_result_t<MakeMessage&>, Message>)
                return message();
            else
                return Message{message()};
        });
    }

private:
    DiagnosticSink* sink_ = nullptr;
    const char* object_ = nullptr;  // the accessor name of the object reported for
    bool content_ = false;
    bool entries_ = false;
};

}  // namespace kasys::loading
