#pragma once
// A short message over everything else: a rounded panel ("UI/Toast_Panel", tinted; a plain
// rounded shape when that sprite is missing) with the text on it. It lasts a number of seconds
// of real time, so a paused game (time scale 0) does not keep it up, and fades out over its
// last kFadeSeconds. One at a time: a new message replaces the one showing.
//
// The position is a viewport point, (0, 0) the lower left and (1, 1) the upper right of the
// screen, where the panel's centre goes; the panel is then moved inside the screen if it
// would stick out. The text size follows the screen, so it reads the same on every device.
//
// The state is kept without drawing (tests read it); drawing happens in the render system's
// last overlay pass once one exists.

#include "engine/core/Math.h"
#include "engine/resources/Sprite.h"

#include <string>

namespace quorvel {

class World;
class RenderContext;
class RenderSystem;

class Toast {
public:
    static constexpr float kFadeSeconds = 0.4f;
    static constexpr Vec2 kBottomCentre{0.5f, 0.12f};

    // The toast of the running engine; a stand-in that only keeps state when none is installed.
    static Toast& current();

    // `icon`, when given, shows left of the text, so the message needs no reading.
    void show(std::string text, float seconds, Color panelColor, Color textColor, Vec2 position,
              SpritePtr icon = nullptr);
    void hide();

    bool visible() const { return remaining_ > 0; }
    const std::string& text() const { return text_; }
    float duration() const { return duration_; }
    float remaining() const { return remaining_; }  // seconds of real time
    Color panelColor() const { return panelColor_; }
    Color textColor() const { return textColor_; }
    Vec2 position() const { return position_; }
    const SpritePtr& icon() const { return icon_; }
    // 1 until the fade begins, then down to 0 at the end.
    float opacity() const;

    // Counts down `realSeconds` (the engine's unscaled frame time).
    void advance(float realSeconds);

    // Where the panel lies for a text block of `textSize` pixels, in screen pixels from the
    // lower left.
    struct Layout {
        Vec2 panelMin, panelSize;
        Vec2 textMin, textSize;
    };
    static Layout layout(Vec2 screen, Vec2 position, Vec2 textSize, float textPixels);
    // The text height in pixels on a screen of this size.
    static float textPixelsFor(Vec2 screen);

    // Draws the toast (the overlay pass); nothing when hidden.
    void draw(RenderContext& ctx);
    // Joins the render system's overlay passes: false when it already has.
    bool attach(RenderSystem& system, World& engine);
    RenderSystem* renderSystem() const { return renderSystem_; }

private:
    void drawPanel(RenderContext& ctx, const Layout& l, Color tint);

    std::string text_;
    float duration_ = 0, remaining_ = 0;
    Color panelColor_ = Color::black(), textColor_ = Color::white();
    Vec2 position_ = kBottomCentre;
    RenderSystem* renderSystem_ = nullptr;
    SpritePtr panel_;
    SpritePtr icon_;
    bool panelLooked_ = false;
};

// Gives `engine` its toast: counted down at the end of each frame in real time, and drawn last
// once the engine has a render system.
Toast& installToast(World& engine);

}  // namespace quorvel
