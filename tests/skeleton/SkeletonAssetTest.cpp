// Skeleton data assets: sprites resolved once per resource set, sizes from the pictures, and
// bad files rejected with the file and the JSON path.

#include "engine/skeleton/SkeletonAsset.h"
#include "tests/skeleton/FigureFixture.h"

namespace quorvel::testing {
namespace {

using SkeletonAssetLoad = FigureTest;

// Customer is not among the files the fixture writes, so it comes from the game's own resources
// behind the temporary folder.
TEST_F(SkeletonAssetLoad, CustomerWearsResolvedSpritesAndIsShared) {
    DataError err;
    auto asset = loadSkeletonAsset(engine().resources(), "Customer", err);
    ASSERT_TRUE(asset) << err.str();
    for (const char* skin :
         {"character01", "character02", "character03", "character04", "character05"})
        EXPECT_TRUE(asset->data->findSkin(skin)) << skin;
    for (const auto& skin : asset->data->skins)
        for (const Skin::Entry& e : skin->entries()) {
            // Checks every entry of every skin, since a skin that is not worn could otherwise hide
            // an unresolved sprite.
            ASSERT_TRUE(e.attachment->sprite) << skin->name() << "/" << e.name;
            EXPECT_EQ(e.attachment->sprite->path(), e.attachment->spritePath);
        }
    // Compares pointers: a second load of the same name must return the same asset, not an equal
    // copy.
    EXPECT_EQ(loadSkeletonAsset(engine().resources(), "Customer", err), asset);
}

TEST_F(SkeletonAssetLoad, AttachmentWithoutSizeTakesItsSprites) {
    write("Fig/dense.svg", svg(80, 60));
    // At 200 pixels per unit the 80 × 60 picture covers 0.4 × 0.3 world units, which is 40 × 30
    // skeleton pixels.
    write("Fig/dense.sprite.json", R"({ "pixelsPerUnit": 200 })");
    write("skeletons/Dense.json", R"({ "bones": [ { "name": "root" } ],
        "slots": [ { "name": "a", "bone": "root", "attachment": "a" } ],
        "skins": { "default": { "a": { "a": { "sprite": "Fig/dense" } } } } })");
    DataError err;
    auto fig = loadSkeletonAsset(engine().resources(), "Fig", err);
    ASSERT_TRUE(fig) << err.str();
    // Attachments are looked up by slot index and name. This asks the default skin, whose hat has
    // no size of its own, so the numbers are those of the 60 × 40 picture.
    auto hat = fig->data->defaultSkin()->getAttachment(fig->data->findSlot("hat"), "hat");
    EXPECT_EQ(hat->width, 60);
    EXPECT_EQ(hat->height, 40);
    auto body = fig->data->defaultSkin()->getAttachment(fig->data->findSlot("body"), "body");
    EXPECT_EQ(body->width, 100);  // the file's own size stays
    EXPECT_EQ(body->height, 200);

