#pragma once
// The built-in player of --autoplay: plays the whole game the way a child would, through the
// same pointer input, and starts over. Before every frame it looks at the scene and adds the
// touches of that frame.

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quorvel {

class Engine;
class GameObject;
class Button;

class AutoPlayer {
public:
    AutoPlayer(Engine& engine, unsigned seed);
    // Adds this frame's synthetic input to `events`.
    void feed(std::vector<InputEvent>& events);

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

    void decide();
    void decideTitle();
    void decideMenu();
    void decideSalon();
    void continueDrag(std::vector<InputEvent>& events);
    void startDrag(GameObject* tool, int kind, int zone);

    // Taps the first active, interactable button whose click calls `method` (with `arg` when
    // it is 0 or more) on a target that `targetOk` accepts (any when empty).
    bool tapButton(const std::string& method, int arg = -1,
                   const std::function<bool(GameObject&)>& targetOk = {});
    Button* findButton(const std::string& method, int arg,
                       const std::function<bool(GameObject&)>& targetOk) const;
    void tap(Vec2 screen, int holdFrames = 2);
    void idle(int frames) { wait_ = frames; }

    Vec2 uiCentre(GameObject& o) const;  // screen pixels, bottom-left origin
    Vec2 worldToScreen(Vec3 p) const;    // screen pixels, bottom-left origin
    Vec2 colliderCentre(GameObject& o) const;

    Engine& engine_;
    std::mt19937 rng_;
    struct Timed {
        InputEvent event;
        int delay = 0;  // frames to wait before this event
    };
    std::deque<Timed> queue_;
    int wait_ = 0;
    Drag drag_;
    int stage_ = 0;
    int styleStep_ = 0;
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
