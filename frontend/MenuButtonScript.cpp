/*
 * Dresses a stage button's portrait once at the start, then swaps its background as
 * MenuScript::changeMenu() opens or closes it. Each swap leaves a mark in aniKind, which aniEnd()
 * reads to decide whether the stage is to be selected, and then clears.
 */
#include "frontend/MenuButtonScript.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/GameManager.h"
#include "framework/UtilsScript.h"
#include "frontend/MenuScript.h"
#include "hair/StageGrades.h"

#include <array>

namespace quorvel {

void MenuButtonScript::Start() {
    if (GameObject* m = find("MenuManager"))
        msScript = Handle<MenuScript>(m->getComponent<MenuScript>());
    dressPortrait();
}

void MenuButtonScript::dressPortrait() {
    // The salon's starting grades and colour of this stage, so the portrait is who sits down.
    std::array<int, 3> grades{};
    if (!StageGrades::of(StageNum, grades)) return;
    const std::vector<Color>& colors = GameManager::Instance()->firstColor;
    static const char* const kZones[] = {"front", "middle", "back"};
    for (size_t z = 0; z < grades.size() && z < portraitHair.size(); ++z) {
        GameObject* layer = portraitHair[z].get();
        if (!layer) continue;
        // Grades count from 0 and the pictures from 1: grade 0 in front with Hair01 gives
        // "Menu/Portraits/Hair01/front/1".
        UtilsScript::ChangeImage2(
            layer,
            "Menu/Portraits/" + hairStyle + "/" + kZones[z] + "/" + std::to_string(grades[z] + 1),
            false);
        // A negative StageNum turns into a huge size_t, so this one comparison rules it out too.
        if (auto* img = layer->getComponent<Image>(); img && size_t(StageNum) < colors.size())
            img->color = colors[size_t(StageNum)];
    }
}

void MenuButtonScript::open() {
    aniKind = 1;
    UtilsScript::ChangeImage2(imageBG.get(), "Menu/thema_lock", true);
}

void MenuButtonScript::close() {
    aniKind = 2;
    UtilsScript::ChangeImage2(imageBG.get(), "Menu/thema_open", true);
}

void MenuButtonScript::playAni(const std::string& aniName) {
    if (auto* a = gameObject().getComponent<Animator>()) a->play(aniName, -1, 0);
}

void MenuButtonScript::aniEnd() {
    if (aniKind == 1) {
        GameManager::Instance()->GameStage = StageNum;
        if (MenuScript* ms = msScript.get()) ms->changeMenu();
    }
    // Cleared last because changeMenu() calls open() on the selected button and sets aniKind to 1
    // again; otherwise the next aniEnd() would select the stage once more.
    aniKind = 0;
}

}  // namespace quorvel
