// The real tool and effect templates: what the tool code and the drag code rely on.

#include "character/EquipVisualComponent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "salon/KitScript.h"
#include "tests/tools/ToolFixture.h"
#include "tools/DryerScript.h"
#include "tools/DyeCombScript.h"
#include "tools/DyeScript.h"
#include "tools/GrowthScript.h"
#include "tools/KitHairPinScript.h"
#include "tools/KitHeadbandScript.h"
#include "tools/ScissorsScript.h"
#include "tools/ShampooScript.h"
#include "tools/ShowerScript.h"
#include "tools/StraightScript.h"
#include "tools/WaveScript.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel::testing {
namespace {

// What is known of the game's own tools beyond what every tool must be.
struct KnownTool {
    // The template's name without its "Tools/" prefix. The same string finds the tool's instance
    // in the test scene and is compared with its ObjectName.
    const char* name;
    // Tells whether the object's script has the class this tool needs. It is called through the
    // base pointer, after that pointer has been checked for null.
    std::function<bool(BaseObjectScript*)> isType;
    // Whether the first entry of EffectTemplates must be set. It is compared only for tools that
    // are dragged, because the loop leaves popup tools earlier.
    bool effectTemplate;
};

// Gives each table row a plain function to store. The dynamic_cast also accepts classes derived
// from T, and a null pointer yields false.
template <class T>
bool is(BaseObjectScript* b) {
    return dynamic_cast<T*>(b) != nullptr;
}

// Each row must match a template on a kit table of the real scene, or the test reports it by name.
// A tool on a table without a row here is still put through the general checks.
const KnownTool kKnownTools[] = {
    {"Shampoo", is<ShampooScript>, false},
    {"Shower", is<ShowerScript>, false},
    {"Dryer", is<DryerScript>, false},
    {"Scissors", is<ScissorsScript>, true},
    {"Growth", is<GrowthScript>, true},
    {"Straightener", is<StraightScript>, false},
    {"WaveIron", is<WaveScript>, false},
    {"Dye", is<DyeScript>, false},
    {"DyeComb", is<DyeCombScript>, false},
    {"HairpinKit", is<KitHairPinScript>, false},
    {"HeadbandKit", is<KitHeadbandScript>, false},
};

// Returns null for a tool that has no row, which callers take to mean that only the general checks
// apply.
const KnownTool* known(const std::string& name) {
    for (const KnownTool& k : kKnownTools)
        if (name == k.name) return &k;
    return nullptr;
}

// A tool of the salon's kit tables, as the scene file lists it: its template and the table's
// place in the controller's KitObjects (0 washing, 1 styling).
struct SceneTool {
    std::string name;
    int table;
};

// Reads the real scene file in two passes: first the KitObjects paths from the MainGameScript
// component, then the children of the object each path leads to. The tests therefore follow the
// salon's actual tables instead of a copied list.
std::vector<SceneTool> sceneTools() {
    std::ifstream in(std::filesystem::path(QUORVEL_RESOURCE_DIR) / "scenes" / "MainGameScene.json");
    // The two flags make malformed JSON throw and let the file contain comments.
    Json scene = Json::parse(in, nullptr, true, true);
    // Returns a pointer into the list it is given, so that list has to outlive the result. Below,
    // the lists belong to scene, which lives until the function returns.
    auto named = [](const Json& list, const std::string& name) -> const Json* {
        for (const Json& o : list)
            if (o.value("name", "") == name) return &o;
        return nullptr;
    };
    std::vector<std::string> tables;
    // Only top-level objects are searched for the controller, so it has to be a root of the scene.
    for (const Json& o : scene["objects"])
        for (const Json& c : o.value("components", Json::array()))
            if (c.value("type", "") == "MainGameScript") tables = c["KitObjects"];
    std::vector<SceneTool> tools;
    // The index is kept as the table number, so a path that leads nowhere is skipped without
    // renumbering the tables after it.
    for (size_t t = 0; t < tables.size(); ++t) {
        const Json* o = nullptr;
        // Walks the path one name at a time, starting from the scene's root objects and going on
        // in the children of the object just found.
        std::stringstream path(tables[t]);
        for (std::string part; std::getline(path, part, '/');)
            o = named(o ? (*o)["children"] : scene["objects"], part);
        if (!o) continue;
        // Children that are not tool templates are passed over. For "Tools/Dryer" under the first
        // path, substr(6) drops the prefix and the entry becomes {"Dryer", 0}.
        for (const Json& c : o->value("children", Json::array()))
            if (std::string tpl = c.value("template", ""); tpl.rfind("Tools/", 0) == 0)
                tools.push_back({tpl.substr(6), int(t)});
    }
    return tools;
}

class ToolTemplatesTest : public ToolTest {};

// Loads each tool found on the kit tables into one small scene and checks the parts that the
// scripts look up by name, by position among the children or by component. SCOPED_TRACE adds the
// tool's name to a failure.
TEST_F(ToolTemplatesTest, EveryToolIsBuiltTheWayTheToolCodeExpects) {
    const std::vector<SceneTool> tools = sceneTools();
    for (const KnownTool& k : kKnownTools)
        EXPECT_TRUE(std::any_of(tools.begin(), tools.end(),
                                [&](const SceneTool& t) { return t.name == k.name; }))
            << k.name << " is no longer on a kit table";
    // Joins one template reference per tool with commas, with none before the first, so the result
    // can be placed inside the Table's children array.
    std::string instances;
    for (const SceneTool& t : tools)
        instances += std::string(instances.empty() ? "" : ",") + R"({ "template": "Tools/)" +
                     t.name + R"(" })";
    // MainGameManager and MainCanvas carry the names that BaseObjectScript::Start searches for.
    // Renaming them here would leave the tools without their manager and canvas.
    ASSERT_TRUE(load(
        R"(
        { "template": "Services" },
        { "name": "Main Camera", "tag": "MainCamera", "transform": { "position": [0, 0, -10] },
          "components": [ { "type": "Camera" } ] },
        { "name": "MainGameManager", "components": [ { "type": "MainGameScript" } ] },
        { "name": "MainCanvas", "rect": {}, "components": [
            { "type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "Main Camera" },
            { "type": "CanvasScaler", "referenceResolution": [1280, 1920] } ],
          "children": [ { "name": "Table", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                          "children": [ )" +
        instances + " ] } ] }"));
    for (const SceneTool& t : tools) {
        SCOPED_TRACE(t.name);
        const KnownTool* k = known(t.name);
        GameObject* o = obj("Table/" + t.name);
        ASSERT_NE(o, nullptr);
        RectTransform* r = rectOf(o);
        ASSERT_NE(r, nullptr);
        // A tool must offer an area of at least 140 by 140 canvas units.
        EXPECT_GE(r->sizeDelta.x, 140);
        EXPECT_GE(r->sizeDelta.y, 140);
        auto* bo = o->getComponent<BaseObjectScript>();
        ASSERT_NE(bo, nullptr);
        if (k) {
            EXPECT_TRUE(k->isType(bo));
            // Of the washing tools only the dryer's tap closes an open popup.
            EXPECT_EQ(bo->TapClosesPopups, t.name != "Shampoo" && t.name != "Shower");
        }
        EXPECT_EQ(bo->ObjectName, t.name);
        // The picture is the first child: getSize measures it and the clips animate it.
        ASSERT_FALSE(o->children().empty());
        EXPECT_EQ(o->children()[0]->name, "Image");
        auto* img = o->children()[0]->getComponent<Image>();
        ASSERT_TRUE(img && img->sprite);
        EXPECT_EQ(bo->imgObject.get(), o->children()[0].get());
        // getSize returns the laid-out rectSize, so this also requires the layout to leave the
        // picture at its own sizeDelta.
        EXPECT_EQ(bo->getSize(), rectOf(o->children()[0].get())->sizeDelta);
        auto* anim = o->getComponent<Animator>();
        ASSERT_TRUE(anim && anim->controller);
        // The shared code plays "run" in slideDown and "stop" in runEnd, both by name, so a
        // renamed state would go unnoticed by the compiler.
        for (const char* s : {"init", "run", "shake", "stop"})
            EXPECT_TRUE(anim->hasState(s)) << s;
        EXPECT_EQ(anim->hasState("cut"), t.name == "Scissors");
        auto* drag = o->getComponent<DragDrop>();
        ASSERT_NE(drag, nullptr);
        EXPECT_TRUE(drag->TouchEnable);
        // Tap tools open a popup on the press; dragging them would only lock the salon.
        if (bo->OpensPopup >= 0) {
            EXPECT_FALSE(drag->DragEnable);
            EXPECT_FALSE(drag->crashObject);
            continue;
        }
        ASSERT_TRUE(drag->crashObject);
        auto* sensor = drag->crashObject->getComponent<KitScript>();
        ASSERT_NE(sensor, nullptr);
        // The sensor's group has to equal the index of the table the tool lies on, for example 1
        // for a styling tool.
        EXPECT_EQ(sensor->KitGroupKind, t.table);
        // A washing tool is heard for as long as it is held.
        EXPECT_EQ(!bo->LoopSound.empty(), t.table == 0);
        auto* box = drag->crashObject->getComponent<BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        // This is the script's own contact object, which beginAction hides and AniEnd shows again.
        // It must be a direct child of the tool.
        ASSERT_TRUE(bo->CrashObject);
        EXPECT_EQ(bo->CrashObject->parent(), o);
        // Only entry 0 is examined because startWashing and stopWashing use no other.
        EXPECT_EQ(!bo->EffectList.empty() && bo->EffectList[0] &&
                      bo->EffectList[0]->getComponent<ParticleSystem>(),
                  t.table == 0)
            << "the washing tools, and only they, show particles of their own";
        if (k) {
            EXPECT_EQ(!bo->EffectTemplates.empty() && bo->EffectTemplates[0], k->effectTemplate);
        }
        // Effect templates are referred to by path, so each one is validated here and a broken one
        // fails with the loader's message.
        for (const Prefab& p : bo->EffectTemplates) {
            DataError err;
            EXPECT_TRUE(engine().loader().validateTemplate(p.path, err)) << err.message;
        }
    }
    auto* comb = obj("Table/DyeComb")->getComponent<DyeCombScript>();
    ASSERT_TRUE(comb->imgDye && comb->centerPos);
    EXPECT_FALSE(comb->imgDye->gameObject().activeSelf());  // unloaded at the start
    // A frame runs before the drag flag is read. A comb without dye must not be draggable.
    host->step();
    EXPECT_FALSE(obj("Table/DyeComb")->getComponent<DragDrop>()->DragEnable);
    for (const char* iron : {"Straightener", "WaveIron"})
        EXPECT_TRUE(obj(std::string("Table/") + iron + "/Center")) << iron;
}

// Calls showEffect directly with a chosen grade and piece, so no drag or cut has to be played
// through first.
TEST_F(ToolTemplatesTest, CutEffectPicksItsAnimationByGradeAndTakesTheHairColour) {
    loadSalon(R"({ "template": "Tools/Scissors", "name": "RealScissors" })");
    auto* s = toolAt<ScissorsScript>("KitTable1/RealScissors");
    ASSERT_NE(s, nullptr);
    const Color hair{0.4f, 0.25f, 0.1f, 1};
    piece(1)->getComponent<SpriteRenderer>()->color = hair;
    s->crashHairObject = piece(1);
    // The order of the grades matters: no figure is removed between rounds, so the rounds for
    // grades 0, 1 and 2 find 1, 2 and 3 figures.
    for (const auto& [grade, animation] :
         std::vector<std::pair<int, std::string>>{{0, "effect2"}, {1, "effect1"}, {2, "effect1"}}) {
        SCOPED_TRACE(grade);
        s->curGrade = grade;
        // Empties the audio log so that the comparison below sees the sound of this round alone.
        clearAudio();
        s->showEffect();
        std::vector<SkeletonAnimation*> figures;
        // Figures are recognised by component and name prefix together. The newest is expected
        // last, which is why back() is examined.
        engine().forEachLiveObject([&](GameObject* o) {
            if (o->getComponent<EquipVisualComponent>() && o->name.rfind("CutEffect", 0) == 0)
                figures.push_back(o->getComponent<SkeletonAnimation>());
        });
        ASSERT_EQ(figures.size(), size_t(grade + 1));
        SkeletonAnimation* fig = figures.back();
        ASSERT_TRUE(fig && fig->state() && fig->state()->current(0));
        // Grade 2 and more keep the template's own animation ("effect1").
        EXPECT_EQ(fig->state()->current(0)->name(), animation);
        // The colour in the property block is optional, so it must be present before it is
        // compared with the piece's colour.
        ASSERT_TRUE(fig->propertyBlock().color);
        EXPECT_EQ(*fig->propertyBlock().color, hair);
        EXPECT_EQ(effectPlays(), std::vector<std::string>{"snd05"});
        // A figure without a parent is not moved, hidden or destroyed along with the tool.
        EXPECT_EQ(fig->gameObject().parent(), nullptr);
    }
    // Each removes itself when its animation ends.
    EXPECT_TRUE(host->stepUntil(
        [&] {
            // Counts with the same filter as above. The wait ends as soon as no figure is left and
            // fails if that takes too long.
            int n = 0;
            engine().forEachLiveObject([&](GameObject* o) {
                if (o->getComponent<EquipVisualComponent>() && o->name.rfind("CutEffect", 0) == 0)
                    ++n;
            });
            return n == 0;
        },
        600));
}

}  // namespace
}  // namespace quorvel::testing
