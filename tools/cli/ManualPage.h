#pragma once

// The manual page of a program, made from its command line: the usage line,
// the description and the footer of its help (the paragraph that starts with
// "Exit status:" becomes the section EXIT STATUS), its options, and each
// command with its synopsis, description, arguments and options, as the help
// shows them. What the help does not say (a one-line summary, the files, the
// examples) the program adds here.

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace kasys::cli {

struct ManualEntry {
    std::string term;  // a path, or a command line
    std::string text;  // what it is, or does
};

struct ManualText {
    std::string summary;  // after the name in the NAME section
    std::vector<ManualEntry> files;
    std::vector<ManualEntry> examples;
    std::vector<std::string> seeAlso;  // "xmdx(1)"
};

// The page in man(7) form, section 1.
std::string ManualPage(CLI::App& app, const ManualText& text);

}  // namespace kasys::cli
