/*
 * Fills the swatches with one group of four neighbouring colours from the GameManager's table and
 * copies a picked swatch's colour onto the dye sample. Init and the renew button both go through
 * renewColor to showGroup, which records the group so that the next renewal differs. Picking a
 * swatch also activates the sample, and only an active sample lets showGroup mark a swatch by
 * colour.
 */
#include "hair/ColorScript.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/GameManager.h"
#include "framework/UtilsScript.h"

#include <random>

namespace quorvel {

namespace {
constexpr int kGroups = 8;
constexpr int kPerGroup = 4;
}  // namespace

bool ColorScript::sameColor(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // The distance is squared, so colours match within 0.00001, far less than one 8-bit step of
    // about 0.004.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

void ColorScript::Init() {
    renewColor();
}

void ColorScript::renewColor() {
    std::uniform_int_distribution<int> pick(0, kGroups - 1);
    int g = pick(UtilsScript::rng());
    // A repeat steps back one group: 3 drawn after 3 gives 2, and 0 after 0 wraps to 7. The
    // initial -1 matches no draw.
    if (g == preColorIdx) {
        g -= 1;
        if (g < 0) g = kGroups - 1;
    }
    showGroup(g);
}

void ColorScript::showGroup(int g) {
    preColorIdx = g;
    GameManager* gm = GameManager::Instance();
    // A hidden sample has picked nothing yet: its colour is only the scene default.
    const bool picked = ImageDyeComb && ImageDyeComb->gameObject().activeSelf();
    for (int i = 0; i < kPerGroup && i < int(Items.size()); ++i) {
        GameObject* item = Items[size_t(i)].get();
        Image* img = item ? item->getComponent<Image>() : nullptr;
        if (!img) continue;
        // Group 7 uses entries 28 to 31; past the table's end a swatch keeps its colour.
        const size_t ci = size_t(kPerGroup * g + i);
        if (gm && ci < gm->colors.size()) img->color = gm->colors[ci];
        const bool marked = picked && sameColor(img->color, ImageDyeComb->color);
        setMark(i, marked);
    }
}

void ColorScript::onRenewBtn() {
    playOnce("snd03");
    renewColor();
}

void ColorScript::selectItem(int idx) {
    for (int i = 0; i + 1 < int(Items.size()); ++i)
        setMark(i, false);
    GameObject* item = idx >= 0 && idx < int(Items.size()) ? Items[size_t(idx)].get() : nullptr;
    if (Image* img = item ? item->getComponent<Image>() : nullptr) {
        if (ImageDyeComb) {
            ImageDyeComb->gameObject().setActive(true);
            ImageDyeComb->color = img->color;
        }
        setMark(idx, true);
    }
    playOnce("snd03");
}

}  // namespace quorvel
