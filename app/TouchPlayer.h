#pragma once
// What the built-in players share: touches queued with a number of frames to wait before each,
// a drag whose next move is worked out every frame, pauses, and what they look for on the
// screen (buttons by what they call, the hair piece of a zone, the foam spot still to wash).

#include "app/ScreenPoints.h"
#include "engine/core/Input.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace quorvel {

class Button;
class Engine;
class GameObject;
class MainGameScript;

class TouchPlayer {
public:
    virtual ~TouchPlayer() = default;
    // Adds this frame's input to `events`; call before every frame.
    void feed(std::vector<InputEvent>& events);

protected:
    // How queued touches leave: one a frame, or all that are due in the same frame.
    enum class Release { OneAFrame, AllDue };
    TouchPlayer(Release release, Engine* engine) : engine_(engine), release_(release) {}

    // Before anything is sent this frame; false skips the frame.
    virtual bool look() { return true; }
    virtual bool dragging() const = 0;
    virtual void continueDrag(std::vector<InputEvent>& events) = 0;
    // Nothing queued, no drag, no pause: the next gesture.
    virtual void decide() = 0;

    void send(const InputEvent& event, int delay) { queue_.push_back({event, delay}); }
    bool queued() const { return !queue_.empty(); }
    void forgetTouches() {
        queue_.clear();
        wait_ = 0;
    }
    void idle(int frames) { wait_ = frames; }
    ScreenPoints points() const { return ScreenPoints(*engine_); }

    // The button's click calls `method` (with `arg` when it is 0 or more) on a target that
    // `targetOk` accepts (any when empty).
    static bool calls(const Button& b, const std::string& method, int arg,
                      const std::function<bool(GameObject&)>& targetOk);
    // The shown hair piece of the zone of that kind, if any.
    static GameObject* hairPiece(MainGameScript& mg, int zone);
    // The first foam spot not yet washed, if any.
    static GameObject* unwashedSpot(MainGameScript& mg);
    static Vec2 stepTowards(Vec2 from, Vec2 to, float maxStep);
    static float distance(Vec2 a, Vec2 b);

    Engine* engine_;

private:
    struct Timed {
        InputEvent event;
        int delay = 0;  // frames to wait before this event
    };
    Release release_;
    std::deque<Timed> queue_;
    int wait_ = 0;
};

}  // namespace quorvel
