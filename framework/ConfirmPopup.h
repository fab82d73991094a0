#pragma once
// What the quit, settings and leave-the-salon popups share: the opener's callback, the back key
// as cancel, and closing (click, game time running again, hidden, opener called back with 0).
// The engine holds back the updates of a popup shown during a frame until the next one, so the
// key press that opened it never dismisses it.

#include "engine/scene/Behaviour.h"

#include <functional>

namespace quorvel {

class ConfirmPopup : public Behaviour {
public:
    using Callback = std::function<void(int)>;

    void SetCallback(Callback cal) { callback = std::move(cal); }

protected:
    void Update() override;
    // What the back key does: cancel.
    virtual void onBack() = 0;
    void close();

private:
    Callback callback;
};

}  // namespace quorvel
