// Draws the game's icon at the sizes the desktop's icon theme asks for:
//   quorvel_icons ICON.svg NAME OUTDIR SIZE…   → OUTDIR/SIZExSIZE/apps/NAME.png

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Returns 2 for bad arguments and 1 when loading or saving fails. Sizes are handled in order, so
// icons written before a failure stay on disk.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: quorvel_icons ICON.svg NAME OUTDIR SIZE...\n");
        return 2;
    }
    for (int i = 4; i < argc; ++i) {
        // Text that is not a number reads as 0, which the range check below turns away.
        int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "quorvel_icons: %s: not an icon size\n", argv[i]);
            return 2;
        }
        // The SVG is opened again for each size, so every icon is drawn at its own size instead of
        // scaled. The sized loader leaves the stream open, hence the close here.
        SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
        SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!icon) {
            std::fprintf(stderr, "quorvel_icons: %s: %s\n", argv[1], IMG_GetError());
            return 1;
        }
        std::string sz = std::to_string(size);
        std::filesystem::path dir = std::filesystem::path(argv[3]) / (sz + "x" + sz) / "apps";
        std::filesystem::create_directories(dir);
        std::string out = (dir / (std::string(argv[2]) + ".png")).string();
        if (IMG_SavePNG(icon, out.c_str()) != 0) {
            std::fprintf(stderr, "quorvel_icons: %s: %s\n", out.c_str(), IMG_GetError());
            SDL_FreeSurface(icon);
            return 1;
        }
        SDL_FreeSurface(icon);
    }
    return 0;
}
