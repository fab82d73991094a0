// The customer's figure component: equips skin, worn sprites, tints, poses, animation
// sequences, self-removal, skin switches and the forms scenes call it by.

#include "character/CharacterTypes.h"
#include "character/EquipVisualComponent.h"
#include "engine/core/Log.h"
#include "tests/skeleton/FigureFixture.h"

#include <functional>
#include <memory>

namespace quorvel::testing {
namespace {

// Dresses a figure from its own creation step, as the scene managers do.
class SkinCaller : public Behaviour {
public:
    Handle<EquipVisualComponent> figure;
    void Awake() override {
        if (figure) figure->setSkin("character03");
    }
};

class EquipVisual : public FigureTest {
protected:
    void SetUp() override {
        FigureTest::SetUp();
        registerCharacterTypes(registry);
        registry.type<SkinCaller>("SkinCaller").field("figure", &SkinCaller::figure);
    }

    // An object with the small figure and its component; the texts add fields to each.
    static std::string figure(const std::string& equipFields, const std::string& animFields = "",
                              const std::string& name = "Figure") {
        return "{ \"name\": \"" + name +
               "\", \"components\": [ { \"type\": \"SkeletonAnimation\", \"skeletonData\": "
               "\"Fig\"" +
               animFields +
               " }, { \"type\": \"EquipVisualComponent\", \"templateSkinName\": \"base\"" +
               equipFields + " } ] }";
    }

