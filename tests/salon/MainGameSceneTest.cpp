// The real salon scene loads with every object the controller and its peers address (the tools'
// tests play it).

#include "character/EquipVisualComponent.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "framework/GameManager.h"
#include "hair/BaseKitPopupScript.h"
#include "hair/ColorScript.h"
#include "hair/HairMainScript.h"
#include "hair/HairManagerScript.h"
#include "hair/HairPinScript.h"
#include "salon/DragDrop.h"
#include "salon/KitScript.h"
#include "salon/KitTableScript.h"
#include "salon/MainGameScript.h"
#include "salon/ShampooPosScript.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"

#include <filesystem>
#include <set>

namespace quorvel::testing {
namespace {

using GS = MainGameScript::GAMESTATE;

class MainGameSceneTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
        startHost(HeadlessHost::Config{});
    }
    MainGameScript* mgs() { return findComponent<MainGameScript>("MainGameManager"); }
};

TEST_F(MainGameSceneTest, LoadsWithTheObjectsTheControllerNeeds) {
    ASSERT_TRUE(openScene("MainGameScene"));
    host->step();
    MainGameScript* m = mgs();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->curHairObject);
    EXPECT_TRUE(m->ShampooPos);
    EXPECT_GE(m->ShampooPos->children().size(), 5u);
    ASSERT_EQ(m->KitObjects.size(), 2u);
    ASSERT_EQ(m->chairObjects.size(), 2u);
    EXPECT_EQ(m->checkObject.size(), 3u);
    EXPECT_TRUE(m->popupStoreExit);
    EXPECT_TRUE(m->pela);
    EXPECT_TRUE(m->crashPointEffect);
    // The dye sample is one image shared by the controller, the colour popup and the comb.
    ASSERT_TRUE(m->ColorObject);
    EXPECT_EQ(m->ColorObject->ImageDyeComb.get(), m->DyeSample.get());
    EXPECT_FALSE(m->DyeSample->gameObject().activeSelf());
    ASSERT_EQ(m->kitPopups.size(), 3u);
    auto* pins = m->kitPopups[2]->getComponent<HairPinScript>();
    ASSERT_NE(pins, nullptr);
    EXPECT_TRUE(pins->SelHairPinObject);
    EXPECT_FALSE(m->BtnKitNext->activeSelf());
    EXPECT_TRUE(m->KitObjects[0]->activeInHierarchy());
    EXPECT_FALSE(m->KitObjects[1]->activeInHierarchy());
    EXPECT_EQ(m->gameState, GS::SHAMPOO);
    EXPECT_TRUE(m->bShaking);
    // The canvas maps 100 units to one world unit, which the tools' moves rely on.
    GameObject* table = m->KitObjects[0].get();
    EXPECT_NEAR(table->transform().lossyScale().x, 0.01f, 1e-4f);
}

// Styling sensors only ever meet hair pieces, washing sensors the foam spots, even with a spot
// switched on right under a styling tool; a layer changed while playing takes effect at once.
TEST_F(MainGameSceneTest, StylingSensorsNeverMeetFoamSpotsAndWashingSensorsDo) {
    ASSERT_TRUE(openSalon(-1, 0));
    MainGameScript* m = mgs();
    m->KitObjects[1]->setActive(true);
    Transform* scissors = m->KitObjects[1]->transform().find("Scissors/Sensor");
    Transform* shampoo = m->KitObjects[0]->transform().find("Shampoo/Sensor");
    ASSERT_TRUE(scissors && shampoo);
    auto* styling = scissors->gameObject().getComponent<KitScript>();
    ASSERT_NE(styling, nullptr);
    ASSERT_GE(m->ShampooPos->children().size(), 2u);
    GameObject* underScissors = m->ShampooPos->children()[0].get();
    GameObject* underShampoo = m->ShampooPos->children()[1].get();
    auto* washed = underShampoo->getComponent<ShampooPosScript>();
    host->step();  // the styling tools start
    // As while both tools are dragged.
    for (Transform* sensor : {scissors, shampoo})
        sensor->gameObject().getComponent<BoxCollider2D>()->setEnabled(true);
    underScissors->setActive(true);
    underShampoo->setActive(true);
    washed->HP = 0;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            underScissors->transform().setPosition(scissors->position());
            underShampoo->transform().setPosition(shampoo->position());
            host->step();
        }
    };
    run(10);
    ASSERT_TRUE(scissors->gameObject().getComponent<BoxCollider2D>()->isActiveAndEnabled());
    EXPECT_FALSE(styling->curTriggerObject) << styling->curTriggerObject->name;
    EXPECT_GT(washed->HP, 0);

    scissors->gameObject().layer = shampoo->gameObject().layer;
    run(2);
    EXPECT_EQ(styling->curTriggerObject.get(), underScissors);
}

