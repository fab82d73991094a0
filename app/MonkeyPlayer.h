#pragma once
// The random-input player of --monkey: touches the game the way a restless child does, through
// the same pointer input as the built-in player. Taps anywhere and on live buttons and tools,
// drags tools to random places and to the hair, double taps, drags cut off by the back key,
// back keys at random moments and bursts of taps while the screen changes. It leans towards
// progress (the live Next buttons, the tool whose turn it is, the hair) so that a bounded run
// reaches the salon's styling. Everything follows from the seed.

#include "app/TouchPlayer.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace quorvel {

class Engine;
class GameObject;
class Button;

class MonkeyPlayer : public TouchPlayer {
public:
    explicit MonkeyPlayer(unsigned seed);

    // A new life of the game (the first start, or the start after a confirmed quit).
    void attach(Engine& engine);
    // The game it played has ended.
    void detach() { engine_ = nullptr; }
    uint64_t actionsSent() const { return actions_; }
    uint64_t framesFed() const { return frames_; }
    // What is on the screen now ("title", "salon washing", "quit popup", …).
    std::string screen() const;
    struct Visits {
        uint64_t firstFrame = 0;
        int times = 0;  // how often the screen was come to
    };
    const std::map<std::string, Visits>& screensVisited() const { return visited_; }

private:
    // A drag whose goal is worked out every frame (the tool moves under the finger).
    struct Drag {
        enum class Goal { Point, Hair, Scrub };
        Goal goal = Goal::Point;
        Handle<GameObject> tool;
        Handle<GameObject> sensor;
        Vec2 pointer;
        Vec2 target;
        int zone = 0;
        int frames = 0;
        int maxFrames = 120;
        int backAt = -1;  // frame of the drag at which the back key goes down
        int hold = 0;     // frames to rest at the goal before letting go
        float speed = 20;
        bool active = false;
    };

    bool look() override;
    bool dragging() const override { return drag_.active; }
    void continueDrag(std::vector<InputEvent>& events) override;
    void decide() override;
    void decideProgress(const std::string& where);
    void decideSalonProgress();

    // Gestures; each counts as one action.
    void tapAt(Vec2 p, int hold = -1);
    void doubleTap(Vec2 p);
    void burst(int taps);
    void backKey(int delay = 0);
    void startDrag(GameObject& tool, Drag::Goal goal, int zone = 0);
    void note(const std::string& what, Vec2 p) const;  // one line with --verbose

    std::vector<Button*> liveButtons() const;
    Button* buttonFor(const std::string& method, int arg = -1,
                      const std::function<bool(GameObject&)>& targetOk = {}) const;
    bool tapButton(const std::string& method, int arg = -1,
                   const std::function<bool(GameObject&)>& targetOk = {});
    std::vector<GameObject*> liveTools() const;
    GameObject* zonePiece(int zone) const;
    GameObject* unfinishedSpot() const;
    Vec2 randomPoint();
    Vec2 clampToScreen(Vec2 p) const;
    int roll(int n) { return int(rng_() % unsigned(n)); }
    bool chance(int percent) { return roll(100) < percent; }

    std::mt19937 rng_;
    Drag drag_;
    uint64_t actions_ = 0;
    uint64_t frames_ = 0;
    int stylingMoves_ = 0;  // styling gestures in this visit to the salon
    std::map<std::string, Visits> visited_;
    std::string lastScreen_;
};

}  // namespace quorvel
