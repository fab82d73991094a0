/*
 * Rasterises the SVG icon into a new surface and lends it to SDL for the window. The text is read
 * and checked before SDL_image parses it, and a failure at any step gives null, which leaves the
 * window as it was.
 */
#include "engine/resources/AppIcon.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SvgCheck.h"

#include <SDL_image.h>

namespace quorvel {

SDL_Surface* drawAppIcon(const Resources& resources, int size) {
    std::string file = resources.findFile("Icon/quorvel.svg");
    // A missing icon is silent; the failures below log a warning.
    if (file.empty()) return nullptr;
    std::string text;
    DataError why;
    if (!resources.readText("Icon/quorvel.svg", text, why, FileKind::Picture)) {
        log::warn(file + ": cannot draw the icon: " + why.message);
        return nullptr;
    }
    // Some faults make the rasteriser read out of bounds, so it must not see them.
    if (SvgFault fault = findSvgFault(text)) {
        log::warn(file + ":" + std::to_string(fault.line) +
                  ": cannot draw the icon: " + fault.reason);
        return nullptr;
    }
    // The stream reads text in place, so text must outlive the load.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!icon) log::warn(file + ": cannot draw the icon: " + IMG_GetError());
    return icon;
}

void setWindowIcon(SDL_Window* window, const Resources& resources) {
    if (!window) return;
    // 64 pixels: what title bars and task switchers scale down from without blur.
    if (SDL_Surface* icon = drawAppIcon(resources, 64)) {
        SDL_SetWindowIcon(window, icon);
        // SDL keeps its own copy of the icon.
        SDL_FreeSurface(icon);
    }
}

}  // namespace quorvel
