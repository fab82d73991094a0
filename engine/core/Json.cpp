/*
 * Turns JSON text into a document or one DataError, then gives loaders checked, typed reads of
 * that document. loadJsonFile passes the bytes it read to parseJson, which converts parser
 * exceptions into messages, with a line and column where a position is known. The JsonReader
 * methods take a value together with its path, which the caller extends through child(). They
 * share first_: once it holds an error, checks return false and reads return a fallback without
 * looking at the value.
 */
#include "engine/core/Json.h"

#include "engine/core/DataFile.h"

#include <cfloat>
#include <cmath>
#include <filesystem>

namespace quorvel {

namespace {
// Deeper documents than this are refused: the loaders walk them recursively.
constexpr int kMaxDepth = 128;

std::string lineColumn(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}
}  // namespace

std::optional<Json> parseJson(const std::string& text, const std::string& file, DataError& err) {
    // Filled in before parsing so that the failure paths need only set the message. It stays
    // Malformed after a success too, so callers must go by the returned optional.
    err = {file, "", "", DataError::Kind::Malformed};
    bool tooDeep = false;
    // Returning false makes the parser discard values, not stop, so the flag has to be tested once
    // parsing is over. A syntax error further on still throws and is reported instead of the
    // depth.
    Json::parser_callback_t depthCheck = [&tooDeep](int depth, Json::parse_event_t, Json&) -> bool {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    try {
        // The two flags turn exceptions on, which the handlers below depend on, and let comments
        // be skipped.
        Json j = Json::parse(text, depthCheck, true, true);
        if (tooDeep) {
            err.message = "nested deeper than ";
            err.message += std::to_string(kMaxDepth);
            err.message += " levels";
            return std::nullopt;
        }
        return j;
    } catch (const Json::parse_error& e) {
        // nlohmann reports a byte offset; turn it into line:column for people.
        err.message = "invalid JSON at " + lineColumn(text, e.byte);
    } catch (const Json::out_of_range& e) {
        // A number beyond a double ("1e400"): nlohmann names it between quotes.
        std::string what = e.what();
        // A single quote mark gives a == b and no quote gives npos; both leave the number empty
        // and the message without a position.
        size_t a = what.find('\''), b = what.rfind('\'');
        std::string number = a != std::string::npos && b > a ? what.substr(a + 1, b - a - 1) : "";
        size_t at = number.empty() ? std::string::npos : text.find(number);
        err.message = "number " + (number.empty() ? std::string() : number + " ") +
                      "is out of range" +
                      (at == std::string::npos ? "" : " at " + lineColumn(text, at + 1));
    } catch (const Json::exception& e) {
        err.message = std::string("invalid JSON (") + e.what() + ")";
    } catch (const std::exception& e) {
        // Must stay last: the handlers above catch types derived from this one. It takes failures
        // from outside the JSON library, such as running out of memory.
        err.message = std::string("cannot parse the file (") + e.what() + ")";
    }
    return std::nullopt;
}

std::optional<Json> loadJsonFile(const std::string& filePath, const std::string& displayName,
                                 DataError& err) {
    std::string text;
    DataError why;
    if (!readDataFile(filePath, FileKind::Data, text, why)) {
        std::error_code ec;
        // The reason comes from the failed read, but the name shown is displayName. The existence
        // check only chooses the kind of error, and takes an error code so that it cannot throw.
        err = {displayName, "", why.message,
               std::filesystem::exists(filePath, ec) ? DataError::Kind::Unreadable
                                                     : DataError::Kind::MissingFile};
        return std::nullopt;
    }
    return parseJson(text, displayName, err);
}

bool JsonReader::fail(const std::string& path, const std::string& message) {
    return first_.fail(file_, path, message);
}

// Escapes a key as one JSON pointer step: "a/b~c" becomes "a~1b~0c". Working character by
// character keeps the "~" written for a slash from being escaped again.
std::string JsonReader::child(const std::string& path, const std::string& key) {
    std::string k;
    for (char c : key) {
        if (c == '~')
            k += "~0";
        else if (c == '/')
            k += "~1";
        else
            k += c;
    }
    return path + "/" + k;
}

std::string JsonReader::child(const std::string& path, size_t index) {
    return path + "/" + std::to_string(index);
}

bool JsonReader::expectObject(const Json& j, const std::string& path) {
    if (first_.failed()) return false;
    if (!j.is_object()) return fail(path, "expected an object");
    return true;
}

bool JsonReader::expectArray(const Json& j, const std::string& path) {
    if (first_.failed()) return false;
    if (!j.is_array()) return fail(path, "expected an array");
    return true;
}

bool JsonReader::onlyKeys(const Json& j, const std::string& path,
                          std::initializer_list<const char*> allowed) {
    // A value that is not an object gives false with no error recorded, so expectObject has to
    // come first if that should be reported.
    if (first_.failed() || !j.is_object()) return false;
    if (const std::string* key = firstUnknownKey(j, allowed))
        return fail(child(path, *key),
                    "unknown field (expected one of: " + joinNames(allowed) + ")");
    return true;
}

// Json keeps object keys sorted, so "first" is by key order, not file order: with "z" then "b"
// both unknown, "b" is returned. The pointer refers to the key inside j and lasts only as long as
// that entry.
const std::string* firstUnknownKey(const Json& j, std::initializer_list<const char*> known) {
    if (!j.is_object()) return nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        for (const char* k : known)
            found = found || it.key() == k;
        if (!found) return &it.key();
    }
    return nullptr;
}

std::string joinNames(std::initializer_list<const char*> names) {
    std::string list;
    for (const char* n : names)
        list += (list.empty() ? "" : ", ") + std::string(n);
    return list;
}

bool fitsInt(const Json& j) {
    // Unsigned values go first because is_number_integer() accepts them too, and reading
    // 18446744073709551615 as int64_t would give -1, which fits. A value written 5.0 is a float
    // and is refused.
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= uint64_t(INT32_MAX);
    if (j.is_number_integer())
        return j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
    return false;
}

namespace {
// Null means either no such key or obj not being an object, so required reads call both "missing".
// The pointer is into obj.
const Json* member(const Json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}
}  // namespace

double JsonReader::number(const Json& obj, const std::string& path, const char* key) {
    if (first_.failed()) return 0;
    const Json* m = member(obj, key);
    if (!m) return fail(child(path, key), "missing; expected a number"), 0;
    if (!m->is_number()) return fail(child(path, key), "expected a number"), 0;
    // Loaders keep numbers in floats: larger ones are faults, not values.
    double d = m->get<double>();
    // Written as a negated <= so that NaN would fail as well. 1e39 is a valid double but is
    // refused here.
    if (!(std::fabs(d) <= FLT_MAX)) return fail(child(path, key), "number out of range"), 0;
    return d;
}

int JsonReader::integer(const Json& obj, const std::string& path, const char* key) {
    if (first_.failed()) return 0;
    const Json* m = member(obj, key);
    if (!m) return fail(child(path, key), "missing; expected an integer"), 0;
    if (!m->is_number_integer() || !fitsInt(*m))
        return fail(child(path, key), "expected an integer from -2147483648 to 2147483647"), 0;
    return m->get<int>();
}

std::string JsonReader::string(const Json& obj, const std::string& path, const char* key) {
    if (first_.failed()) return {};
    const Json* m = member(obj, key);
    if (!m) return fail(child(path, key), "missing; expected a string"), std::string();
    if (!m->is_string()) return fail(child(path, key), "expected a string"), std::string();
    return m->get<std::string>();
}

// False may be the stored value or a failure; ok() tells them apart.
bool JsonReader::boolean(const Json& obj, const std::string& path, const char* key) {
    if (first_.failed()) return false;
    const Json* m = member(obj, key);
    if (!m) return fail(child(path, key), "missing; expected true or false");
    if (!m->is_boolean()) return fail(child(path, key), "expected true or false");
    return m->get<bool>();
}

// Only an absent key yields def. A present null or wrong type goes to the required overload, which
// records the error and returns 0, not def.
double JsonReader::number(const Json& obj, const std::string& path, const char* key, double def) {
    if (first_.failed() || !member(obj, key)) return def;
    return number(obj, path, key);
}

int JsonReader::integer(const Json& obj, const std::string& path, const char* key, int def) {
    if (first_.failed() || !member(obj, key)) return def;
    return integer(obj, path, key);
}

std::string JsonReader::string(const Json& obj, const std::string& path, const char* key,
                               const std::string& def) {
    if (first_.failed() || !member(obj, key)) return def;
    return string(obj, path, key);
}

bool JsonReader::boolean(const Json& obj, const std::string& path, const char* key, bool def) {
    if (first_.failed() || !member(obj, key)) return def;
    return boolean(obj, path, key);
}

// Both counts are inclusive. Any failure returns def whole, never the elements read so far.
std::vector<double> JsonReader::numbers(const Json& obj, const std::string& path, const char* key,
                                        size_t minCount, size_t maxCount, std::vector<double> def) {
    if (first_.failed()) return def;
    const Json* m = member(obj, key);
    if (!m) return def;
    std::string p = child(path, key);
    // Counts 3 and 4 give "expected an array of 3 to 4 numbers"; 3 and 3 give "expected an array
    // of 3 numbers".
    std::string expect = "expected an array of " + std::to_string(minCount) +
                         (maxCount != minCount ? " to " + std::to_string(maxCount) : "") +
                         " numbers";
    if (!m->is_array() || m->size() < minCount || m->size() > maxCount) return fail(p, expect), def;
    std::vector<double> out;
    for (size_t i = 0; i < m->size(); ++i) {
        // The type test must precede get<double>(), which throws on a string. The error path
        // includes the index, as in "/size/2".
        if (!(*m)[i].is_number() || !(std::fabs((*m)[i].get<double>()) <= FLT_MAX))
            return fail(child(p, i), "expected a number"), def;
        out.push_back((*m)[i].get<double>());
    }
    return out;
}

// Checks the type only, without the float range that number() enforces. After an earlier error it
// returns false even for a number.
bool JsonReader::isNumber(const Json& j, const std::string& path) {
    if (first_.failed()) return false;
    if (!j.is_number()) return fail(path, "expected a number");
    return true;
}

bool JsonReader::isString(const Json& j, const std::string& path) {
    if (first_.failed()) return false;
    if (!j.is_string()) return fail(path, "expected a string");
    return true;
}

}  // namespace quorvel
