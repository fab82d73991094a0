#pragma once
// The quit confirmation: quit ends the program, go back (or the back key) closes the popup,
// restores the game time scale and calls the opener back.

#include "framework/ConfirmPopup.h"

namespace quorvel {

class PopupExitScript : public ConfirmPopup {
public:
    void onConfirm();
    void onCancel() { close(); }

protected:
    void onBack() override { onCancel(); }
};

}  // namespace quorvel
