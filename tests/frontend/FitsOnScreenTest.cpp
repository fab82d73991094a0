// Nothing is cut at an edge, in any language: on the title and the menu (its settings popup
// and language list open), every text fits its field whole at the size it shows, every
// picture lies inside the screen, and a background that covers the screen is no larger than
// it takes, so none of its art falls outside.

#include "engine/localization/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/MenuScript.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvel::testing {
namespace {

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(Vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
};

class FitsOnScreenTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
    }
    // The camera's view in world units.
    static Box view() {
        Camera* cam = Camera::main();
        Box b;
        b.add(cam->viewportToWorldPoint({0, 0, 0}).xy());
        b.add(cam->viewportToWorldPoint({1, 1, 0}).xy());
        return b;
    }
    // The world box of the object's own picture, if it shows one.
    static bool pictureBox(GameObject* o, Box& b) {
        bool picture = false;
        if (auto* img = o->getComponent<Image>(); img && img->enabled() && img->sprite) {
            Vec2 c[4];
            img->worldCorners(c);
            for (Vec2 p : c)
                b.add(p);
            picture = true;
        }
        if (auto* sr = o->getComponent<SpriteRenderer>(); sr && sr->enabled() && sr->sprite) {
            Vec2 size = sr->sprite->worldSize();
            Vec2 piv = sr->sprite->pivot;
            for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}})
                b.add(o->transform().localToWorld().apply(
                    {(corner.x - piv.x) * size.x, (corner.y - piv.y) * size.y}));
            picture = true;
        }
        return picture;
    }
    // Everything shown now that could be cut: texts, pictures, backgrounds.
    void check(const std::string& where) {
        const Box v = view();
        const float tol = 0.02f;
        engine().forEachLiveObject([&](GameObject* o) {
            if (!o->activeInHierarchy()) return;
            std::string at = where + ": " + o->name;
            if (auto* t = o->getComponent<Text>(); t && t->enabled() && !t->text.empty()) {
                auto* rect = dynamic_cast<RectTransform*>(&o->transform());
                ASSERT_TRUE(rect) << at;
                EXPECT_TRUE(Text::fits(t->text, t->shownSize(), t->bold, t->wrap, rect->rectSize()))
                    << at << ": \"" << t->text << "\" is cut at its field";
            }
            Box b;
            if (!pictureBox(o, b)) return;
            auto covers = [&](const Box& p) {
                return p.x0 <= v.x0 + tol && p.x1 >= v.x1 - tol && p.y0 <= v.y0 + tol &&
                       p.y1 >= v.y1 - tol;
            };
            // The props standing on a background are its art, shown and cut with it.
            for (Transform* up = o->transform().parent(); up; up = up->parent())
                if (Box pb; pictureBox(&up->gameObject(), pb) && covers(pb)) return;
            if (covers(b)) {
                EXPECT_TRUE(b.w() <= v.w() + tol || b.h() <= v.h() + tol)
                    << at << ": a background larger than the screen both ways (" << b.w() << " x "
                    << b.h() << " for " << v.w() << " x " << v.h()
                    << ") has its art cut at the edges";
            } else {
                EXPECT_TRUE(b.x0 >= v.x0 - tol && b.x1 <= v.x1 + tol && b.y0 >= v.y0 - tol &&
                            b.y1 <= v.y1 + tol)
                    << at << ": cut at the screen's edge (" << b.x0 << ".." << b.x1 << ", " << b.y0
                    << ".." << b.y1 << ")";
            }
        });
    }
};

TEST_F(FitsOnScreenTest, NothingIsCutAtAnEdgeInAnyLanguage) {
    for (Vec2 screen : {Vec2{640, 960}, Vec2{540, 1170}, Vec2{768, 1024}}) {
        for (int locale = 0; locale < 12; ++locale) {
            SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)) +
                         " locale " + std::to_string(locale));
            HeadlessHost::Config c;
            c.screenSize = screen;
            c.stringTables = {"Quorvel"};
            startHost(c);
            Localization::instance().selectLocale(locale);
            ASSERT_TRUE(openScene("TitleScene"));
            host->runSeconds(1.5f);
            check("title");
            ASSERT_TRUE(openScene("MenuScene"));
            host->runSeconds(1.5f);
            find<MenuScript>("MenuManager")->onBtnSet();
            host->runSeconds(1);
            engine().forEachLiveObject([](GameObject* o) {
                if (auto* d = o->getComponent<Dropdown>(); d && o->activeInHierarchy()) d->show();
            });
            host->step();
            check("menu settings");
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace quorvel::testing
