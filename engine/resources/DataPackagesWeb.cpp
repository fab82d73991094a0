// In a browser the page holds the game's data packages (web/boot.js): the scenes each one
// serves, and the downloads. Asking for a scene starts its missing packages' downloads; the
// page unpacks each into the file system whole, between frames, and counts it.
#include "engine/resources/DataPackages.h"

#include <emscripten.h>

namespace quorvel {

namespace {

// 1 when the scene's packages are all here (or the page has no packages to give).
EM_JS(int, pageHasSceneData, (const char* scene), {
    const need = Module["quorvelSceneData"];
    return need ? (need(UTF8ToString(scene)) ? 1 : 0) : 1;
});

EM_JS(int, pageDataArrivals, (), { return Module["quorvelDataArrivals"] || 0; });

class PageData final : public DataPackages {
public:
    bool ready(const std::string& scene) override { return pageHasSceneData(scene.c_str()) != 0; }
    unsigned arrivals() const override { return unsigned(pageDataArrivals()); }
};

}  // namespace

std::unique_ptr<DataPackages> makeDataPackages() {
    return std::make_unique<PageData>();
}

}  // namespace quorvel
