/*
 * Declares a reader with a DataError out-parameter and a function taking text.
 */
#pragma once
#include <string>
struct DataError;
bool readKit(const std::string& path, std::string& out, DataError& err);
void showError(const std::string& error);
