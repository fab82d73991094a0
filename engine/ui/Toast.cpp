/*
 * Shows one timed message on a panel above the rest of the picture. show stores the message and
 * its time, advance counts that time down, and draw measures the text, lays out the panel and
 * paints panel, icon and text in that order. installToast ties these steps to an engine's hooks
 * and registers the toast, which current then finds by the running engine. Hooks and registry
 * share ownership of it.
 */
#include "engine/ui/Toast.h"

#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/text/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace quorvel {

namespace {

struct Installed {
    World* engine;
    std::shared_ptr<Toast> toast;
};

// A static inside the function is built on first use, so the list is ready whenever the first
// toast is installed.
std::vector<Installed>& installed() {
    static std::vector<Installed> all;
    return all;
}

constexpr const char* kPanelSprite = "UI/Toast_Panel";
constexpr bool kBold = true;

float padX(float px) {
    return px * 1.1f;
}
float padY(float px) {
    return px * 0.55f;
}

// The text block of `text` at `px` pixels, wrapped to the widest the panel may be.
Vec2 measureBlock(const std::string& text, int px, float screenWidth) {
    // On a 1080 wide screen with 49 pixel type: 907.2 less two paddings of 53.9 leaves 799 pixels.
    // The lower bound of 1 keeps the width positive on very narrow screens.
    int maxWidth = std::max(1, int(screenWidth * 0.84f - 2 * padX(float(px))));
    std::vector<std::string> lines = TextRenderer::wrapLines(text, px, kBold, maxWidth);
    if (lines.empty()) lines.push_back(text);
    Vec2 block{0, 0};
    for (const std::string& line : lines) {
        Vec2 m = TextRenderer::measure(line, px, kBold);
        block.x = std::max(block.x, m.x);
        // Each line counts for at least the type size, so a blank line still takes up height.
        block.y += std::max(m.y, float(px));
    }
    return block;
}

}  // namespace

Toast& Toast::current() {
    World* e = World::current();
    for (const Installed& i : installed())
        if (i.engine == e) return *i.toast;
    static Toast standIn;
    return standIn;
}

void Toast::show(std::string text, float seconds, Color panelColor, Color textColor, Vec2 position,
                 SpritePtr icon) {
    text_ = std::move(text);
    icon_ = std::move(icon);
    // A negative time becomes 0, which leaves the toast hidden. Setting the remaining time anew
    // restarts the countdown even for the same text.
    duration_ = std::max(0.0f, seconds);
    remaining_ = duration_;
    panelColor_ = panelColor;
    textColor_ = textColor;
    position_ = position;
}

void Toast::hide() {
    remaining_ = 0;
}

float Toast::opacity() const {
    if (!visible()) return 0;
    // A toast shorter than the fade starts fading at once: one of 0.2 s is at 0.5 when 0.1 s
    // remain. A 2 s toast with 0.1 s left is at 0.25.
    float fade = std::min(kFadeSeconds, duration_);
    if (fade <= 0 || remaining_ >= fade) return 1;
    return remaining_ / fade;
}

void Toast::advance(float realSeconds) {
    if (remaining_ <= 0) return;
    // Negative frame time counts as 0, so it can't lengthen the message.
    remaining_ = std::max(0.0f, remaining_ - std::max(0.0f, realSeconds));
}

// The shorter side decides, so turning the device keeps the size: 1080 by 1920 gives 48.6, rounded
// to 49. Whole pixels also mean that draw loses nothing when it casts the size to int for
// measuring.
float Toast::textPixelsFor(Vec2 screen) {
    return std::round(std::clamp(std::min(screen.x, screen.y) * 0.045f, 14.0f, 96.0f));
}

