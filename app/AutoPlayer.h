#pragma once
// The built-in player of --autoplay: plays the whole game the way a child would, through the
// same pointer input, and starts over. Before every frame it looks at the scene and adds the
// touches of that frame.

#include "app/TouchPlayer.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quorvel {

class Engine;
class GameObject;
class Button;
class MainGameScript;

class AutoPlayer : public TouchPlayer {
public:
    AutoPlayer(Engine& engine, unsigned seed);

    int rounds() const { return rounds_; }  // visits to the salon finished
    // Ends the program once this many visits are over (0: plays on).
    void stopAfter(int visits) { stopAfter_ = visits; }
    int photosSaved() const { return photosSaved_; }  // save requests made

private:
    // A drag in progress: follows goals computed every frame until `finished` says so.
    struct Drag {
        Handle<GameObject> tool;
        Handle<GameObject> sensor;
        Vec2 pointer;
        int frames = 0;
        int kind = 0;  // 0 washing: scrub every foam spot; 1 styling: drop on a hair piece
        int zone = 0;  // styling: which zone to aim for
        int settle = 0;
        bool active = false;
    };

    bool dragging() const override { return drag_.active; }
    void continueDrag(std::vector<InputEvent>& events) override;
    void decide() override;
    void decideTitle();
    void decideMenu();
    void decideSalon();
    void startDrag(GameObject* tool, int kind, int zone);
    // The tools on the kit tables from KitObjects[group] on (0: the washing table only), in
    // their order there: the scene's kit data is the list of what there is to play.
    static std::vector<GameObject*> kitTools(MainGameScript& mg, int group);
    // Picks an item in an open kit popup not picked since the last tap on a tool: any choice
    // but its done item, and then its done item. False when there is none to pick in.
    bool pickInOpenPopup();

    // Taps the first active, interactable button whose click calls `method` (with `arg` when
    // it is 0 or more) on a target that `targetOk` accepts (any when empty).
    bool tapButton(const std::string& method, int arg = -1,
                   const std::function<bool(GameObject&)>& targetOk = {});
    Button* findButton(const std::string& method, int arg,
                       const std::function<bool(GameObject&)>& targetOk) const;
    void tap(Vec2 screen, int holdFrames = 2);

    std::mt19937 rng_;
    Drag drag_;
    int stage_ = 0;
    int styleStep_ = 0;  // the next styling tool, by its place on the tables
    // Popups a tap on a tool may still open (one item each), those picked, and the done item
    // due next.
    static constexpr int kPopupPicks = 3;
    int picks_ = 0;
    std::vector<ObjectId> picked_;
    struct PendingDone {
        Handle<GameObject> popup;
        int item = -1;
    } pendingDone_;
    int photoStep_ = 0;
    int rounds_ = 0;
    int photosSaved_ = 0;
    int stopAfter_ = 0;
    int noticeWait_ = 0;  // frames spent waiting for the photo's notice
    static constexpr int kNoticeWaitFrames = 3000;
    int menuLooks_ = 0;  // moments spent looking at the dressed figure before starting
    std::string lastScene_;
};

}  // namespace quorvel
