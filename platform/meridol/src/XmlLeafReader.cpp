/*
 * Reads a small XML subset in one forward pass and collects the childless elements directly under
 * one wanted parent path. Parse dispatches on the character at position_: tags push and pop open_,
 * while text gathers in the innermost open element. CloseElement decides, as an element is popped,
 * whether it becomes a leaf of the result. Whatever breaks the form ends in Fail, which throws, so
 * no partial result reaches the caller.
 */
#include "XmlLeafReader.h"

#include <meridol/MeridolException.h>

#include <string>
#include <utility>

namespace meridol::framework {

namespace {

bool IsXmlSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsNameCharacter(char16_t c) {
    return !IsXmlSpace(c) &&
           std::u16string_view(u"<>/=&\"'!?").find(c) == std::u16string_view::npos;
}

bool IsAllSpace(std::u16string_view text) {
    for (const char16_t c : text) {
        if (!IsXmlSpace(c))
            return false;
    }
    return true;
}

struct OpenElement {
    CString name;
    bool onParentPath;  // this element and its ancestors follow the wanted path
    // Text read directly in this element since its start tag or its last child.
    std::u16string text;
    bool hasChildren = false;
};

// Keeps a view of the document and references to the path and source, so all three must outlive
// it. One object serves one Parse, which moves the result out.
class XmlLeafParser {
public:
    XmlLeafParser(std::u16string_view document, const std::vector<std::u16string_view>& parentPath,
                  const CString& source)
        : text_(document), parentPath_(parentPath), source_(source) {}

    XmlLeaves Parse() {
        SkipSpace();
        // Without this check an empty or blank document would skip the loop below and come back as
        // an empty result instead of an error.
        if (AtEnd() || text_[position_] != u'<')
            Fail(u"expected the root element");
        while (!AtEnd()) {
            if (text_[position_] == u'<')
                ReadTag();
            else if (text_[position_] == u'&')
                AppendText(ReadEntity());
            else
                AppendText(text_[position_++]);
        }
        if (!open_.empty())
            Fail(u"element <" + open_.back().name + u"> is not closed");
        return std::move(result_);
    }

private:
    bool AtEnd() const { return position_ >= text_.size(); }
    bool At(std::u16string_view what) const { return text_.substr(position_).starts_with(what); }

    void SkipSpace() {
        while (!AtEnd() && IsXmlSpace(text_[position_]))
            ++position_;
    }

    void ReadTag() {
        if (At(u"</"))
            ReadEndTag();
        else if (At(u"<!") || At(u"<?"))
            Fail(u"declarations, comments and processing instructions are not supported");
        else
            ReadStartTag();
    }

    void ReadStartTag() {
        ++position_;  // '<'
        const CString name = ReadName();
        SkipSpace();
        if (At(u"/>")) {
            position_ += 2;
            OpenChild(name);
            CloseElement();
        } else if (At(u">")) {
            ++position_;
            OpenChild(name);
        } else {
            Fail(u"attributes are not supported, expected '>' after <" + name);
        }
    }

    void ReadEndTag() {
        position_ += 2;  // "</"
        const CString name = ReadName();
        SkipSpace();
        if (!At(u">"))
            Fail(u"expected '>' after </" + name);
        ++position_;
        if (open_.empty())
            Fail(u"end tag </" + name + u"> without a start tag");
        // Only the innermost open element may be closed, so overlapping elements are refused here.
        if (open_.back().name != name)
            Fail(u"end tag </" + name + u"> does not close <" + open_.back().name + u">");
        CloseElement();
    }

    CString ReadName() {
        const std::size_t start = position_;
        while (!AtEnd() && IsNameCharacter(text_[position_]))
            ++position_;
        if (position_ == start)
            Fail(u"expected an element name");
        return CString(text_.substr(start, position_ - start));
    }

    void OpenChild(const CString& name) {
        const std::size_t depth = open_.size();
        // With the wanted path {a, b}, a root a matches at depth 0 and a b inside it at depth 1. A
        // b inside a root c does not, because its parent is off the path, and neither does
        // anything at depth 2 or more.
        const bool onPath = depth < parentPath_.size() && name == parentPath_[depth] &&
                            (depth == 0 || open_.back().onParentPath);
        if (depth == 0) {
            // ReadName refuses an empty name, so a root name that is set means a root element has
            // already been opened.
            if (!result_.root.IsEmpty())
                Fail(u"more than one root element");
            result_.root = name;
        } else {
            OpenElement& parent = open_.back();
            // Blank text before a child is mere layout and is dropped. Text after the last child
            // is checked when the parent closes.
            if (!IsAllSpace(parent.text))
                Fail(u"text and elements mixed in <" + parent.name + u">");
            parent.text.clear();
            parent.hasChildren = true;
        }
        // This push may reallocate open_ and invalidate references into it, so the parent is
        // updated before it.
        open_.push_back(OpenElement{name, onPath, {}, false});
    }

    bool ParentIsWanted() const {
        // Asked after the closing element is popped, so the back of open_ is its parent. With the
        // path {a, b} it holds when exactly a and b are open; an empty path matches nothing.
        return open_.size() == parentPath_.size() && !open_.empty() && open_.back().onParentPath;
    }

    void CloseElement() {
        OpenElement element = std::move(open_.back());
        open_.pop_back();
        if (element.hasChildren) {
            if (!IsAllSpace(element.text))
                Fail(u"text and elements mixed in <" + element.name + u">");
        } else if (ParentIsWanted()) {
            CString text(std::move(element.text));
            result_.leaves.push_back(XmlLeaf{std::move(element.name), text.Trim()});
        }
    }

    char16_t ReadEntity() {
        static constexpr std::pair<std::u16string_view, char16_t> kEntities[] = {
            {u"&lt;", u'<'},
            {u"&gt;", u'>'},
            {u"&amp;", u'&'},
            {u"&quot;", u'"'},
            {u"&apos;", u'\''}};
        for (const auto& [entity, character] : kEntities) {
            if (At(entity)) {
                // The entity is consumed whole and its character is not scanned again, so &amp;lt;
                // yields the text &lt; and not a tag start.
                position_ += entity.size();
                return character;
            }
        }
        Fail(u"unknown entity");
    }

    void AppendText(char16_t c) {
        if (open_.empty()) {
            // Entities arrive here already decoded, and none of the five gives white space, so one
            // outside the root fails as well.
            if (!IsXmlSpace(c))
                Fail(u"text outside the root element");
            return;
        }
        open_.back().text += c;
    }

    // The number is the zero-based offset in UTF-16 units that the parser has reached, which can
    // lie past the offending piece: a stray x at offset 7 after the root is reported as character
    // 8.
    [[noreturn]] void Fail(const CString& what) const {
        throw MeridolException(source_ + u": malformed manifest: " + what + u" at character " +
                               CString::FromUtf8(std::to_string(position_)));
    }

    std::u16string_view text_;
    const std::vector<std::u16string_view>& parentPath_;
    const CString& source_;
    std::size_t position_ = 0;
    std::vector<OpenElement> open_;
    XmlLeaves result_;
};

}  // namespace

XmlLeaves ReadXmlLeaves(std::u16string_view document,
                        const std::vector<std::u16string_view>& parentPath, const CString& source) {
    return XmlLeafParser(document, parentPath, source).Parse();
}

}  // namespace meridol::framework
