/*
 * Builds the desktop platform for an engine: the gallery choice and the engine's headless option
 * go into the configuration handed to the constructor.
 */
#include "engine/scene/World.h"
#include "engine/services/DesktopPlatform.h"

namespace quorvel {

std::shared_ptr<Platform> makeSystemPlatform(World& engine, const std::string& dataDir,
                                             bool galleryInDataDir) {
    DesktopPlatform::Config c;
    c.galleryInDataDir = galleryInDataDir;
    c.answerSavesInTheirFrame = engine.options().headless;
    return std::make_shared<DesktopPlatform>(&engine, dataDir, c);
}

}  // namespace quorvel
