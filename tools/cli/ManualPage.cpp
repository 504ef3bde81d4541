/*
 * Writes a manual page as troff source by reading the same CLI::App that parses the command line,
 * joined with the extra texts in ManualText. ManualPage lays out the sections in order, and small
 * helpers turn options, arguments and commands into tagged items. Plain text has to pass through
 * Escaped exactly once, before font changes and macros are put around it. Escaping finished troff
 * again would print its commands as text.
 */
#include "tools/cli/ManualPage.h"

#include <cctype>
#include <cstdint>
#include <sstream>

#include "tools/cli/CommandLine.h"
#include "tools/cli/HelpFormatter.h"

namespace kasys::cli {
namespace {

// The trailing space belongs to the match and is cut off with it: "Exit status: 0 on success"
// leaves "0 on success".
constexpr std::string_view kExitStatus = "Exit status: ";

// The code point of the UTF-8 sequence at `at` (advanced past it).
std::uint32_t DecodeUtf8(const std::string& text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // The mask keeps the payload bits of the lead byte: for C3 A9, more is 1, C3 & 1F gives 3, and
    // adding the six bits 29 gives E9. The bound in the loop below stops a sequence cut short by
    // the end of the text.
    std::uint32_t code = lead & (0x3F >> more);
    for (int n = 0; n < more && at < text.size(); ++n)
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return code;
}

std::string Hex(std::uint32_t code) {
    std::ostringstream hex;
    hex << std::uppercase << std::hex << code;
    std::string digits = hex.str();
    // The \[uXXXX] form needs at least four digits: E9 becomes 00E9, while 1F600 stays as it is.
    // The size is compared first because the unsigned subtraction would wrap for longer numbers.
    return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

// `text` as troff input: backslashes and hyphens escaped, characters beyond
// ASCII as \[uXXXX] (so that the page is the same in every locale), and a
// line that would start with a control character guarded.
std::string Escaped(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            out += "\\[u" + Hex(DecodeUtf8(text, at)) + "]";
            continue;
        }
        ++at;
        // troff reads a line starting with a dot or an apostrophe as a request. The \& prints
        // nothing, so it does no harm where the text ends up in the middle of a line.
        if ((c == '.' || c == '\'') && (out.empty() || out.back() == '\n'))
            out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// The help's line breaks are for a terminal: the page fills its own lines.
std::string Joined(const std::string& text) {
    std::string joined;
    for (const char c : text)
        joined += c == '\n' ? ' ' : c;
    return joined;
}

std::vector<std::string> Paragraphs(const std::string& text) {
    std::vector<std::string> paragraphs;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\n\n", start);
        if (end == std::string::npos)
            end = text.size();
        // Four line breaks in a row leave an empty piece between two separators, which is dropped
        // here.
        if (end > start)
            paragraphs.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return paragraphs;
}

std::string Bold(const std::string& text) {
    // The font changes stay outside Escaped, which would turn their backslashes into printed ones.
    return "\\fB" + Escaped(text) + "\\fR";
}

std::string Italic(const std::string& text) {
    return "\\fI" + Escaped(text) + "\\fR";
}

// "\fB\-h\fR, \fB\-\-help\fR \fIDIR\fR".
std::string OptionTerm(const CLI::Option& option) {
    std::string term;
    for (const std::string& name : option.get_snames())
        term += (term.empty() ? "" : ", ") + Bold("-" + name);
    for (const std::string& name : option.get_lnames())
        term += (term.empty() ? "" : ", ") + Bold("--" + name);
    if (option.get_expected_max() > 0 && !option.get_type_name().empty())
        term += " " + Italic(option.get_type_name());
    return term;
}

std::string Item(const std::string& term, const std::string& text) {
    // .TP takes the next input line as the tag and what follows as the indented text, so the term
    // must be a single line. It comes in as finished troff, whereas the text is still plain and is
    // escaped here.
    return ".TP\n" + term + "\n" + Escaped(Joined(text)) + "\n";
}

// The options of `app`; a command's --help is said once, for the program.
std::string OptionItems(CLI::App& app) {
    const bool command = app.get_parent() != nullptr;
    std::string items;
    for (const CLI::Option* option : app.get_options([&](const CLI::Option* option) {
             return option->nonpositional() && !option->get_group().empty() &&
                    !(command && option == app.get_help_ptr());
         }))
        items += Item(OptionTerm(*option), option->get_description());
    return items;
}

std::string ArgumentItems(CLI::App& command) {
    std::string items;
    // get_name(true, false) asks for the positional name alone, without any option names the
    // argument may also have.
    for (const CLI::Option* argument :
         command.get_options([](const CLI::Option* option) { return option->get_positional(); }))
        items += Item(Italic(argument->get_name(true, false)), argument->get_description());
    return items;
}

std::string CommandSection(CLI::App& command) {
    return ".SS \"" + Escaped(Synopsis(command)) + "\"\n" +
           Escaped(Joined(command.get_description())) + "\n" + ArgumentItems(command) +
           OptionItems(command);
}

// "kasysconfig [OPTIONS] COMMAND [ARGS...]" as the usage line gives it.
std::string SynopsisSection(CLI::App& app) {
    std::string usage = UsageLine(app);
    // Cuts "usage: " off the front and the line end off the back. The rest is split at the space
    // after the name, which stays with the second half to keep the two apart. This relies on
    // UsageLine putting something after the name, as substr would throw if no space were found.
    usage = usage.substr(usage.find(' ') + 1);
    usage.pop_back();
    const std::size_t nameEnd = usage.find(' ');
    return ".SH SYNOPSIS\n" + Bold(usage.substr(0, nameEnd)) + Escaped(usage.substr(nameEnd)) +
           "\n";
}

std::string EntryList(const char* heading, const std::vector<ManualEntry>& entries,
                      bool termInBold) {
    // No entries means no heading either, so the page has no empty section.
    if (entries.empty())
        return {};
    std::string section = std::string(".SH ") + heading + "\n";
    for (const ManualEntry& entry : entries)
        section += Item(termInBold ? Bold(entry.term) : Italic(entry.term), entry.text);
    return section;
}

}  // namespace

std::string ManualPage(CLI::App& app, const ManualText& text) {
    const std::string name = app.get_name();
    std::string upper;
    for (const char c : name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    std::string description = Escaped(Joined(app.get_description())) + "\n";
    std::string exitStatus;
    for (const std::string& paragraph : Paragraphs(app.get_footer())) {
        // The exit status is held back because its section comes after the commands, while the
        // other footer paragraphs extend the description. If several paragraphs match, the last
        // one is kept.
        if (paragraph.starts_with(kExitStatus))
            exitStatus = ".SH \"EXIT STATUS\"\n" +
                         Escaped(Joined(paragraph.substr(kExitStatus.size()))) + "\n";
        else
            description += ".PP\n" + Escaped(Joined(paragraph)) + "\n";
    }

    std::string page = ".TH " + upper + " 1 \"\" \"" + Escaped(name + " " + VersionNumber()) +
                       "\" \"User Commands\"\n";
    page += ".SH NAME\n" + Escaped(name) + " \\- " + Escaped(text.summary) + "\n";
    page += SynopsisSection(app);
    page += ".SH DESCRIPTION\n" + description;
    page += ".SH OPTIONS\n" + OptionItems(app);
    page += ".SH COMMANDS\n";
    for (CLI::App* command : app.get_subcommands({}))
        page += CommandSection(*command);
    page += exitStatus;
    page += EntryList("FILES", text.files, false);
    page += EntryList("EXAMPLES", text.examples, true);
    if (!text.seeAlso.empty()) {
        page += ".SH \"SEE ALSO\"\n";
        for (std::size_t n = 0; n < text.seeAlso.size(); ++n) {
            const std::string& reference = text.seeAlso[n];
            const std::size_t paren = reference.find('(');
            // .BR alternates bold and roman and joins its arguments without spaces: "xmdx(1)"
            // followed by another reference gives ".BR xmdx (1) ,", shown as "xmdx(1),". Each
            // reference must contain a parenthesis, or the second substr throws.
            page += ".BR " + Escaped(reference.substr(0, paren)) + " " + reference.substr(paren) +
                    (n + 1 < text.seeAlso.size() ? " ," : "") + "\n";
        }
    }
    return page;
}

}  // namespace kasys::cli
