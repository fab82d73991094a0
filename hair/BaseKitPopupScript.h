#pragma once
// Base of the item popups: opens and closes the panel through its animator; the closing clip
// ends with an AniEnd event that hides the panel.

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneLoader.h"

#include <string>
#include <vector>

namespace quorvel {

class GameObject;
class HairMainScript;
class KitPopupHost;

class BaseKitPopupScript : public Behaviour {
public:
    std::vector<Handle<GameObject>> Items;  // child 1 of an item is its selection mark
    bool bOpen = false;
    int preSelectIdx = -1;
    // The item that closes the popup when chosen (-1: none).
    int DoneItem = -1;

    void Start() override;
    // A press outside an open popup that closes that way (not on a tool) closes it.
    void Update() override;

    // Activates the popup; with an animator, "open"/"close" set bOpen and the state plays.
    virtual void playAni(const std::string& aniName);
    virtual void AniEnd();
    virtual void selectItem(int idx) = 0;

    // Shows or hides the selection mark of Items[i]; out of range or without a mark: nothing.
    void setMark(int i, bool on);
    bool isMarked(int i) const;
    // The popup finds the salon's controller by name; a test may point it at its own.
    void setHost(Behaviour& host) { host_ = Handle<Behaviour>(&host); }

protected:
    // The accessory popups close on a press outside them; the colour popup stays for the comb.
    virtual bool closesOnPressOutside() const { return false; }
    // Whether a pressed object belongs to this popup.
    virtual bool holds(GameObject* pressed) const;
    // The accessory popups: `worn` is the worn item of the hairstyle's template list `list`, and
    // `itemOf` reads the item index of a worn object.
    enum class Wear { Nothing, PutOn, TakenOff };
    using ItemOf = int (*)(GameObject&);
    // Puts item idx on in place of the worn one; the worn item chosen again comes off.
    Wear wearItem(Handle<GameObject>& worn, std::vector<Prefab> HairMainScript::*list, int idx,
                  ItemOf itemOf);
    // Marks the worn item only (the popup opens).
    void markWorn(const Handle<GameObject>& worn, ItemOf itemOf);
    // The worn object, unless it is on its way out.
    static GameObject* alive(const Handle<GameObject>& h);
    // The salon's controller, which the popup asks for the hair and the tools.
    KitPopupHost* host();
    static void playOnce(const std::string& clipName);

private:
    Handle<Behaviour> host_;
};

}  // namespace quorvel
