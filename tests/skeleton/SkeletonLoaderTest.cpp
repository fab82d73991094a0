/*
 * Checks how loadSkeletonData turns a JSON document into bones, slots, skins and clips, and how it
 * refuses a bad one. One test loads baseDoc unchanged and compares the result, including sampled
 * timeline values. The other runs once for each row of kBadCases: it makes a single change to a
 * new copy of baseDoc and expects no data and an error with the file, the JSON path and a message.
 * Changing baseDoc therefore affects both, as the rows point into it by index and name.
 */
#include "engine/skeleton/SkeletonData.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

// The document comes from baseDoc, so this path is just the label that errors carry back in
// err.file.
const char* kFile = "resources/skeletons/Figure.json";

// Parses anew on each call, so a case can alter its copy without touching the next. Names become
// indexes in file order: bones root 0, body 1, head 2; slots body 0, head 1, hat 2.
Json baseDoc() {
    return Json::parse(R"({
      "bones": [ { "name": "root" },
                 { "name": "body", "parent": "root", "y": 100, "scaleX": 2 },
                 { "name": "head", "parent": "body", "y": 50, "rotation": 15 } ],
      "slots": [ { "name": "body", "bone": "body", "attachment": "body" },
                 { "name": "head", "bone": "head", "attachment": "head", "color": [1, 0.5, 0.25] },
                 { "name": "hat", "bone": "head", "attachment": null } ],
      "skins": {
        "default": { "body": { "body": { "sprite": "Figure/body", "width": 100, "height": 200 } } },
        "kid": { "head": { "head": { "sprite": "Figure/head_kid", "x": 3, "rotation": 10 } } }
      },
      "animations": {
        "nod": {
          "bones": { "head": { "rotate": [ { "time": 0, "value": 0 },
                                           { "time": 0.5, "value": 10, "ease": "easeInOut" },
                                           { "time": 1, "value": 0 } ],
                               "scale": [ { "time": 0, "x": 2 } ] } },
          "slots": { "hat": { "attachment": [ { "time": 0, "name": "cap" },
                                              { "time": 0.75, "name": null } ],
                              "color": [ { "time": 0.2, "color": [0, 0, 0, 1] } ] } }
        },
        "pause": { "duration": 3 }
      }
    })");
}

TEST(SkeletonLoader, ReadsBonesSlotsSkinsAndAnimations) {
    DataError err;
    auto data = loadSkeletonData(baseDoc(), kFile, err);
    ASSERT_TRUE(data) << err.str();

    ASSERT_EQ(data->bones.size(), 3u);
    // Parent names are resolved to bone indexes, with -1 for a bone that has none.
    EXPECT_EQ(data->bones[0].parent, -1);
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[1].scaleX, 2);
    EXPECT_FLOAT_EQ(data->bones[1].scaleY, 1);
    EXPECT_FLOAT_EQ(data->bones[2].rotation, 15);

    ASSERT_EQ(data->slots.size(), 3u);
    EXPECT_EQ(data->slots[1].bone, 2);
    // The file gives three numbers; the missing alpha becomes 1.
    EXPECT_EQ(data->slots[1].color, Color(1, 0.5f, 0.25f, 1));
    // A null attachment is stored as an empty name, here and in attachment keys.
    EXPECT_EQ(data->slots[2].attachmentName, "");

    auto kid = data->findSkin("kid");
    ASSERT_TRUE(kid);
    // Attachments are looked up by slot index and name, so 1 is the head slot.
    auto head = kid->getAttachment(1, "head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->spritePath, "Figure/head_kid");
    EXPECT_FLOAT_EQ(head->x, 3);
    EXPECT_FLOAT_EQ(head->rotation, 10);
    EXPECT_FLOAT_EQ(head->width, 0);  // the sprite's own size, filled in later
    // A skin answers for its own entries and does not fall back to the default skin, which does
    // have this one.
    EXPECT_FALSE(kid->getAttachment(0, "body"));
    EXPECT_EQ(data->defaultSkin()->getAttachment(0, "body")->height, 200);

    const SkeletonClip* nod = data->findAnimation("nod");
    ASSERT_TRUE(nod);
    EXPECT_FLOAT_EQ(nod->duration, 1);  // the last key
    EXPECT_FLOAT_EQ(data->findAnimation("pause")->duration, 3);
    // A clip holds timelines for the bones it animates, not one per bone of the figure, so the
    // entry's bone field tells which it is.
    ASSERT_EQ(nod->bones.size(), 1u);
    const BoneTimeline& tl = nod->bones[0];
    EXPECT_EQ(tl.bone, 2);
    // A key's ease shapes the segment after it: 0 → 0.5 linear, 0.5 → 1 eased.
    EXPECT_FLOAT_EQ(sampleKeys(tl.rotate, 0.125f, 0), 2.5f);
    // A quarter into the eased segment, easeInOut gives 2 × 0.25² = 0.125, so the value has gone
    // from 10 down to 8.75. The linear sample above is a quarter of the way to 10.
    EXPECT_FLOAT_EQ(sampleKeys(tl.rotate, 0.625f, 0), 10 - 10 * (2 * 0.25f * 0.25f));
    // The single key sits at 0 and its value holds after it.
    EXPECT_EQ(sampleKeys(tl.scale, 0.5f, Vec2{}), Vec2(2, 1));  // y defaults to 1
    ASSERT_EQ(nod->slots.size(), 1u);
    // keyAt takes the latest key at or before the time: at 0.5 that is "cap", at 0.8 the null key
    // from 0.75.
    EXPECT_EQ(keyAt(nod->slots[0].attachment, 0.5f)->name, "cap");
    EXPECT_EQ(keyAt(nod->slots[0].attachment, 0.8f)->name, "");
    EXPECT_EQ(data->findAnimation("missing"), nullptr);
}