// The ending as the child sees it: the salon background and its props give way to the ending
// one, and after the tap the customer cheers while the ending effect plays over her, both on a
// loop.
TEST_F(MainGameSceneTest, TheEndingSwapsTheBackgroundAndPlaysTheCheerAndTheEffect) {
    ASSERT_TRUE(openSalon(-1, 0));
    MainGameScript* m = mgs();
    auto* bg = m->BGObject->getComponent<SpriteRenderer>();
    ASSERT_TRUE(bg && bg->sprite);
    const std::string endBG = host->engine().resources().sprite("MainGame/BG/End_BG")->path();
    EXPECT_NE(bg->sprite->path(), endBG);
    EXPECT_FALSE(m->EndingBGObject->activeSelf());
    EXPECT_FALSE(m->EndingEffect->activeSelf());
    ASSERT_TRUE(m->PropsObject);
    EXPECT_TRUE(m->PropsObject->activeInHierarchy());

    m->OnKitNextButton();
    host->runSeconds(1);
    m->OnKitNextButton();
    host->step();
    ASSERT_EQ(m->gameGroup, MainGameScript::GAMEGROUP::STEP3);
    EXPECT_EQ(bg->sprite->path(), endBG);
    EXPECT_TRUE(m->EndingBGObject->activeInHierarchy());
    EXPECT_FALSE(m->PropsObject->activeInHierarchy()) << "the salon's props are put away";

    m->btnEnding();
    host->runSeconds(0.5f);
    struct Figure {
        GameObject* object;
        const char* animation;
    };
    for (Figure f :
         {Figure{&m->pela->gameObject(), "ingame_end"}, Figure{m->EndingEffect.get(), "end"}}) {
        SCOPED_TRACE(f.animation);
        ASSERT_TRUE(f.object->activeInHierarchy());
        auto* fig = f.object->getComponent<SkeletonAnimation>();
        ASSERT_NE(fig, nullptr);
        TrackEntryPtr track = fig->state()->current(0);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->name(), f.animation);
        EXPECT_TRUE(track->loop);
        EXPECT_GT(track->trackTime, 0.3f);  // playing, not frozen
    }
}

