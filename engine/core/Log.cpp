/*
 * Sends each line to the sink if one is set, otherwise to stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace quorvel::log {

namespace {
bool gVerbose = false;
std::function<void(const std::string&, const std::string&)> gSink;

void emit(const char* level, const std::string& line, bool show) {
    // A sink gets info lines even when verbose is off, because `show` only governs printing.
    if (gSink) {
        gSink(level, line);
        return;
    }
    if (show) std::fprintf(stderr, "%s\n", line.c_str());
}
}  // namespace

void setVerbose(bool on) {
    gVerbose = on;
}
bool verbose() {
    return gVerbose;
}
void info(const std::string& line) {
    emit("info", line, gVerbose);
}
void warn(const std::string& line) {
    emit("warn", "warning: " + line, true);
}
void error(const std::string& line) {
    emit("error", "error: " + line, true);
}
void setSink(std::function<void(const std::string&, const std::string&)> sink) {
    // An empty function brings printing to stderr back.
    gSink = std::move(sink);
}

}  // namespace quorvel::log
