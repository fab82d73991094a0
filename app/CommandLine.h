#pragma once
// The program's options. Every option is one row of a table (name, value, one help line, what
// it sets), so `--help` lists them all and a new option is one more row. Numbers are read
// strictly: digits only, whole value, inside the option's range.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct CommandLine {
    bool headless = false;
    std::string scene = "SplashScene";
    long frames = 0;  // 0: run until the program ends itself
    std::string dataDir;
    unsigned seed = 1;
    bool seedGiven = false;  // without --seed every start draws its own from the system
    bool verbose = false;
    bool autoplay = false;
    int visits = 0;  // with autoplay: stop after this many visits to the salon (0: never)
    bool monkey = false;
    int width = 640, height = 960;
    bool sizeGiven = false;  // without --size the window's own pixel size decides
    std::string screenshot;  // write the last frame here

    struct Option {
        const char* name;       // "--frames"
        const char* valueName;  // "N"; null for a switch
        const char* help;       // one line
        // Applies the value ("" for a switch); returns what is wrong with it, "" when fine.
        std::function<std::string(CommandLine&, const std::string&)> apply;
    };
    static const std::vector<Option>& options();

    enum class Outcome { Run, Help, Error };
    struct Parsed {
        Outcome outcome = Outcome::Run;
        std::string message;  // Error: one line, without the program name
    };
    // Reads argv[1..argc-1] into `out`.
    static Parsed parse(int argc, const char* const* argv, CommandLine& out);
    // The usage and one line per option, for --help.
    static std::string helpText();
};

// Whole decimal text, no sign (unless `min` is negative), no spaces, within [min, max].
bool parseInteger(std::string_view text, long long min, long long max, long long& out);

}  // namespace quorvel
