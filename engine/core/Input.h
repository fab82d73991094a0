#pragma once
// Input state of the current frame, filled from platform events at step 1.

#include "engine/core/Math.h"

#include <optional>
#include <vector>

namespace quorvel {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Back, F11 };

struct InputEvent {
    // PointerCancel: the window lost the pointer (focus lost, hidden, minimised); every press
    // in progress ends where it was, as a release that is not a drop or a tap.
    enum Kind { PointerDown, PointerMove, PointerUp, KeyDown, PointerCancel } kind;
    Vec2 position;  // screen pixels, origin bottom-left
    Key key = Key::Back;
    int pointer = 0;  // which finger: 0 the mouse (or the only one), 1 and up the fingers
};

class Input {
public:
    // Step 1: applies the events that arrived since the last frame.
    void beginFrame(const std::vector<InputEvent>& events);

    bool pointerDown() const { return downThisFrame_; }  // went down this frame
    bool pointerHeld() const { return held_; }
    bool pointerUp() const { return upThisFrame_; }              // went up this frame
    bool pointerCanceled() const { return canceledThisFrame_; }  // and that was a cancel
    Vec2 pointerPosition() const { return position_; }
    bool keyDown(Key k) const;
    bool backKeyDown() const { return keyDown(Key::Back); }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_[i]; }
    // The pointer is the finger that went down while none was; off, every other finger is
    // ignored until it lifts; on, the others are listed as further touches (never the
    // pointer, so the UI still sees one finger).
    bool multiTouchEnabled = true;
    Vec2 screenSize{1280, 1920};

    // Pointer transitions of this frame in order, for the UI event system.
    const std::vector<InputEvent>& pointerEvents() const { return pointerEvents_; }

private:
    bool downThisFrame_ = false, upThisFrame_ = false, held_ = false, canceledThisFrame_ = false;
    Vec2 position_;
    std::vector<Key> keys_;
    std::vector<Touch> touches_;  // the pointer's touch, then the secondary fingers
    std::optional<Touch> primaryTouch_;
    int primary_ = 0;               // pointer id of the press in progress
    std::vector<int> ignored_;      // fingers that went down while another was held
    std::vector<Touch> secondary_;  // with multi-touch on, the other fingers held
    std::vector<InputEvent> pointerEvents_;
    std::optional<InputEvent> deferredUp_;
};

}  // namespace quorvel
