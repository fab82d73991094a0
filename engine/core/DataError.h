#pragma once
// The one way a result that can fail says why: the caller passes a DataError, the callee
// returns false (or an empty pointer) and fills it.

#include <string>
#include <utility>

namespace quorvel {

// "resources/animations/Foo.json: /clips/run/length: expected a number"
struct DataError {
    // What went wrong, for callers that treat an absent file differently from a broken one.
    enum class Kind {
        InvalidValue,  // the document reads, but a value in it is wrong
        MissingFile,   // no such file
        Unreadable,    // the file is there but cannot be read (not a file, too large, ...)
        Malformed,     // the text is not JSON the loaders accept
    };
    std::string file;  // "" when the failure is not about one file (a device, a window)
    std::string path;  // JSON pointer, "" for the whole document
    std::string message;
    Kind kind = Kind::InvalidValue;

    DataError() = default;
    DataError(std::string file, std::string path, std::string message,
              Kind kind = Kind::InvalidValue)
        : file(std::move(file)), path(std::move(path)), message(std::move(message)), kind(kind) {}
    // The one-line text: "file: path: message", leaving out what is empty.
    std::string str() const {
        std::string s = file;
        if (!path.empty()) s += (s.empty() ? "" : ": ") + path;
        return s.empty() ? message : s + ": " + message;
    }
};

}  // namespace quorvel
