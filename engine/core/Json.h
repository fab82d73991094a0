#pragma once
// Reading data files: JSON with comments, and errors that name the file and the JSON path.

#include "engine/core/DataError.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

using Json = nlohmann::json;

// The error a validator reports: the first it meets, since later ones are mostly its fallout.
// Every reader of data keeps one, so all of them report the same way.
class FirstError {
public:
    bool failed() const { return failed_; }
    const DataError& error() const { return error_; }
    // Keeps this error unless an earlier one is kept. Always returns false.
    bool fail(const std::string& file, const std::string& path, const std::string& message) {
        adopt({file, path.empty() ? "/" : path, message});
        return false;
    }
    void adopt(const DataError& e) {
        if (failed_) return;
        failed_ = true;
        error_ = e;
    }

private:
    bool failed_ = false;
    DataError error_;
};

// The first key of object `j` that is not one of `known` (nullptr when all are): the key the
// validators report, so every one of them names the same field for the same document.
const std::string* firstUnknownKey(const Json& j, std::initializer_list<const char*> known);
// The names joined by ", ", as the validators list what they expected.
std::string joinNames(std::initializer_list<const char*> names);

// True for an integer value that fits an int.
bool fitsInt(const Json& j);

// Parses text (comments allowed). Never throws: numbers beyond a double, nesting deeper than
// the loaders walk and every other fault become `err`. On failure returns nullopt and fills err.
std::optional<Json> parseJson(const std::string& text, const std::string& file, DataError& err);
// Reads (bounded, see DataFile.h) and parses a file. A missing or unreadable file is an error too.
std::optional<Json> loadJsonFile(const std::string& filePath, const std::string& displayName,
                                 DataError& err);

// Validating reader: walks a document keeping the JSON pointer of the current value, records
// the first error and makes every later read a no-op, so loaders can read straight through and
// check `ok()` once.
class JsonReader {
public:
    JsonReader(std::string file) : file_(std::move(file)) {}

    bool ok() const { return !first_.failed(); }
    const DataError& error() const { return first_.error(); }
    const std::string& file() const { return file_; }

    // Records an error at `path` (first error wins). Always returns false.
    bool fail(const std::string& path, const std::string& message);

    static std::string child(const std::string& path, const std::string& key);
    static std::string child(const std::string& path, size_t index);

    bool expectObject(const Json& j, const std::string& path);
    bool expectArray(const Json& j, const std::string& path);
    // Fails on keys of `j` that are not in `allowed`.
    bool onlyKeys(const Json& j, const std::string& path,
                  std::initializer_list<const char*> allowed);

    // Required members. Return a default when missing/wrong and record an error.
    double number(const Json& obj, const std::string& path, const char* key);
    int integer(const Json& obj, const std::string& path, const char* key);
    std::string string(const Json& obj, const std::string& path, const char* key);
    bool boolean(const Json& obj, const std::string& path, const char* key);

    // Optional members: the default when absent, an error when present with the wrong type.
    double number(const Json& obj, const std::string& path, const char* key, double def);
    int integer(const Json& obj, const std::string& path, const char* key, int def);
    std::string string(const Json& obj, const std::string& path, const char* key,
                       const std::string& def);
    bool boolean(const Json& obj, const std::string& path, const char* key, bool def);

    // Reads an array of `n` numbers (e.g. a colour or a vector); missing → def.
    std::vector<double> numbers(const Json& obj, const std::string& path, const char* key,
                                size_t minCount, size_t maxCount, std::vector<double> def);

    // Value-level checks for code that walks values itself.
    bool isNumber(const Json& j, const std::string& path);
    bool isString(const Json& j, const std::string& path);

private:
    std::string file_;
    FirstError first_;
};

}  // namespace quorvel
