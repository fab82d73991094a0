#include "app/CommandLine.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <limits>

namespace quorvel {

namespace {

std::string needsNumber(const std::string& option, long long min, long long max) {
    return option + " needs a whole number from " + std::to_string(min) + " to " +
           std::to_string(max);
}

std::string sceneOption(CommandLine& c, const std::string& v) {
    if (v.empty()) return "--scene needs a scene name or a scene file";
    c.scene = v;
    return "";
}

std::string framesOption(CommandLine& c, const std::string& v) {
    long long n = 0;
    constexpr long long kMax = std::numeric_limits<long>::max();
    if (!parseInteger(v, 1, kMax, n)) return needsNumber("--frames", 1, kMax);
    c.frames = long(n);
    return "";
}

std::string seedOption(CommandLine& c, const std::string& v) {
    long long n = 0;
    constexpr long long kMax = std::numeric_limits<unsigned>::max();
    if (!parseInteger(v, 0, kMax, n)) return needsNumber("--seed", 0, kMax);
    c.seed = unsigned(n);
    return "";
}

std::string visitsOption(CommandLine& c, const std::string& v) {
    long long n = 0;
    constexpr long long kMax = 1000000;
    if (!parseInteger(v, 1, kMax, n)) return needsNumber("--visits", 1, kMax);
    c.visits = int(n);
    return "";
}

std::string sizeOption(CommandLine& c, const std::string& v) {
    constexpr long long kMin = 64, kMax = 8192;
    size_t x = v.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseInteger(std::string_view(v).substr(0, x), kMin, kMax, w) ||
        !parseInteger(std::string_view(v).substr(x + 1), kMin, kMax, h))
        return "--size needs WIDTHxHEIGHT, each from 64 to 8192, for example 640x960";
    c.width = int(w);
    c.height = int(h);
    c.sizeGiven = true;
    return "";
}

std::string dataDirOption(CommandLine& c, const std::string& v) {
    if (v.empty()) return "--data-dir needs a folder";
    c.dataDir = v;
    return "";
}

std::string screenshotOption(CommandLine& c, const std::string& v) {
    namespace fs = std::filesystem;
    if (v.empty()) return "--screenshot needs a file path for the PNG";
    fs::path p(v);
    std::error_code ec;
    if (fs::is_directory(p, ec) || p.filename().empty())
        return "--screenshot " + v + ": is a folder, not a file";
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
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

const std::vector<CommandLine::Option>& CommandLine::options() {
    static const std::vector<Option> all = {
        {"--headless", nullptr, "run without a window or a sound device",
         [](CommandLine& c, const std::string&) {
             c.headless = true;
             return std::string();
         }},
        {"--size", "WxH",
         "the game's screen size in pixels (default: 640x960 headless, the window's size)",
         sizeOption},
        {"--scene", "NAME|FILE", "start at this scene instead of the splash", sceneOption},
        {"--frames", "N", "stop after N frames", framesOption},
        {"--autoplay", nullptr, "a built-in player plays the whole game, over and over",
         [](CommandLine& c, const std::string&) {
             c.autoplay = true;
             return std::string();
         }},
        {"--visits", "N", "with --autoplay: end after N visits to the salon", visitsOption},
        {"--monkey", nullptr,
         "random touches check that the game never locks; status 1 and a screenshot when it does",
         [](CommandLine& c, const std::string&) {
             c.monkey = true;
             return std::string();
         }},
        {"--seed", "N", "seed of the random numbers (default 1)", seedOption},
        {"--screenshot", "PATH", "write the last frame as a PNG file", screenshotOption},
        {"--data-dir", "DIR", "keep settings, temporary files and photos in DIR", dataDirOption},
        {"--verbose", nullptr, "log scene loads, sounds and state changes",
         [](CommandLine& c, const std::string&) {
             c.verbose = true;
             return std::string();
         }},
    };
    return all;
}

CommandLine::Parsed CommandLine::parse(int argc, const char* const* argv, CommandLine& out) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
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
            value = argv[++i];
        }
        if (std::string problem = found->apply(out, value); !problem.empty())
            return {Outcome::Error, problem};
    }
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
    size_t width = std::string("-h, --help").size();
    for (const Option& o : options())
        width = std::max(width, left(o.name, o.valueName).size());
    auto row = [&](const std::string& l, const char* help) {
        text += "  " + l + std::string(width - l.size() + 2, ' ') + help + "\n";
    };
    for (const Option& o : options())
        row(left(o.name, o.valueName), o.help);
    row("-h, --help", "show this help and exit");
    return text;
}

}  // namespace quorvel
