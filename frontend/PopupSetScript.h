#pragma once
// The settings popup: the close button (or the back key) closes it, restores the game time
// scale and calls the opener back. Its volume and language controls are scene content.

#include "engine/scene/Behaviour.h"

#include <functional>

namespace quorvel {

class PopupSetScript : public Behaviour {
public:
    using Callback = std::function<void(int)>;

    void SetCallback(Callback cal) { callback = std::move(cal); }
    void btnExit();

protected:
    void OnEnable() override;
    void Update() override;

private:
    Callback callback;
    // The frame the popup was shown in: the key press that opened it is not a dismissal.
    unsigned long long shownFrame_ = 0;
};

}  // namespace quorvel
