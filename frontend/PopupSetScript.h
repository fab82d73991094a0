#pragma once
// The settings popup: the close button (or the back key) closes it, restores the game time
// scale and calls the opener back. Its volume and language controls are scene content.

#include "framework/ConfirmPopup.h"

namespace quorvel {

class PopupSetScript : public ConfirmPopup {
public:
    void btnExit() { close(); }

protected:
    void onBack() override { btnExit(); }
};

}  // namespace quorvel
