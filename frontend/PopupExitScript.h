#pragma once
// The quit confirmation: quit ends the program, go back (or the back key) closes the popup,
// restores the game time scale and calls the opener back.

#include "engine/scene/Behaviour.h"

#include <functional>

namespace quorvel {

class PopupExitScript : public Behaviour {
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
