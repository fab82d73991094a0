/*
 * Turns the events of one frame into the state that the rest of the frame queries. Each event is
 * first matched to a finger: ignored and secondary fingers are dealt with on the spot, and what
 * remains drives the single pointer in the switch. The touch list is then rebuilt from the
 * pointer's touch and the secondary ones. beginFrame must run once per frame, since it also
 * expires the transitions, keys and ended touches of the frame before.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace quorvel {

void Input::beginFrame(const std::vector<InputEvent>& incoming) {
    std::vector<InputEvent> events;
    // A release that arrived in the same frame as its press is kept for the next frame, so
    // the press is seen as a began touch first.
    if (deferredUp_) {
        events.push_back(*deferredUp_);
        deferredUp_.reset();
    }
    events.insert(events.end(), incoming.begin(), incoming.end());

    downThisFrame_ = upThisFrame_ = canceledThisFrame_ = false;
    keys_.clear();
    pointerEvents_.clear();
    bool moved = false;
    bool wasHeld = held_;
    // A touch that ended stayed visible for the whole previous frame and goes now. Secondary
    // touches that survive start as Stationary until an event says otherwise.
    if (primaryTouch_ &&
        (primaryTouch_->phase == TouchPhase::Ended || primaryTouch_->phase == TouchPhase::Canceled))
        primaryTouch_.reset();
    std::erase_if(secondary_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : secondary_)
        t.phase = TouchPhase::Stationary;

    auto ignored = [this](int id) {
        return std::find(ignored_.begin(), ignored_.end(), id) != ignored_.end();
    };
    auto secondary = [this](int id) -> Touch* {
        for (Touch& t : secondary_)
            if (t.fingerId == id) return &t;
        return nullptr;
    };

    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        // A cancel belongs to no single finger, so it skips the finger matching and goes on to the
        // switch, where it ends the pointer's press as well.
        if (e.kind == InputEvent::PointerCancel) {
            // Every finger is let go; the pointer's press ends where it is.
            ignored_.clear();
            for (Touch& t : secondary_)
                t.phase = TouchPhase::Canceled;
        } else if (e.kind != InputEvent::KeyDown) {
            // Fingers other than the pointer's never move the pointer.
            if (ignored(e.pointer)) {
                if (e.kind == InputEvent::PointerUp) std::erase(ignored_, e.pointer);
                continue;
            }
            if (Touch* t = secondary(e.pointer)) {
                if (e.kind == InputEvent::PointerUp) {
                    t->phase = TouchPhase::Ended;
                } else if (e.kind == InputEvent::PointerMove && t->position != e.position) {
                    // A finger that lands and moves within one frame stays Began, so its start is
                    // not hidden by the movement.
                    t->phase =
                        t->phase == TouchPhase::Began ? TouchPhase::Began : TouchPhase::Moved;
                }
                t->position = e.position;
                continue;
            }
            // While a press is held, an unknown finger can only join by going down. With no press
            // held, the next unknown finger to go down becomes the pointer, even if secondary
            // fingers are still on the screen.
            if (held_ && e.pointer != primary_) {
                if (e.kind != InputEvent::PointerDown) continue;  // a finger lifted long ago
                if (multiTouchEnabled)
                    secondary_.push_back(Touch{e.pointer, e.position, TouchPhase::Began});
                else
                    ignored_.push_back(e.pointer);
                continue;
            }
        }
        switch (e.kind) {
            case InputEvent::PointerDown:
                if (held_) break;
                held_ = true;
                primary_ = e.pointer;
                downThisFrame_ = true;
                position_ = e.position;
                pointerEvents_.push_back(e);
                break;
            case InputEvent::PointerMove:
                // Moves count without a press too, so a hovering mouse updates the position and
                // reaches pointerEvents_, but makes no touch.
                if (position_ == e.position) break;
                position_ = e.position;
                moved = true;
                pointerEvents_.push_back(e);
                break;
            case InputEvent::PointerUp:
            case InputEvent::PointerCancel:
                if (!held_) break;
                // With Down and Up in one frame, this frame reports Began and still counts as
                // held; the stored Up is put before the next frame's events and gives Ended there.
                if (downThisFrame_) {
                    deferredUp_ = e;
                    // anything after it waits too
                    for (size_t j = i + 1; j < events.size(); ++j) {
                        if (events[j].kind == InputEvent::KeyDown) keys_.push_back(events[j].key);
                    }
                    // The break leaves only the switch, so the index is moved to the end to stop
                    // the loop as well.
                    i = events.size();
                    break;
                }
                held_ = false;
                upThisFrame_ = true;
                if (e.kind == InputEvent::PointerCancel) {
                    canceledThisFrame_ = true;
                    // Carries the last known pointer position, as the position in the cancel event
                    // itself is not used.
                    pointerEvents_.push_back({InputEvent::PointerCancel, position_});
                    break;
                }
                position_ = e.position;
                pointerEvents_.push_back(e);
                break;
            case InputEvent::KeyDown:
                keys_.push_back(e.key);
                break;
        }
    }

    // Began wins when an older press ends and a new one starts in the same frame: the touch shows
    // only the new press, while pointerEvents_ lists both transitions in order.
    if (downThisFrame_) {
        primaryTouch_ = Touch{0, position_, TouchPhase::Began};
    } else if (upThisFrame_) {
        // The pointer's touch has finger id 0 whichever finger made it; secondary touches keep the
        // id from their events.
        primaryTouch_ =
            Touch{0, position_, canceledThisFrame_ ? TouchPhase::Canceled : TouchPhase::Ended};
    } else if (held_ && wasHeld) {
        primaryTouch_ = Touch{0, position_, moved ? TouchPhase::Moved : TouchPhase::Stationary};
    } else if (!held_) {
        primaryTouch_.reset();
    }
    touches_.clear();
    if (primaryTouch_) touches_.push_back(*primaryTouch_);
    touches_.insert(touches_.end(), secondary_.begin(), secondary_.end());
}

bool Input::keyDown(Key k) const {
    return std::find(keys_.begin(), keys_.end(), k) != keys_.end();
}

}  // namespace quorvel