    // Skeleton pixels are 100 to the world unit: a denser picture is smaller on the figure.
    auto dense = loadSkeletonAsset(engine().resources(), "Dense", err);
    ASSERT_TRUE(dense) << err.str();
    auto a = dense->data->defaultSkin()->getAttachment(0, "a");
    EXPECT_EQ(a->width, 40);
    EXPECT_EQ(a->height, 30);
}

// Further animations come from files beside the skeleton, checked against its bones and slots.
TEST_F(SkeletonAssetLoad, AnimationFilesAddToTheSkeletonAndAreChecked) {
    // A printf pattern: the single %s receives the contents of the animationFiles array, and any
    // other percent sign in the text would have to be doubled.
    const char* figure = R"({ "animationFiles": [%s], "bones": [ { "name": "root" } ],
        "slots": [ { "name": "a", "bone": "root" } ],
        "animations": { "idle": { "duration": 1 } } })";
    // Takes the list as raw JSON, quotes included, so that a case can also pass something that is
    // not a string, such as 3. The filled text must fit the buffer, or it is cut short and no
    // longer parses.
    auto skeleton = [&](const std::string& name, const std::string& files) {
        char b[512];
        std::snprintf(b, sizeof b, figure, files.c_str());
        write("skeletons/" + name + ".json", b);
    };
    // No duration is given, so the last key, at 0.5 s, sets it.
    write("skeletons/More.json", R"({ "animations": { "react_nod": { "bones": { "root": {
        "rotate": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 10 } ] } } } } })");
    // Valid by itself, but it reuses the name idle, which the skeleton already defines.
    write("skeletons/Twice.json", R"({ "animations": { "idle": { "duration": 2 } } })");
    write("skeletons/NoBone.json", R"({ "animations": { "x": { "bones": { "arm": {
        "rotate": [ { "time": 0, "value": 0 } ] } } } } })");
    // An animation file may not bring bones of its own, not even an empty list.
    write("skeletons/Extra.json", R"({ "animations": {}, "bones": [] })");
    skeleton("Good", R"("More")");
    DataError err;
    auto good = loadSkeletonAsset(engine().resources(), "Good", err);
    ASSERT_TRUE(good) << err.str();
    ASSERT_TRUE(good->data->findAnimation("react_nod"));
    EXPECT_FLOAT_EQ(good->data->findAnimation("react_nod")->duration, 0.5f);
    // The skeleton's own animation remains beside the added one.
    EXPECT_TRUE(good->data->findAnimation("idle"));

    struct Case {
        const char* files;
        const char* expected;
    };
    int n = 0;
    // Faults inside an animation file are reported under that file's name and path. The last two
    // cases are faults of the list itself, so they point at its first element: a name that leaves
    // the folder, and a number.
    for (const Case& c : {
             Case{R"("Twice")", "skeletons/Twice.json: /animations/idle: duplicate animation"},
             Case{R"("NoBone")", "skeletons/NoBone.json: /animations/x/bones/arm: unknown bone"},
             Case{R"("Extra")", "skeletons/Extra.json: /bones: unknown field"},
             Case{R"("Gone")", "skeletons/Gone.json"},
             Case{R"("../Good")", "/animationFiles/0: expected the name of a file"},
             Case{R"(3)", "/animationFiles/0"},
         }) {
        SCOPED_TRACE(c.files);
        // Each case gets a fresh name, Bad0 to Bad5, so none can be answered by an asset loaded
        // for another.
        std::string name = "Bad" + std::to_string(n++);
        skeleton(name, c.files);
        DataError e;
        EXPECT_FALSE(loadSkeletonAsset(engine().resources(), name, e));
        // Looks for a part of the message, so a case can give just the file or path and leave the
        // rest of the wording open.
        EXPECT_NE(e.str().find(c.expected), std::string::npos) << e.str();
    }
}

TEST_F(SkeletonAssetLoad, BadFilesNameTheFileAndPath) {
    // Nothing writes a picture Fig/nope, while the rest of the file is valid, so only the missing
    // sprite is tested.
    write("skeletons/NoSprite.json", R"({ "bones": [ { "name": "root" } ],
        "slots": [ { "name": "body", "bone": "root", "attachment": "body" } ],
        "skins": { "default": { "body": { "body": { "sprite": "Fig/nope" } } } } })");
    write("skeletons/BadKey.json", R"({ "bones": [ { "name": "root" } ],
        "slots": [ { "name": "body", "bone": "root", "colour": [1, 1, 1] } ] })");
    // Ends inside the bones array, so it fails as JSON before any field is looked at.
    write("skeletons/Broken.json", R"({ "bones": [ )");
    struct Case {
        const char* name;
        const char* expected;
    };
    for (const Case& c : {
             // Absent is never written. For it and for Broken only the file name is expected, as
             // there is no field to point to.
             Case{"BadKey", "skeletons/BadKey.json: /slots/0/colour: unknown field"},
             Case{"Broken", "skeletons/Broken.json"},
             Case{"Absent", "skeletons/Absent.json"},
         }) {
        DataError err;
        EXPECT_FALSE(loadSkeletonAsset(engine().resources(), c.name, err)) << c.name;
        EXPECT_NE(err.str().find(c.expected), std::string::npos) << err.str();
    }

    // A missing picture does not take the figure down: it draws as a placeholder.
    DataError err;
    auto noSprite = loadSkeletonAsset(engine().resources(), "NoSprite", err);
    ASSERT_TRUE(noSprite) << err.str();
    auto body = noSprite->data->defaultSkin()->getAttachment(0, "body");
    // The sprite is a real object, not null, and its flag is what tells it from a loaded picture.
    ASSERT_TRUE(body && body->sprite);
    EXPECT_TRUE(body->sprite->placeholder);
    // The file gives no size, so the width of 100 comes from the placeholder.
    EXPECT_EQ(body->width, 100);

    // A scene naming a skeleton that is not there is rejected at its field.
    std::string error = loadError(R"({ "name": "F", "components": [
        { "type": "SkeletonAnimation", "skeletonData": "Absent" } ] })");
    // Had the scene loaded, the text would be "(loaded)", which fails this search as well.
    EXPECT_NE(error.find("no skeleton \"Absent\""), std::string::npos) << error;
}

}  // namespace
}  // namespace quorvel::testing
