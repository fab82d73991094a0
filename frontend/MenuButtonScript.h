#pragma once
// One stage button of the menu: its background art shows whether it is selected, and the end
// of its animation confirms the selection with the menu manager.

#include "engine/scene/Behaviour.h"

#include <string>

namespace quorvel {

class MenuScript;

class MenuButtonScript : public Behaviour {
public:
    Handle<GameObject> imageBG;
    int StageNum = 0;

    void open();
    void close();
    void playAni(const std::string& aniName);
    void aniEnd();

    // 0 nothing pending, 1 last opened, 2 last closed.
    int pendingKind() const { return aniKind; }

protected:
    void Start() override;

private:
    Handle<MenuScript> msScript;
    int aniKind = 0;
};

}  // namespace quorvel
