#pragma once
// One stage button of the menu: its background art shows whether it is selected, its portrait
// wears the hair this customer sits down with in the salon, and the end of its animation
// confirms the selection with the menu manager.

#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace quorvel {

class MenuScript;

class MenuButtonScript : public Behaviour {
public:
    Handle<GameObject> imageBG;
    int StageNum = 0;
    // The portrait's hair layers by zone (front, middle, back), dressed before the first frame.
    std::vector<Handle<GameObject>> portraitHair;
    // The customer's hairstyle (its pictures' folder), as the salon's template names it.
    std::string hairStyle = "Hair01";

    void open();
    void close();
    void playAni(const std::string& aniName);
    void aniEnd();

    // 0 nothing pending, 1 last opened, 2 last closed.
    int pendingKind() const { return aniKind; }

protected:
    void Start() override;

private:
    void dressPortrait();

    Handle<MenuScript> msScript;
    int aniKind = 0;
};

}  // namespace quorvel
