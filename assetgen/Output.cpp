/*
 * Creates files by letting a callback fill a temporary neighbour, then renaming that over the
 * target, so a failed write leaves an existing target as it was. The text, byte and sidecar
 * writers all end up in writeAtomically. Failures return false, with the reason in error.
 */
#include "Output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace assetgen {

namespace fs = std::filesystem;

bool writeAtomically(
    const std::string& path,
    const std::function<bool(const std::string& tmp, quorvel::DataError& error)>& write,
    quorvel::DataError& error) {
    std::error_code ec;
    fs::path p(path);
    // A bare file name has no parent folder to create.
    if (p.has_parent_path()) {
        fs::create_directories(p.parent_path(), ec);
        if (ec) {
            error.message =
                p.parent_path().string() + ": cannot create the folder (" + ec.message() + ")";
            return false;
        }
    }
    // Staying in the same folder keeps the rename within one file system.
    std::string tmp = path + ".tmp";
    if (!write(tmp, error)) {
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        // The message is built before the clean-up, because remove overwrites ec.
        error.message = path + ": cannot move the file into place (" + ec.message() + ")";
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool writeBytes(const std::string& path, const std::string& bytes, quorvel::DataError& error) {
    return writeAtomically(
        path,
        [&](const std::string& tmp, quorvel::DataError& err) {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(bytes.size()));
            // Closing flushes the buffer, so the single test below catches failed opens, writes
            // and flushes.
            out.close();
            if (!out) {
                err.message = path + ": cannot write the file";
                return false;
            }
            return true;
        },
        error);
}

bool writeText(const std::string& path, const std::string& text, quorvel::DataError& error) {
    return writeBytes(path, text, error);
}

bool writeSidecar(const std::string& spritePath, float px, float py, quorvel::DataError& error) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "{\"pixelsPerUnit\":100,\"pivot\":[%.5f,%.5f]}\n", double(px),
                  double(py));
    return writeText(spritePath + ".sprite.json", buf, error);
}

}  // namespace assetgen
