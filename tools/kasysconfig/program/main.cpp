/*
 * Hands the arguments after the program's name to RunProgram and returns its exit status.
 */
#include <string>
#include <vector>

#include "tools/kasysconfig/program/Program.h"

int main(int argc, char** argv) {
    return kasys::tool::RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}
