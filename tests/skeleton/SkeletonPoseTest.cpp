/*
 * Builds small skeletons from JSON text and checks what posing and skins make of them. Text goes
 * through load() into shared SkeletonData, a Skeleton is made on it, and results are read back as
 * world points, sprite paths or drawn quads. A changed bone shows in world space only after
 * updateWorldTransform(), and a changed skin shows only after setSlotsToSetupPose(), so the tests
 * call these between a change and its check.
 */
#include "engine/skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

std::shared_ptr<SkeletonData> load(const char* text) {
    DataError err;
    auto data = loadSkeletonData(Json::parse(text), "test.json", err);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return one. On bad data the error text is reported and the null pointer is handed back.
    EXPECT_TRUE(data) << err.str();
    return data;
}

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// Looks through the collected draws rather than at the slot, so it tells what would really be
// drawn. A slot that yields no draw, such as one without an attachment, gives "(hidden)".
std::string spriteIn(const Skeleton& sk, const char* slot) {
    int index = sk.findSlotIndex(slot);
    for (const auto& d : sk.collectDraws())
        if (d.slot == index) return d.attachment->spritePath;
    return "(hidden)";
}

TEST(SkeletonPose, ChildBoneFollowsRotatedScaledParent) {
    auto data = load(R"({ "bones": [
        { "name": "root", "x": 100, "rotation": 90, "scaleX": 2 },
        { "name": "arm", "parent": "root", "x": 10, "rotation": -90, "scaleY": 3 } ] })");
    Skeleton sk(data);
    sk.updateWorldTransform();
    const Affine2& arm = sk.findBone("arm")->world;
    // (10, 0) in root space: scaled to (20, 0), turned to (0, 20), moved by (100, 0).
    expectNear(arm.apply({0, 0}), {100, 20});
    // (1, 0) in arm space is (10, -1) in root space, then (-(-1), 20) + (100, 0).
    expectNear(arm.apply({1, 0}), {101, 20});
    // (0, 1) in arm space is (13, 0) in root space: the parent's x scale stretches it.
    expectNear(arm.apply({0, 1}), {100, 26});

    // The world matrices keep the old pose until the update below. Without the turn, the arm's 10
    // is only scaled by 2 and moved by 100, which gives x = 120.
    sk.findBone("root")->rotation = 0;
    sk.updateWorldTransform();
    expectNear(sk.findBone("arm")->world.apply({0, 0}), {120, 0});
}

// Slot indices follow this order: body 0, head 1, hat 2. character01 replaces only the head while
// character02 replaces both pictures, which lets the tests tell a skin's own entry from the
// default's. The head's tint is not white, so a reset of its colour can be seen.
const char* kFigure = R"({
  "bones": [ { "name": "root" }, { "name": "head", "parent": "root", "y": 100 } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body", "color": [1, 1, 1, 1] },
             { "name": "head", "bone": "head", "attachment": "head", "color": [1, 0.8, 0.8, 1] },
             { "name": "hat", "bone": "head" } ],
  "skins": {
    "default": { "body": { "body": { "sprite": "Fig/body", "width": 100, "height": 200 } },
                 "head": { "head": { "sprite": "Fig/head", "width": 80, "height": 80 } } },
    "character01": { "head": { "head": { "sprite": "Fig/head_01", "width": 80, "height": 80 } } },
    "character02": { "head": { "head": { "sprite": "Fig/head_02", "width": 90, "height": 90 } },
                     "body": { "body": { "sprite": "Fig/body_02", "width": 100, "height": 200 } } }
  } })";

TEST(SkeletonPose, SkinSwitchShowsAtOnceAfterSetupPose) {
    Skeleton sk(load(kFigure));
    EXPECT_EQ(spriteIn(sk, "head"), "Fig/head");  // no skin worn: the default skin

    ASSERT_TRUE(sk.setSkin("character01"));
    EXPECT_EQ(spriteIn(sk, "head"), "Fig/head");  // slots keep what they show until reset
    sk.setSlotsToSetupPose();
    EXPECT_EQ(spriteIn(sk, "head"), "Fig/head_01");
    EXPECT_EQ(spriteIn(sk, "body"), "Fig/body");  // character01 has none: default's

    // Overwrites the setup tint, so the colour check below proves that the reset restores colours
    // as well as attachments.
    sk.findSlot("head")->color = Color(0, 0, 1, 1);
    ASSERT_TRUE(sk.setSkin("character02"));
    sk.setSlotsToSetupPose();
    EXPECT_EQ(spriteIn(sk, "head"), "Fig/head_02");
    EXPECT_EQ(spriteIn(sk, "body"), "Fig/body_02");
    EXPECT_EQ(sk.findSlot("head")->color, Color(1, 0.8f, 0.8f, 1));

    // An unknown name is refused and the skin already worn stays on.
    EXPECT_FALSE(sk.setSkin("character09"));
    EXPECT_EQ(sk.skin()->name(), "character02");

    // Draw order and hidden slots: the hat slot has no setup attachment.
    auto draws = sk.collectDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].slot, 0);
    EXPECT_EQ(draws[1].slot, 1);
    // The list holds slot indices from back to front and names all three, the hidden hat included.
    // With 1 first, the head becomes the first draw.
    sk.drawOrder() = {1, 0, 2};
    EXPECT_EQ(sk.collectDraws()[0].slot, 1);
}

