#pragma once
// Shows a localised message as a toast: two seconds on a dark panel at the bottom centre.

#include "engine/core/Math.h"
#include "framework/Singleton.h"

#include <string>

namespace quorvel {

class ToastScript : public Singleton<ToastScript> {
public:
    static constexpr float kSeconds = 2;
    static constexpr Color kPanelColor{0, 0, 0, 150.0f / 255.0f};

    // Looks the text up now; the toast appears one frame later.
    void ShowToast(const std::string& tableName, const std::string& key);

private:
    Routine showNextFrame(std::string text);
};

}  // namespace quorvel
