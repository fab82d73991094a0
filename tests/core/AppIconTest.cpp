// The program's data is found beside it (no compiled-in source paths), and the window's icon
// is drawn from the game's own icon art.
#include "engine/resources/AppIcon.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvel {
namespace {

TEST(AppData, FoundInShareQuorvelBesideTheProgram) {
    std::vector<std::string> roots = Resources::defaultRoots();
    ASSERT_GE(roots.size(), 2u);
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(std::filesystem::path(roots[0]), exe.parent_path() / "share/quorvel/resources");
    EXPECT_EQ(std::filesystem::path(roots[1]), exe.parent_path() / "share/quorvel/generated");
    Resources res(roots);
    EXPECT_TRUE(res.spriteExists("Title/en/T_1"));  // generated art
    EXPECT_TRUE(res.spriteExists("UI/Btn_Ok"));     // hand-drawn art
}

TEST(AppData, TheIconIsDrawnAtTheAskedSize) {
    Resources res;
    SDL_Surface* icon = drawAppIcon(res, 64);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->w, 64);
    EXPECT_EQ(icon->h, 64);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_TRUE(rgba);
    const auto* px = static_cast<const Uint8*>(rgba->pixels) + 32 * rgba->pitch + 32 * 4;
    EXPECT_EQ(px[3], 255);  // the middle is painted
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(icon);
    EXPECT_FALSE(drawAppIcon(Resources(std::vector<std::string>{"/nonexistent"}), 64));
}

}  // namespace
}  // namespace quorvel
