#pragma once
// Runs a command through the shell and keeps its exit code and what it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace apptest {

struct ShellOutcome {
    int code = -1;
    std::string output;  // stdout, and stderr when the command asks for it
};

inline ShellOutcome RunShell(const std::string& command) {
    ShellOutcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer;
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        outcome.output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) outcome.code = WEXITSTATUS(status);
    return outcome;
}

}  // namespace apptest
