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

    downThisFrame_ = upThisFrame_ = false;
    keys_.clear();
    pointerEvents_.clear();
    bool moved = false;
    bool wasHeld = held_;
    if (!touches_.empty() && touches_[0].phase == TouchPhase::Ended) touches_.clear();

    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        switch (e.kind) {
            case InputEvent::PointerDown:
                if (held_) break;
                held_ = true;
                downThisFrame_ = true;
                position_ = e.position;
                pointerEvents_.push_back(e);
                break;
            case InputEvent::PointerMove:
                if (position_ == e.position) break;
                position_ = e.position;
                moved = true;
                pointerEvents_.push_back(e);
                break;
            case InputEvent::PointerUp:
                if (!held_) break;
                if (downThisFrame_) {
                    deferredUp_ = e;
                    // anything after it waits too
                    for (size_t j = i + 1; j < events.size(); ++j) {
                        if (events[j].kind == InputEvent::KeyDown) keys_.push_back(events[j].key);
                    }
                    i = events.size();
                    break;
                }
                held_ = false;
                upThisFrame_ = true;
                position_ = e.position;
                pointerEvents_.push_back(e);
                break;
            case InputEvent::KeyDown:
                keys_.push_back(e.key);
                break;
        }
    }

    if (downThisFrame_) {
        touches_.assign(1, Touch{0, position_, TouchPhase::Began});
    } else if (upThisFrame_) {
        touches_.assign(1, Touch{0, position_, TouchPhase::Ended});
    } else if (held_ && wasHeld) {
        touches_.assign(1, Touch{0, position_, moved ? TouchPhase::Moved : TouchPhase::Stationary});
    } else if (!held_) {
        touches_.clear();
    }
}

bool Input::keyDown(Key k) const {
    return std::find(keys_.begin(), keys_.end(), k) != keys_.end();
}

}  // namespace quorvel
