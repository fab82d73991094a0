/*
 * Declares two bool functions, each with a std::string out-parameter beside the path.
 */
#pragma once
#include <string>
bool readThing(const std::string& path, std::string& error);
bool writeThing(const std::string& path, std::string* why = nullptr);