    EquipVisualComponent* equip(const std::string& name = "Figure") {
        return component<EquipVisualComponent>(name);
    }
    SkeletonAnimation* fig(const std::string& name = "Figure") {
        return component<SkeletonAnimation>(name);
    }
    Skeleton& sk() { return *fig()->skeleton(); }
    int slot(const char* name) { return sk().findSlotIndex(name); }
    TrackEntry& current() { return *fig()->state()->current(0); }
    float headRotation() { return sk().findBone("head")->rotation; }
};

TEST_F(EquipVisual, WearsATemplateCopyThenTheListBeforeTheFirstFrame) {
    ASSERT_TRUE(load(figure(R"(, "equipAsset": [
        { "slot": "hat", "sprite": "Fig/cap", "color": [0, 1, 0, 1] },
        { "slot": "body", "sprite": "Fig/cap" },
        { "slot": "nope", "sprite": "Fig/cap" } ])")));
    // Created: the equips skin holds the template's entries and is worn.
    ASSERT_EQ(sk().skin(), equip()->equipsSkin);
    EXPECT_EQ(sk().skin()->name(), "Equips");
    EXPECT_EQ(sk().findSlot("hat")->attachment->x, 10);  // the template's hat, not the default's
    EXPECT_EQ(shown(sk(), "eyes"), "Fig/eyes");          // the template has none: default's

    host->step();
    const SkeletonSlot& hat = *sk().findSlot("hat");
    ASSERT_TRUE(hat.attachment);
    const RegionAttachment& worn = *hat.attachment;
    EXPECT_EQ(worn.spritePath, "Fig/cap");
    ASSERT_TRUE(worn.sprite);
    EXPECT_EQ(worn.width, 80);  // sized from the sprite, its pivot on the placement point
    EXPECT_EQ(worn.height, 50);
    EXPECT_EQ(worn.pivot, (Vec2{0.25f, 0}));
    EXPECT_EQ(worn.x, 10);  // placed like the template, without its scale
    EXPECT_EQ(worn.y, 20);
    EXPECT_EQ(worn.scaleX, 1);
    EXPECT_EQ(worn.scaleY, 1);
    EXPECT_EQ(equip()->equipsSkin->getAttachment(slot("hat"), "hat"), hat.attachment);
    // Tinted after every equip's refresh, so the later body equip keeps the hat's colour.
    EXPECT_EQ(hat.color, Color(0, 1, 0, 1));
    EXPECT_EQ(sk().findSlot("body")->color, Color::white());

    RecordingContext ctx;
    fig()->draw(ctx);
    EXPECT_EQ(ctx.sprites(), (std::vector<std::string>{"Fig/cap", "Fig/cap", "Fig/eyes"}));
}

TEST_F(EquipVisual, EquipWithoutSpriteRemovesFromTheSkinWornNow) {
    ASSERT_TRUE(load(figure("")));
    host->step();
    equip()->setSkin("character01");
    EXPECT_EQ(shown(sk(), "hat"), "Fig/hat_01");

    equip()->SetEquip({"hat", nullptr, Color::white()});
    // The data's shared skin lost its hat; the slot falls back to the default skin's.
    EXPECT_FALSE(sk().data().findSkin("character01")->getAttachment(slot("hat"), "hat"));
    EXPECT_EQ(shown(sk(), "hat"), "Fig/hat");
    EXPECT_TRUE(equip()->equipsSkin->getAttachment(slot("hat"), "hat"));  // not worn: untouched

    // Only the entry under the slot's name goes: the eyes' setup attachment stays.
    equip()->SetEquip({"eyes", nullptr, Color::white()});
    EXPECT_EQ(shown(sk(), "eyes"), "Fig/eyes");
}

TEST_F(EquipVisual, ShaderColoursLeaveTheLastOnTheWholeFigure) {
    ASSERT_TRUE(load(figure(R"(, "bShaderColor": true, "equipAsset": [
        { "slot": "hat", "sprite": "Fig/cap", "color": [1, 0, 0, 1] },
        { "slot": "body", "sprite": "Fig/cap", "color": [0, 0, 1, 1] } ])")));
    host->step();
    ASSERT_TRUE(fig()->propertyBlock().color);
    EXPECT_EQ(*fig()->propertyBlock().color, Color(0, 0, 1, 1));
    EXPECT_EQ(sk().findSlot("hat")->color, Color(1, 0.5f, 0.5f, 1));  // slots keep their own

    RecordingContext ctx;
    fig()->draw(ctx);
    ASSERT_FALSE(ctx.quads.empty());
    EXPECT_EQ(ctx.quads[0].tint, Color(0, 0, 1, 1));
}

TEST_F(EquipVisual, EquipChangesPutSlotColoursBackToSetup) {
    ASSERT_TRUE(load(figure("")));
    host->step();
    auto cap = std::make_shared<RegionAttachment>();
    struct Case {
        const char* name;
        std::function<void(EquipVisualComponent&)> change;
    };
    for (const Case& c : {
             Case{"Equip", [&](EquipVisualComponent& e) { e.Equip(slot("eyes"), "eyes", cap); }},
             Case{"UnEquip", [&](EquipVisualComponent& e) { e.UnEquip(slot("hat"), "hat"); }},
             Case{"InitEquip", [](EquipVisualComponent& e) { e.InitEquip(); }},
         }) {
        equip()->allChangeColor(Color(1, 0, 0, 1));
        c.change(*equip());
        for (const SkeletonSlot& s : sk().slots())
            EXPECT_EQ(s.color, s.data->color) << c.name << " " << s.data->name;
    }
    EXPECT_EQ(equip()->equipsSkin->size(), 0u);
}

TEST_F(EquipVisual, ChangePoseHoldsTheFrame) {
    ASSERT_TRUE(load(figure("", R"(, "animationName": "idle")")));
    host->step(5);
    equip()->ChangePose("x", 15);
    host->step();
    EXPECT_NEAR(headRotation(), 45, 1e-3f);  // frame 15 at 30 a second: 0.5 s into "x"
    EXPECT_EQ(sk().findBone("head")->x, 0);  // idle is gone at once, no fade
    host->step(30);
    EXPECT_NEAR(headRotation(), 45, 1e-3f);
    EXPECT_FLOAT_EQ(current().trackTime, 0.5f);

    equip()->ChangePose("x", 0);
    host->step();
    EXPECT_EQ(headRotation(), 0);
}

TEST_F(EquipVisual, StartPlaysOnceThenIdleWithoutAGapAndRestartCutsToIdle) {
    ASSERT_TRUE(load(figure("", R"(, "animationName": "idle")")));
    host->step();
    std::vector<std::string> completed;
    fig()->state()->onComplete([&](TrackEntry& e) { completed.push_back(e.name()); });

    equip()->StartSkeletonAnimation("x");
    double started = engine().time();
    EXPECT_FALSE(current().loop);
    ASSERT_TRUE(host->stepUntil([&] { return current().name() == "idle"; }, 120));
    // Idle started exactly where "x" ended: the rest of that frame is already idle's.
    float elapsed = float(engine().time() - started);
    EXPECT_NEAR(current().trackTime, elapsed - 1.0f, 1e-4f);
    EXPECT_TRUE(current().loop);
    EXPECT_EQ(completed, (std::vector<std::string>{"x"}));

    fig()->state()->defaultMix = 0.5f;
    equip()->setAnimation("x", false);
    host->step(20);
    ASSERT_GT(headRotation(), 10);  // fading in
    equip()->ReStartSkeletonAnimation();
    EXPECT_EQ(current().name(), "idle");
    EXPECT_EQ(current().mixDuration, 0);
    host->step();
    EXPECT_EQ(headRotation(), 0);  // nothing of "x" fades out
}

TEST_F(EquipVisual, AutoDestroyEndsALoopingFigureAtTheEndOfItsFirstLoop) {
    ASSERT_TRUE(load(figure("", R"(, "animationName": "x")") + ", " +
                     figure("", R"(, "animationName": "x")", "Other")));
    Handle<GameObject> figureObject(find("Figure"));
    Handle<GameObject> other(find("Other"));
    figureObject->sendMessage("setAutoDestroy", 1);
    host->runSeconds(0.9f);
    EXPECT_TRUE(figureObject);
    host->runSeconds(0.2f);
    EXPECT_FALSE(figureObject);
    EXPECT_TRUE(other);
}

TEST_F(EquipVisual, ThirdCustomerSetFromACreationStepShowsInThatFrame) {
    // The caller comes first in the file; the figure's component still wakes before it.
    ASSERT_TRUE(load(R"({ "name": "Menu", "components": [
            { "type": "SkinCaller", "figure": "Customer" } ] },
        { "name": "Customer", "components": [
            { "type": "SkeletonAnimation", "skeletonData": "Customer", "animationName": "idle" },
            { "type": "EquipVisualComponent", "templateSkinName": "character01" } ] })"));
    auto* customer = component<SkeletonAnimation>("Customer");
    ASSERT_TRUE(customer && customer->valid());
    EXPECT_EQ(customer->skeleton()->skin()->name(), "character03");

    auto countOf = [](const RecordingContext& ctx, const std::string& part) {
        int n = 0;
        for (const std::string& s : ctx.sprites())
            n += s.find(part) != std::string::npos;
        return n;
    };
    RecordingContext now;
    customer->draw(now);  // what this frame's drawing would show, before any step
    EXPECT_GT(countOf(now, "Character/character03/"), 10);
    EXPECT_EQ(countOf(now, "Character/character01/"), 0);

    host->step();
    RecordingContext next;
    customer->draw(next);
    EXPECT_EQ(next.sprites(), now.sprites());
}

TEST_F(EquipVisual, ScenesCallTheOperationsByName) {
    ASSERT_TRUE(load(figure("")));
    host->step();
    GameObject* go = find("Figure");
    std::vector<std::string> warnings;
    log::setSink([&](const std::string& level, const std::string& line) {
        if (level == "warn") warnings.push_back(line);
    });

    go->sendMessage("setAnimation", std::string("x/false"));
    EXPECT_EQ(current().name(), "x");
    EXPECT_FALSE(current().loop);
    go->sendMessage("setAnimation", std::string("idle/maybe"));
    EXPECT_EQ(current().name(), "x");
    EXPECT_EQ(warnings.size(), 1u);

    go->sendMessage("ChangePose", std::string("x/15"));
    EXPECT_FLOAT_EQ(current().trackTime, 0.5f);
    EXPECT_EQ(current().timeScale, 0);

    go->sendMessage("SetEquip", std::string("hat/Fig/cap"));
    EXPECT_EQ(shown(sk(), "hat"), "Fig/cap");
    go->sendMessage("UnEquip", std::to_string(slot("hat")) + "/hat");
    EXPECT_EQ(shown(sk(), "hat"), "Fig/hat");  // the default skin's

    go->sendMessage("ChangeColor", std::string("hat/0,1,0"));
    EXPECT_EQ(sk().findSlot("hat")->color, Color(0, 1, 0, 1));
    go->sendMessage("shaderChangeColor", std::string("#ff000080"));
    EXPECT_EQ(*fig()->propertyBlock().color, Color(1, 0, 0, 128 / 255.0f));

    go->sendMessage("setSkin", std::string("character01"));
    EXPECT_EQ(shown(sk(), "hat"), "Fig/hat_01");
    log::setSink(nullptr);
}

TEST_F(EquipVisual, UnloadReleasesSkeletonsNothingHolds) {
    ASSERT_TRUE(load(figure("")));
    host->step();
    write("skeletons/Spare.json", R"({ "bones": [ { "name": "root" } ] })");
    std::weak_ptr<const SkeletonDataAsset> spare;
    {
        DataError err;
        spare = loadSkeletonAsset(engine().resources(), "Spare", err);
    }
    ASSERT_FALSE(spare.expired());  // the cache holds it
    std::weak_ptr<Sprite> loose = engine().resources().sprite("Fig/cap");
    ASSERT_FALSE(loose.expired());
    find("Figure")->sendMessage("UnloadResourceAsset");
    host->step();
    EXPECT_FALSE(spare.expired());  // one frame end is not enough
    host->step();
    EXPECT_TRUE(spare.expired());
    EXPECT_TRUE(loose.expired());      // a picture nothing wears goes too
    EXPECT_TRUE(fig()->skeletonData);  // the figure's own stays
    DataError err;
    EXPECT_EQ(loadSkeletonAsset(engine().resources(), "Fig", err), fig()->skeletonData);
}

TEST_F(EquipVisual, BadEquipEntriesRejectTheScene) {
    struct Case {
        const char* entry;
        const char* path;
    };
    for (const Case& c : {
             Case{R"({ "slot": "hat", "colour": [1, 0, 0] })", "/equipAsset/0/colour"},
             Case{R"({ "sprite": "Fig/cap" })", "/equipAsset/0/slot"},
         }) {
        std::string error = loadError(figure(std::string(", \"equipAsset\": [ ") + c.entry + " ]"));
        EXPECT_NE(error.find("scenes/Test.json: /objects/0/components/1" + std::string(c.path)),
                  std::string::npos)
            << error;
    }
}

}  // namespace
}  // namespace quorvel::testing