TEST(SkeletonPose, OwnedSkinSeededFromTemplateFallsBackToDefault) {
    auto data = load(kFigure);
    Skeleton sk(data);
    auto equips = std::make_shared<Skin>("Equips");
    // Brings in both the head and the body of character02. Removing the body afterwards leaves
    // only the head overridden, so the body has to come from the default skin.
    equips->copyEntries(*data->findSkin("character02"));
    int head = sk.findSlotIndex("head");
    int body = sk.findSlotIndex("body");
    equips->removeAttachment(body, "body");
    sk.setSkin(equips);
    sk.setSlotsToSetupPose();
    EXPECT_EQ(spriteIn(sk, "head"), "Fig/head_02");
    EXPECT_EQ(spriteIn(sk, "body"), "Fig/body");

    // Clearing the owned skin leaves the shared one untouched.
    equips->clear();
    sk.setSlotsToSetupPose();
    EXPECT_EQ(spriteIn(sk, "head"), "Fig/head");
    EXPECT_TRUE(data->findSkin("character02")->getAttachment(head, "head"));
}

TEST(SkeletonPose, RemappedCloneSizesFromSpriteAndShiftsByPivot) {
    auto data = load(R"({
      "bones": [ { "name": "root", "x": 1000 } ],
      "slots": [ { "name": "cap", "bone": "root", "attachment": "cap" } ],
      "skins": { "default": { "cap": { "cap": {
          "sprite": "Fig/cap", "x": 10, "y": 20, "rotation": 90, "width": 100, "height": 50 } } } }
    })");
    Skeleton sk(data);
    auto tmpl = sk.findSlot("cap")->attachment;
    ASSERT_TRUE(tmpl);

    // The arguments are sprite, width, height and pivot. Name, position and rotation carry over
    // from the template, which itself must stay unchanged.
    auto clone = tmpl->remapped("Items/bow", 40, 30, {0, 0});
    EXPECT_EQ(clone->spritePath, "Items/bow");
    EXPECT_EQ(clone->name, "cap");
    EXPECT_EQ(tmpl->spritePath, "Fig/cap");
    EXPECT_FLOAT_EQ(tmpl->width, 100);

    auto skin = std::make_shared<Skin>("Equips");
    skin->setAttachment(0, "cap", clone);
    sk.setSkin(skin);
    sk.setSlotsToSetupPose();
    auto draws = sk.collectDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].attachment, clone.get());
    // Pivot (0, 0): the lower left sits on the placement point; the picture is turned 90°.
    expectNear(draws[0].quad[0], {1010, 20});
    // Corners run from the lower left along the picture's width. A turn of 90° maps (x, y) to (-y,
    // x), so (40, 0) becomes (0, 40) and lands at (1010, 60), and (40, 30) becomes (-30, 40) and
    // lands at (980, 60).
    expectNear(draws[0].quad[1], {1010, 60});
    expectNear(draws[0].quad[2], {980, 60});
    expectNear(draws[0].quad[3], {980, 20});

    skin->setAttachment(0, "cap", tmpl->remapped("Items/bow", 40, 30, {0.5f, 0.5f}));
    sk.setSlotsToSetupPose();
    // With a centred pivot the lower left is (-20, -15) before the turn and (15, -20) after it,
    // hence +15 and -20 from the placement point (1010, 20).
    expectNear(sk.collectDraws()[0].quad[0], {1010 + 15, 20 - 20});
    expectNear(sk.collectDraws()[0].quad[2], {1010 - 15, 20 + 20});
}

}  // namespace
}  // namespace quorvel