// One change to baseDoc and the error it must cause. The error path can differ from the changed
// place, because a fault is reported where the loader notices it.
struct BadCase {
    const char* what;
    const char* pointer;  // where the base document is changed
    const char* value;    // JSON put there
    const char* path;     // expected error path
    const char* message;  // part of the expected message
};

class SkeletonLoaderErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SkeletonLoaderErrors, NamesFileAndPath) {
    const BadCase& c = GetParam();
    Json doc = baseDoc();
    // The empty pointer replaces the whole document. A member that does not exist yet is created,
    // which is how the rows add misspelt fields and unknown names.
    doc[Json::json_pointer(c.pointer)] = Json::parse(c.value);
    DataError err;
    auto data = loadSkeletonData(doc, kFile, err);
    EXPECT_FALSE(data);
    // The three parts are compared separately: file and path must match exactly, the message needs
    // to contain the expected words.
    EXPECT_EQ(err.file, kFile);
    EXPECT_EQ(err.path, c.path);
    EXPECT_NE(err.message.find(c.message), std::string::npos) << err.str();
}

// Some rows break more than one thing, and the first fault met is the one expected. Renaming bone
// 2 to "body" also leaves two slots on a missing "head", yet the duplicate name is reported.
// Moving the first rotate key to 0.75 is reported at the second, whose 0.5 now comes too early. A
// missing member is named by the path it would have had.
const BadCase kBadCases[] = {
    {"root not an object", "", "[]", "/", "expected an object"},
    {"bones not an array", "/bones", "5", "/bones", "expected an array"},
    {"unknown parent", "/bones/2/parent", R"("neck")", "/bones/2/parent", "unknown bone \"neck\""},
    {"parent after child", "/bones",
     R"([{ "name": "root" }, { "name": "head", "parent": "body" },
         { "name": "body", "parent": "root" }])",
     "/bones/1/parent", "must come before its children"},
    {"duplicate bone", "/bones/2/name", R"("body")", "/bones/2/name", "duplicate bone name"},
    {"bone number as text", "/bones/1/y", R"("up")", "/bones/1/y", "expected a number"},
    {"slot on missing bone", "/slots/1/bone", R"("tail")", "/slots/1/bone", "unknown bone"},
    {"slot colour too short", "/slots/0/color", "[1, 1]", "/slots/0/color", "3 to 4 numbers"},
    {"misspelt slot field", "/slots/0/colour", "[1, 1, 1]", "/slots/0/colour", "unknown field"},
    {"skin names missing slot", "/skins/kid/tail", "{}", "/skins/kid/tail", "unknown slot"},
    {"sprite not a string", "/skins/default/body/body/sprite", "3",
     "/skins/default/body/body/sprite", "expected a string"},
    {"attachment without sprite", "/skins/kid/head/head", R"({ "width": 5 })",
     "/skins/kid/head/head/sprite", "missing"},
    {"negative size", "/skins/kid/head/head/height", "-1", "/skins/kid/head/head/height",
     "at least 0"},
    {"timeline names missing bone", "/animations/nod/bones/tail", R"({ "rotate": [] })",
     "/animations/nod/bones/tail", "unknown bone"},
    {"timeline names missing slot", "/animations/nod/slots/tail", "{}",
     "/animations/nod/slots/tail", "unknown slot"},
    {"keys out of order", "/animations/nod/bones/head/rotate/0/time", "0.75",
     "/animations/nod/bones/head/rotate/1/time", "out of order"},
    {"key without time", "/animations/nod/bones/head/rotate/1", R"({ "value": 3 })",
     "/animations/nod/bones/head/rotate/1/time", "missing"},
    {"unknown ease", "/animations/nod/bones/head/rotate/1/ease", R"("bouncy")",
     "/animations/nod/bones/head/rotate/1/ease", "unknown ease"},
    {"attachment key name bad", "/animations/nod/slots/hat/attachment/1/name", "4",
     "/animations/nod/slots/hat/attachment/1/name", "attachment name or null"},
    {"colour key without colour", "/animations/nod/slots/hat/color/0", R"({ "time": 0 })",
     "/animations/nod/slots/hat/color/0/color", "missing"},
    {"negative duration", "/animations/pause/duration", "-2", "/animations/pause/duration",
     "at least 0"},
};

// GoogleTest accepts letters, digits and underscores in these names and needs them to be unique,
// so two rows must not have texts that become equal here. "unknown parent" turns into
// unknown_parent.
INSTANTIATE_TEST_SUITE_P(Table, SkeletonLoaderErrors, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) {
                             std::string n;
                             for (const char* p = info.param.what; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

}  // namespace
}  // namespace quorvel
