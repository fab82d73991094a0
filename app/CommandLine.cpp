/*
 * Turns the program's arguments into the fields of a CommandLine. Each row of the option table
 * carries its own check and store, as a function that returns the problem or an empty text. parse
 * goes through the arguments from left to right, finds the row, takes the value if the row wants
 * one and applies it; after the last argument it refuses options that do not go together. The
 * first problem ends the reading, and what earlier options set stays in the output. helpText is
 * built from the same table.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <limits>

namespace quorvel {

namespace {

using Option = CommandLine::Option;

// An option that turns a field on.
Option flag(const char* name, bool CommandLine::*field, const char* help) {
    return {name, nullptr, help, [field](CommandLine& c, const std::string&) {
                c.*field = true;
                return std::string();
            }};
}

// An option that takes a whole number from `min` to `max` into a field.
template <class T>
Option number(const char* name, T CommandLine::*field, long long min, long long max,
              const char* help) {
    // The capture copies the name pointer and not its text, so the name has to be a literal or
    // live as long as the table.
    return {name, "N", help, [=](CommandLine& c, const std::string& v) {
                long long n = 0;
                if (!parseInteger(v, min, max, n))
                    return std::string(name) + " needs a whole number " +
                           (max >= std::numeric_limits<long>::max()
                                ? "of at least " + std::to_string(min)
                                : "from " + std::to_string(min) + " to " + std::to_string(max));
                // The cast keeps the number whole as long as the row's max fits T; a refused value
                // leaves the field as it was.
                c.*field = T(n);
                return std::string();
            }};
}

// An option that takes any text but the empty one into a field.
Option text(const char* name, const char* valueName, std::string CommandLine::*field,
            const char* whatItNeeds, const char* help) {
    return {name, valueName, help, [=](CommandLine& c, const std::string& v) {
                if (v.empty()) return std::string(name) + " needs " + whatItNeeds;
                c.*field = v;
                return std::string();
            }};
}

std::string sizeOption(CommandLine& c, const std::string& v) {
    constexpr long long kMin = 64, kMax = 8192;
    // 640x960 splits at index 3 into 640 and 960. In 640x960x2 the height would be 960x2, which
    // parseInteger refuses because it is not a number to its end.
    size_t x = v.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseInteger(std::string_view(v).substr(0, x), kMin, kMax, w) ||
        !parseInteger(std::string_view(v).substr(x + 1), kMin, kMax, h))
        return "--size needs WIDTHxHEIGHT, each from 64 to 8192, for example 640x960";
    // Stored only after both halves passed, so a bad height does not leave a new width behind.
    c.width = int(w);
    c.height = int(h);
    c.sizeGiven = true;
    return "";
}

std::string screenshotOption(CommandLine& c, const std::string& v) {
    namespace fs = std::filesystem;
    if (v.empty()) return "--screenshot needs a file path for the PNG";
    fs::path p(v);
    std::error_code ec;
    // With ec a file system error reads as false here and does not throw. A path such as shots/
    // has no file name and is refused even when that folder does not exist.
    if (fs::is_directory(p, ec) || p.filename().empty())
        return "--screenshot " + v + ": is a folder, not a file";
    // The picture replaces what is there: only ever a file (never a pipe, a device...).
    if (fs::exists(p, ec) && !fs::is_regular_file(p, ec))
        return "--screenshot " + v + ": is not a regular file";
    if (!p.parent_path().empty() && !fs::is_directory(p.parent_path(), ec))
        return "--screenshot " + v + ": no such folder";
    c.screenshot = v;
    return "";
}

}  // namespace

bool parseInteger(std::string_view text, long long min, long long max, long long& out) {
    // from_chars takes a leading '-' but no '+', no spaces and no base prefix.
    if (text.empty() || (text[0] == '-' && min >= 0)) return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    // Reading must reach the end of the text, so 12a fails at the a, and a number too large for
    // long long comes back as an error code. out is written only on success.
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

const std::vector<CommandLine::Option>& CommandLine::options() {
    // Built on the first call and kept, so the Option pointer that parse holds stays valid.
    static const std::vector<Option> all = {
        flag("--headless", &CommandLine::headless, "run without a window or a sound device"),
        {"--size", "WxH",
         "the game's screen size in pixels (default: 640x960 headless, the window's size)",
         sizeOption},
        text("--scene", "NAME|FILE", &CommandLine::scene, "a scene name or a scene file",
             "start at this scene instead of the splash"),
        number("--frames", &CommandLine::frames, 1, std::numeric_limits<long>::max(),
               "stop after N frames"),
        flag("--autoplay", &CommandLine::autoplay,
             "a built-in player plays the whole game, over and over"),
        number("--visits", &CommandLine::visits, 1, 1000000,
               "with --autoplay: end after N visits to the salon"),
        flag("--monkey", &CommandLine::monkey,
             "random touches check that the game never locks; status 1 and a screenshot when it "
             "does"),
        {"--seed", "N",
         "seed of the random numbers, to play a run again (default: a new one every start)",
         [](CommandLine& c, const std::string& v) {
             // Borrows the number row for its check and store so that seedGiven can be set with
             // it; --seed 0 counts as given too.
             std::string problem =
                 number("--seed", &CommandLine::seed, 0, std::numeric_limits<unsigned>::max(), "")
                     .apply(c, v);
             c.seedGiven = problem.empty();
             return problem;
         }},
        {"--screenshot", "PATH", "write the last frame as a PNG file", screenshotOption},
        text("--data-dir", "DIR", &CommandLine::dataDir, "a folder",
             "keep settings, temporary files and photos in DIR"),
        flag("--verbose", &CommandLine::verbose, "log scene loads, sounds and state changes"),
    };
    return all;
}

CommandLine::Parsed CommandLine::parse(int argc, const char* const* argv, CommandLine& out) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Ends the reading at once: an error before --help still wins, and arguments after it are
        // not looked at.
        if (arg == "--help" || arg == "-h") return {Outcome::Help, ""};
        const Option* found = nullptr;
        for (const Option& o : options())
            if (arg == o.name) found = &o;
        if (!found) return {Outcome::Error, "unknown option " + arg + " (see --help)"};
        std::string value;
        if (found->valueName) {
            if (i + 1 >= argc)
                return {Outcome::Error,
                        std::string(found->name) + " needs a value: " + found->valueName};
            // The value is used up here, so the loop does not read it as an option. A value such
            // as -5 gets through to the option's own check.
            value = argv[++i];
            // "--scene --headless": the value left out, the next option taken for it.
            if (value.rfind("--", 0) == 0 || value == "-h")
                return {Outcome::Error, std::string(found->name) + " needs a value: " +
                                            found->valueName + " (" + value + " is an option)"};
        }
        if (std::string problem = found->apply(out, value); !problem.empty())
            return {Outcome::Error, problem};
    }
    // Options that only mean something together, or that cannot run together.
    if (out.visits > 0 && !out.autoplay)
        return {Outcome::Error, "--visits counts the built-in player's visits: add --autoplay"};
    if (out.monkey && out.autoplay)
        return {Outcome::Error, "--monkey and --autoplay are two players: choose one"};
    return {};
}

std::string CommandLine::helpText() {
    std::string text =
        "usage: quorvel [OPTION]...\n"
        "A hair-salon game for children. Without options it opens a window at the splash.\n"
        "\n"
        "Options:\n";
    auto left = [](const char* name, const char* value) {
        return std::string(name) + (value ? std::string(" ") + value : std::string());
    };
    // Starts with the help row, which is not in the table. The widest entry is 17 characters, so
    // --frames N with its 10 gets 9 spaces before its help text.
    size_t width = std::string("-h, --help").size();
    for (const Option& o : options())
        width = std::max(width, left(o.name, o.valueName).size());
    auto row = [&](const std::string& l, const char* help) {
        text += "  " + l + std::string(width - l.size() + 2, ' ') + help + "\n";
    };
    for (const Option& o : options())
        row(left(o.name, o.valueName), o.help);
    row("-h, --help", "show this help and exit");
    text +=
        "\n"
        "Keys in the window:\n"
        "  F11     full screen, and back\n"
        "  Escape  back: closes a popup, or asks whether to leave\n";
    return text;
}

}  // namespace quorvel