// For a 400 by 49 text at 49 pixels on a 1080 wide screen, padding gives 507.8 by 102.9, and the
// minimum height raises that to 507.8 by 107.8. Height is settled first because the minimum width,
// 1.5 times the height, depends on it.
Toast::Layout Toast::layout(Vec2 screen, Vec2 position, Vec2 textSize, float px) {
    Layout l;
    l.textSize = textSize;
    Vec2 size{textSize.x + 2 * padX(px), textSize.y + 2 * padY(px)};
    size.y = std::max(size.y, px * 2.2f);
    size.x = std::min(std::max(size.x, size.y * 1.5f), screen.x);
    Vec2 centre{position.x * screen.x, position.y * screen.y};
    Vec2 mn = centre - size * 0.5f;
    // The inner max keeps the clamp's upper bound from falling below 0 when the panel is larger
    // than the screen; such a panel starts at 0.
    mn.x = std::clamp(mn.x, 0.0f, std::max(0.0f, screen.x - size.x));
    mn.y = std::clamp(mn.y, 0.0f, std::max(0.0f, screen.y - size.y));
    l.panelMin = mn;
    l.panelSize = size;
    l.textMin = mn + (size - textSize) * 0.5f;
    return l;
}

bool Toast::attach(RenderSystem& system, World& engine) {
    // The layout hook calls this repeatedly; returning true just once per render system is what
    // keeps the overlay from being added again.
    if (renderSystem_ == &system) return false;
    renderSystem_ = &system;
    // Load (and rasterise) the panel now, not in the middle of a frame's drawing.
    panel_ = engine.resources().sprite(kPanelSprite);
    if (panel_) panel_->surface();
    // Set even when the sprite is missing, so draw doesn't look it up again.
    panelLooked_ = true;
    return true;
}

void Toast::drawPanel(RenderContext& ctx, const Layout& l, Color tint) {
    float x0 = l.panelMin.x, y0 = l.panelMin.y;
    float x1 = x0 + l.panelSize.x, y1 = y0 + l.panelSize.y;
    SDL_Texture* tex = panel_ ? ctx.texture(*panel_) : nullptr;
    if (tex && panel_->width() > 0) {
        // Three slices, so the round ends keep their shape however wide the text is.
        float capU = std::min(0.5f, panel_->height() * 0.5f / panel_->width());
        // Each cap is as wide as half the panel's height: a 107.8 high panel gets caps of 53.9,
        // and only the middle slice stretches. On a panel narrower than it is high, the caps share
        // the width and the empty middle is skipped.
        float capW = std::min(l.panelSize.y * 0.5f, l.panelSize.x * 0.5f);
        float xs[4] = {x0, x0 + capW, x1 - capW, x1};
        float us[4] = {0, capU, 1 - capU, 1};
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i]) continue;
            Vec2 c[4] = {{xs[i], y0}, {xs[i + 1], y0}, {xs[i + 1], y1}, {xs[i], y1}};
            ctx.drawQuad(tex, c, {us[i], 0}, {us[i + 1], 1}, tint, Material::Mode::Normal);
        }
        return;
    }
    // No panel art: a rounded shape of the tint, as a fan around the centre.
    Affine2 toScreen = ctx.worldToScreen();
    float r = std::min(l.panelSize.x, l.panelSize.y) * 0.45f;
    const int kSteps = 8;
    std::vector<RenderVertex> v;
    v.push_back({toScreen.apply({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}), tint, {0, 0}});
    const Vec2 centres[4] = {
        {x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s <= kSteps; ++s) {
            // Corner 0, at the lower right, sweeps from -90 to 0 degrees, and each next corner
            // goes on 90 degrees further. The rim therefore runs in one direction, and the jumps
            // between corners form the straight sides.
            float a = (-90.0f + 90.0f * float(corner) + 90.0f * float(s) / kSteps) * kDeg2Rad;
            Vec2 p = centres[corner] + Vec2{std::cos(a), std::sin(a)} * r;
            v.push_back({toScreen.apply(p), tint, {0, 0}});
        }
    std::vector<int> idx;
    int rim = int(v.size()) - 1;
    for (int i = 1; i <= rim; ++i) {
        idx.push_back(0);
        idx.push_back(i);
        // Vertex 0 is the centre and the rim is 1 to 36 (4 corners of 9 points), so the last
        // triangle returns to 1 to close the shape.
        idx.push_back(i == rim ? 1 : i + 1);
    }
    ctx.drawGeometry(nullptr, v, idx, Material::Mode::Normal);
}

