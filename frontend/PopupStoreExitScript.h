#pragma once
// The leave-the-salon confirmation: leave loads the menu at once (no transition), stay (or the
// back key) closes the popup, restores the game time scale and calls the opener back.

#include "framework/ConfirmPopup.h"

namespace quorvel {

class PopupStoreExitScript : public ConfirmPopup {
public:
    void onConfirm();
    void onCancel();

protected:
    void onBack() override { onCancel(); }
};

}  // namespace quorvel
