#pragma once
// Text through SDL2_ttf: fonts by file, rendered into coverage grids for our own compositing.

#include "Grid.h"
#include "engine/core/DataError.h"

#include <memory>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

class Font {
public:
    // Opens a font file (collection index for .ttc); the error names the file when missing.
    static std::unique_ptr<Font> open(const std::string& path, int size, quorvel::DataError& error,
                                      long index = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    void setSize(int size);
    int width(const std::string& utf8) const;  // at the current size, no outline
    // Coverage of the text with its top-left at (x, y); `outline` thickens it by that many px.
    Grid render(const std::string& utf8, int x, int y, int outline = 0) const;

private:
    struct Key {};

public:
    Font(Key, TTF_Font* f) : font_(f) {}  // use open()

private:
    TTF_Font* font_;
};

// Keeps the TTF library open for the lifetime of the object.
class TextLibrary {
public:
    TextLibrary();
    ~TextLibrary();
    TextLibrary(const TextLibrary&) = delete;
    TextLibrary& operator=(const TextLibrary&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

}  // namespace assetgen