void Toast::draw(RenderContext& ctx) {
    float alpha = opacity();
    if (alpha <= 0) return;
    // Covers a toast drawn without attach having looked for the panel.
    if (!panelLooked_) {
        if (World* e = World::current()) panel_ = e->resources().sprite(kPanelSprite);
        panelLooked_ = true;
    }
    Vec2 screen = ctx.screenSize();
    float px = textPixelsFor(screen);
    Vec2 block = text_.empty() ? Vec2{0, px} : measureBlock(text_, int(px), screen.x);
    // The icon sits left of the text, as tall as two lines, with a gap of half a line.
    float iconSize = icon_ ? px * 2.2f : 0, gap = icon_ && !text_.empty() ? px * 0.5f : 0;
    // Icon, gap and text are laid out as one block, so the panel is centred on all of them
    // together.
    Vec2 content{block.x + iconSize + gap, std::max(block.y, iconSize)};
    Layout l = layout(screen, position_, content, px);

    Color panel = panelColor_;
    panel.a *= alpha;
    drawPanel(ctx, l, panel);
    if (icon_) {
        Vec2 mn{l.textMin.x, l.textMin.y + (l.textSize.y - iconSize) * 0.5f};
        Vec2 c[4] = {
            mn, {mn.x + iconSize, mn.y}, mn + Vec2{iconSize, iconSize}, {mn.x, mn.y + iconSize}};
        ctx.drawSprite(*icon_, c, {0, 0}, {1, 1}, Color{1, 1, 1, alpha}, Material::Mode::Normal);
    }
    if (text_.empty()) return;
    // From here the layout's text area means the text alone, no longer the whole content; the icon
    // above needed the old values.
    l.textMin = {l.textMin.x + iconSize + gap, l.textMin.y + (l.textSize.y - block.y) * 0.5f};
    l.textSize = block;

    TextStyle style;
    style.size = px;
    style.bold = kBold;
    style.color = textColor_;
    style.color.a *= alpha;
    style.alignment = TextAnchor::MiddleCenter;
    style.wrap = true;
    // A little slack, so rounding cannot wrap a line the measuring kept whole.
    Vec2 mn = l.textMin - Vec2{2, 0};
    Vec2 mx = l.textMin + l.textSize + Vec2{2, 0};
    Vec2 corners[4] = {mn, {mx.x, mn.y}, mx, {mn.x, mx.y}};
    TextRenderer::draw(ctx, text_, corners, style);
}

Toast& installToast(World& engine) {
    auto toast = std::make_shared<Toast>();
    auto& all = installed();
    // One entry per engine: installing again replaces the toast that current returns.
    std::erase_if(all, [&](const Installed& i) { return i.engine == &engine; });
    all.push_back({&engine, toast});
    World* e = &engine;
    // The render system may come after the toast: join it once it is there.
    engine.hooks().layout.push_back([toast, e] {
        RenderSystem* rs = RenderSystem::current();
        if (!rs || &rs->engine() != e || !toast->attach(*rs, *e)) return;
        rs->addOverlay([toast](RenderContext& ctx) { toast->draw(ctx); });
    });
    engine.hooks().endOfFrame.push_back([toast, e] { toast->advance(e->unscaledDeltaTime()); });
    // Matches by toast, not by engine, so a toast installed later for the same engine keeps its
    // entry.
    engine.hooks().shutdown.push_back([toast] {
        Toast* raw = toast.get();
        std::erase_if(installed(), [raw](const Installed& i) { return i.toast.get() == raw; });
    });
    return *toast;
}

}  // namespace quorvel
