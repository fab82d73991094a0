#pragma once
// Writing generated files: folders, atomic replace, sprite sidecars.

#include "engine/core/DataError.h"

#include <functional>
#include <string>

namespace assetgen {

// Runs `write` on a temporary file next to `path`, then renames it into place.
bool writeAtomically(
    const std::string& path,
    const std::function<bool(const std::string& tmp, quorvel::DataError& error)>& write,
    quorvel::DataError& error);
bool writeText(const std::string& path, const std::string& text, quorvel::DataError& error);
bool writeBytes(const std::string& path, const std::string& bytes, quorvel::DataError& error);
// `{"pixelsPerUnit":100,"pivot":[px,py]}` beside a sprite (path without extension).
bool writeSidecar(const std::string& spritePath, float px, float py, quorvel::DataError& error);

}  // namespace assetgen
