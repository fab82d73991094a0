#pragma once
// Runs the built program headless, for tests of its command line.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace quorvel::testing {

struct ProgramRun {
    int status = -1;
    std::string err;  // everything it wrote on stderr (or stdout, when asked for)
};

// `args` is trusted test text; the program's stdout is dropped unless `keepStdout`, which
// collects stdout instead of stderr.
inline ProgramRun runQuorvel(const std::string& args, bool keepStdout = false) {
    // Appended piece by piece: GCC 12 warns falsely on a chain of string additions here.
    std::string cmd = QUORVEL_BINARY;
    cmd += " --headless ";
    cmd += args;
    cmd += keepStdout ? " 2>/dev/null" : " 2>&1 >/dev/null";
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
