#pragma once
// The leave-the-salon confirmation: leave loads the menu at once (no transition), stay (or the
// back key) closes the popup, restores the game time scale and calls the opener back.

#include "engine/scene/Behaviour.h"

#include <functional>

namespace quorvel {

class PopupStoreExitScript : public Behaviour {
public:
    using Callback = std::function<void(int)>;

    void SetCallback(Callback cal) { callback = std::move(cal); }
    void onConfirm();
    void onCancel();

protected:
    void OnEnable() override;
    void Update() override;

private:
    Callback callback;
    // The frame the popup was shown in: the key press that opened it is not a dismissal.
    unsigned long long shownFrame_ = 0;
};

}  // namespace quorvel
