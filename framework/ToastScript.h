#pragma once
// Shows a localised message as a toast: two seconds on a dark panel at the bottom centre.

#include "engine/core/Math.h"
#include "engine/resources/Sprite.h"
#include "framework/Singleton.h"

#include <string>

namespace quorvel {

class ToastScript : public Singleton<ToastScript> {
public:
    static constexpr float kSeconds = 2;
    static constexpr Color kPanelColor{0, 0, 0, 150.0f / 255.0f};

    // Looks the text up now; the toast appears one frame later.
    void ShowToast(const std::string& tableName, const std::string& key);
    // The same with a picture beside the text (a sprite path), and a pop as it appears.
    void ShowToast(const std::string& tableName, const std::string& key,
                   const std::string& iconPath);

private:
    Routine showNextFrame(std::string text, SpritePtr icon);
};

}  // namespace quorvel
