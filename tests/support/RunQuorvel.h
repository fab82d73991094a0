#pragma once
// Runs the built program headless, for tests of its command line.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace quorvel::testing {

struct ProgramRun {
    int status = -1;
    std::string err;  // everything it wrote on stderr
};

// `args` is trusted test text; the program's stdout is dropped.
inline ProgramRun runQuorvel(const std::string& args) {
    // Appended piece by piece: GCC 12 warns falsely on a chain of string additions here.
    std::string cmd = QUORVEL_BINARY;
    cmd += " --headless ";
    cmd += args;
    cmd += " 2>&1 >/dev/null";
    ProgramRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), p))
        r.err += buf.data();
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}

}  // namespace quorvel::testing
