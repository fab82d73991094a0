#pragma once
// One-line logging. Errors always go to stderr; info lines only with --verbose.

#include <functional>
#include <string>

namespace quorvel::log {

void setVerbose(bool on);
bool verbose();
void info(const std::string& line);  // shown only when verbose
void warn(const std::string& line);
void error(const std::string& line);
// Tests capture lines instead of printing them.
void setSink(std::function<void(const std::string& level, const std::string& line)> sink);

}  // namespace quorvel::log