// The hairpin, headband and colour popups close on a press outside them, as children expect; a
// press inside, or on a tool, is left to what was pressed.
TEST_F(MainGameSceneTest, AccessoryPopupsCloseOnAPressOutsideThem) {
    ASSERT_TRUE(openSalon(-1, 0));
    MainGameScript* m = mgs();
    m->OnKitNextButton();
    host->runSeconds(1.5f);
    auto screen = [](GameObject* o) {
        Vec3 s = Camera::main()->worldToScreenPoint(o->transform().position());
        return Vec2{s.x, s.y};
    };
    auto kit = [&](const char* name) { return m->KitObjects[1]->transform().find(name); };
    ASSERT_TRUE(kit("HairpinKit") && kit("HeadbandKit"));
    const Vec2 face = screen(m->curHairObject.get());  // no control there
    auto* side = m->kitPopups[2]->getComponent<HairPinScript>()->SelHairPinObject.get();

    host->tap(screen(&kit("HairpinKit")->gameObject()));
    ASSERT_TRUE(m->isKitPopupOpen(2));
    host->tap(screen(m->kitPopups[2]->getComponent<HairPinScript>()->Items[1].get()));
    EXPECT_TRUE(m->isKitPopupOpen(2)) << "a press inside chooses and stays";
    host->runSeconds(0.5f);
    ASSERT_TRUE(side->getComponent<BaseKitPopupScript>()->bOpen);
    host->tap(screen(side));
    EXPECT_TRUE(m->isKitPopupOpen(2)) << "the side popup belongs to the hairpin popup";
    host->tap(face);
    EXPECT_FALSE(m->isKitPopupOpen(2));
    host->runSeconds(1);
    EXPECT_FALSE(m->kitPopups[2]->activeSelf());
    EXPECT_FALSE(side->activeSelf());

    host->tap(screen(&kit("HeadbandKit")->gameObject()));
    ASSERT_TRUE(m->isKitPopupOpen(1));
    host->tap(screen(&kit("HairpinKit")->gameObject()));
    EXPECT_TRUE(m->isKitPopupOpen(2)) << "a press on the other kit swaps the popups";
    EXPECT_FALSE(m->isKitPopupOpen(1));
    host->runSeconds(0.5f);
    host->tap(screen(&kit("HeadbandKit")->gameObject()));
    host->runSeconds(0.5f);
    host->tap(face);
    EXPECT_FALSE(m->isKitPopupOpen(1));
    EXPECT_FALSE(m->isKitPopupOpen(2));

    // The colour popup: a swatch picks and stays, the comb (a tool) answers itself, the face
    // closes it.
    host->runSeconds(1);
    host->tap(screen(&kit("Dye")->gameObject()));
    ASSERT_TRUE(m->isKitPopupOpen(0));
    host->runSeconds(0.5f);
    host->tap(screen(m->ColorObject->Items[1].get()));
    EXPECT_TRUE(m->isKitPopupOpen(0)) << "a press inside chooses and stays";
    EXPECT_TRUE(m->DyeSample->gameObject().activeSelf());
    host->tap(face);
    EXPECT_FALSE(m->isKitPopupOpen(0));
    host->runSeconds(1);
    EXPECT_FALSE(m->kitPopups[0]->activeSelf());
}

}  // namespace
}  // namespace quorvel::testing

namespace quorvel::testing {
namespace {

// Each customer sits down in her own hairstyle: the salon makes the template at her stage, and
// every picture her zones show comes from that style.
TEST_F(MainGameSceneTest, EachCustomerWearsHerOwnHairstyle) {
    std::set<std::string> seen;
    for (int stage = 0; stage < 5; ++stage) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(openSalon(stage, 0));
        MainGameScript* m = mgs();
        ASSERT_EQ(m->styleObjects.size(), 5u);
        auto* hair = m->curHairObject->getComponent<HairMainScript>();
        ASSERT_NE(hair, nullptr);
        const std::string style = "Hair0" + std::to_string(stage + 1);
        EXPECT_EQ(hair->styleName, style);
        seen.insert(hair->styleName);
        for (const Handle<GameObject>& z : hair->HairObjects) {
            auto* zone = z->getComponent<HairManagerScript>();
            zone->changeHair(HairManagerScript::HAIRSTATE::NORMAL);
            for (int g = 0; g < int(zone->HairObjects.size()); ++g) {
                auto* sr = zone->pieceAt(g)->getComponent<SpriteRenderer>();
                ASSERT_TRUE(sr && sr->sprite);
                EXPECT_EQ(sr->sprite->path().rfind("MainGame/" + style + "/", 0), 0u)
                    << sr->sprite->path();
            }
        }
    }
    EXPECT_EQ(seen.size(), 5u);
}

}  // namespace
}  // namespace quorvel::testing
