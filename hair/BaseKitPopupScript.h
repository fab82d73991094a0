#pragma once
// Base of the item popups: opens and closes the panel through its animator; the closing clip
// ends with an AniEnd event that hides the panel.

#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace quorvel {

class GameObject;
class MainGameScript;

class BaseKitPopupScript : public Behaviour {
public:
    std::vector<Handle<GameObject>> Items;  // child 1 of an item is its selection mark
    bool bOpen = false;
    Handle<MainGameScript> mgs;
    int preSelectIdx = -1;

    void Start() override;

    // Activates the popup; with an animator, "open"/"close" set bOpen and the state plays.
    virtual void playAni(const std::string& aniName);
    void AniEnd();
    virtual void selectItem(int idx) = 0;

    // Shows or hides the selection mark of Items[i]; out of range or without a mark: nothing.
    void setMark(int i, bool on);
    bool isMarked(int i) const;

protected:
    MainGameScript* controller();
    static void playOnce(const std::string& clipName);
};

}  // namespace quorvel
