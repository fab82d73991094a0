/*
 * Tests the animator controller loader from three sides: a valid document read back field by
 * field, the same document spoiled in one place per case, and the format note's example loaded
 * through a real file. The error cases address members of validDoc by JSON pointer, so reordering
 * or renaming its layers, states, keys or events changes what those cases hit.
 */
#include "engine/animation/AnimatorControllerData.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace quorvel {
namespace {

// Serves as the file name in error messages; the tests using it pass in JSON that is already
// parsed.
const char* kFile = "animations/Tool.json";

// The contents are picked to tell rules apart. The default state of the first layer is its second
// state, the second layer names no default, and the event at time 1 is written ahead of the two at
// 0.25, so a loader that ignored defaultState or skipped sorting would be noticed.
Json validDoc() {
    return Json::parse(R"({
      "layers": [
        { "name": "Base", "defaultState": "idle",
          "states": [ { "name": "run", "clip": "run", "speed": 2 },
                      { "name": "idle", "clip": "idle",
                        "behaviours": [ { "type": "DestroyOnExit" } ] } ] },
        { "name": "Wobble", "states": [ { "name": "shake", "clip": "idle" } ] }
      ],
      "clips": {
        "run": { "length": 1, "loop": true,
                 "curves": [ { "path": "Arm", "property": "localScale",
                               "keys": [ { "t": 0, "v": [1, 1], "ease": "easeIn" },
                                         { "t": 0.5, "v": [2, 2] } ] },
                             { "property": "rotation", "keys": [ { "t": 0, "v": 15 } ] } ],
                 "events": [ { "time": 1, "method": "AniEnd" },
                             { "time": 0.25, "method": "setActionInfo", "string": "object/animator/off" },
                             { "time": 0.25, "method": "TableMoveEnd", "int": 1 } ] },
        "idle": { "length": 0 }
      }
    })");
}

TEST(AnimatorControllerLoad, ReadsLayersStatesAndClips) {
    DataError err;
    auto data = loadAnimatorController(validDoc(), kFile, err);
    // Asserted rather than expected, since the lines below dereference the result.
    ASSERT_TRUE(data) << err.str();
    ASSERT_EQ(data->layers.size(), 2u);
    const AnimatorLayerDef& base = data->layers[0];
    // defaultState is kept as an index into states, here 1 for "idle", although the document gives
    // a name.
    EXPECT_EQ(base.states[static_cast<size_t>(base.defaultState)].name, "idle");
    EXPECT_EQ(base.states[1].behaviours, std::vector<std::string>{"DestroyOnExit"});
    EXPECT_EQ(data->layers[1].defaultState, 0);  // the first state when none is named
    EXPECT_FLOAT_EQ(base.states[0].speed, 2);
    // The "idle" state has no speed in the document, so this checks the default of 1.
    EXPECT_FLOAT_EQ(base.states[1].speed, 1);

    const AnimationClipDef& run = data->clipOf(base.states[0]);
    EXPECT_EQ(run.name, "run");
    EXPECT_TRUE(run.loop);
    ASSERT_EQ(run.curves.size(), 2u);
    EXPECT_EQ(run.curves[0].path, "Arm");
    EXPECT_EQ(run.curves[0].keys[0].ease, Ease::EaseIn);
    EXPECT_EQ(run.curves[0].keys[1].value.count, 2);
    // The second curve gives no path, which is read as an empty one.
    EXPECT_EQ(run.curves[1].path, "");
    EXPECT_EQ(run.curves[1].property, AnimProperty::Rotation);
    // Events come in time order; equal times keep their file order.
    ASSERT_EQ(run.events.size(), 3u);
    // The file lists AniEnd, setActionInfo, TableMoveEnd; sorting by time moves the first to the
    // end and leaves the other two as they were.
    EXPECT_EQ(run.events[0].method, "setActionInfo");
    EXPECT_EQ(run.events[0].arg, AnimationEventDef::Arg::String);
    EXPECT_EQ(run.events[0].stringValue, "object/animator/off");
    EXPECT_EQ(run.events[1].intValue, 1);
    EXPECT_EQ(run.events[2].method, "AniEnd");
    EXPECT_EQ(run.events[2].arg, AnimationEventDef::Arg::None);
}

// Spoils one member per case and checks that the load fails, that the error points at the right
// place and that the message names the reason.
TEST(AnimatorControllerLoad, RejectsBadDataWithItsPath) {
    struct Case {
        const char* pointer;  // what to change in the valid document
        const char* value;    // JSON text; nullptr removes the member
        const char* path;     // where the error must point
        const char* says;     // part of the message
    };
    // The error path can differ from the changed member. Moving the first key to 0.75 is reported
    // at the second key, which at 0.5 now comes too early, and making the clip of length 0 loop is
    // reported at its length. The cases that add curves to "idle" expect a path deeper than the
    // pointer, down to the bad value. 1e300 fits a double but overflows a float, hence "finite".
    const Case cases[] = {
        {"/extra", "1", "/extra", "unknown field"},
        {"/layers", "{}", "/layers", "expected an array"},
        {"/layers", "[]", "/layers", "at least one layer"},
        {"/clips", nullptr, "/clips", "missing"},
        {"/layers/1/name", "\"Base\"", "/layers/1/name", "duplicate layer"},
        {"/layers/0/states/0/colour", "1", "/layers/0/states/0/colour", "unknown field"},
        {"/layers/0/states/0/speed", "\"fast\"", "/layers/0/states/0/speed", "expected a number"},
        {"/layers/0/states/0/speed", "-1", "/layers/0/states/0/speed", "0 or more"},
        {"/layers/0/states/0/clip", "\"walk\"", "/layers/0/states/0/clip", "\"walk\""},
        {"/layers/0/states/1/name", "\"run\"", "/layers/0/states/1/name", "duplicate state"},
        {"/layers/0/defaultState", "\"sleep\"", "/layers/0/defaultState", "\"sleep\""},
        {"/layers/0/states/1/behaviours/0/type", "3", "/layers/0/states/1/behaviours/0/type",
         "expected a string"},
        {"/clips/idle/length", "-0.5", "/clips/idle/length", "0 or more"},
        {"/clips/idle/length", "\"long\"", "/clips/idle/length", "expected a number"},
        {"/clips/idle/loop", "true", "/clips/idle/length", "looping clip"},
        {"/clips/run/loop", "1", "/clips/run/loop", "true or false"},
        {"/clips/run/curves/0/property", "\"scale\"", "/clips/run/curves/0/property",
         "unknown property \"scale\""},
        {"/clips/run/curves/0/keys", "[]", "/clips/run/curves/0/keys", "at least one key"},
        {"/clips/run/curves/0/keys/0/ease", "\"bounce\"", "/clips/run/curves/0/keys/0/ease",
         "unknown ease \"bounce\""},
        {"/clips/run/curves/0/keys/0/v", "[1]", "/clips/run/curves/0/keys/0/v", "2 or 3 numbers"},
        {"/clips/run/curves/0/keys/1/v", "[1, 1, 1]", "/clips/run/curves/0/keys/1/v",
         "like the first key"},
        {"/clips/run/curves/0/keys/1/v/1", "\"x\"", "/clips/run/curves/0/keys/1/v/1",
         "expected a number"},
        {"/clips/run/curves/1/keys/0/v", "[15]", "/clips/run/curves/1/keys/0/v", "degrees"},
        {"/clips/run/curves/0/keys/1/t", "-0.1", "/clips/run/curves/0/keys/1/t", "from 0 to"},
        {"/clips/run/curves/0/keys/0/t", "0.75", "/clips/run/curves/0/keys/1/t", "time order"},
        {"/clips/run/curves/0/keys/1/t", "1.5", "/clips/run/curves/0/keys/1/t", "clip length 1"},
        {"/clips/run/curves/0/keys/1/v", nullptr, "/clips/run/curves/0/keys/1/v", "missing"},
        {"/clips/run/events/0/time", "1.01", "/clips/run/events/0/time", "clip length 1"},
        {"/clips/run/events/0/time", "-1", "/clips/run/events/0/time", "from 0 to"},
        {"/clips/run/events/0/method", nullptr, "/clips/run/events/0/method", "missing"},
        {"/clips/run/events/1/float", "0.5", "/clips/run/events/1/float", "at most one argument"},
        {"/clips/run/events/2/int", "1.5", "/clips/run/events/2/int", "expected an integer"},
        {"/clips/idle/curves",
         "[{\"property\": \"color\", \"keys\": [{\"t\": 0, \"v\": [1, 1, 1]}]}]",
         "/clips/idle/curves/0/keys/0/v", "4 numbers"},
        {"/clips/idle/curves",
         "[{\"property\": \"color\", \"keys\": [{\"t\": 0, \"v\": [255, 0, 0, 1]}]}]",
         "/clips/idle/curves/0/keys/0/v", "0 to 1"},
        {"/clips/idle/curves", "[{\"property\": \"active\", \"keys\": [{\"t\": 0, \"v\": 0.5}]}]",
         "/clips/idle/curves/0/keys/0/v", "0 or 1"},
        {"/clips/idle/curves", "[{\"property\": \"alpha\", \"keys\": [{\"t\": 0, \"v\": 1e300}]}]",
         "/clips/idle/curves/0/keys/0/v", "finite"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case keeps one case's change from reaching the next.
        Json doc = validDoc();
        Json::json_pointer ptr(c.pointer);
        // Indexing by pointer creates a member that is not there yet, which is how cases such as
        // "/extra" add a field. Removal goes through the parent object and erases the last part of
        // the pointer by name.
        if (c.value)
            doc[ptr] = Json::parse(c.value);
        else
            doc[ptr.parent_pointer()].erase(ptr.back());
        DataError err;
        auto data = loadAnimatorController(doc, kFile, err);
        // The checks in this loop do not stop the test, so one run shows the failing cases
        // together, each labelled with its pointer.
        EXPECT_FALSE(data) << c.pointer;
        EXPECT_EQ(err.path, c.path) << c.pointer << ": " << err.str();
        std::string where = kFile;  // appended: GCC 12 warns falsely on a chain of additions
        where += ": ";
        where += c.path;
        where += ": ";
        // The full text has to hold file, path and message start in this order, for example
        // "animations/Tool.json: /layers: ".
        EXPECT_NE(err.str().find(where), std::string::npos) << err.str();
        // Looks in the bare message, not the full text, so that words in the file name or path
        // cannot satisfy the check.
        EXPECT_NE(err.message.find(c.says), std::string::npos) << c.pointer << ": " << err.str();
    }
}

// The example in the format note must load as it stands.
TEST(AnimatorControllerLoad, FormatNoteExampleLoadsFromAFile) {
    // The note is found relative to this source file, so the source tree has to be present when
    // the test runs.
    std::filesystem::path note =
        std::filesystem::path(__FILE__).parent_path() / "../../engine/animation/FORMAT.md";
    std::ifstream in(note);
    ASSERT_TRUE(in) << note;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    size_t from = text.find("```json\n");
    ASSERT_NE(from, std::string::npos);
    // Skips the 8 characters of the opening fence with its line break. The example ends at the
    // next fence, so the first JSON block of the note is the one tested.
    from += 8;
    std::string example = text.substr(from, text.find("```", from) - from);

    std::filesystem::path tmp =
        quorvel::testing::freshTestFolder("quorvel-animation-example") / "Example.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(tmp) << example;
    DataError err;
    // The first name is the file to open, the second the one that errors carry.
    auto data = loadAnimatorControllerFile(tmp.string(), "animations/Example.json", err);
    // Removed ahead of the assertion so that a failure leaves no file behind. The load of a
    // missing file further down also depends on it being gone.
    std::filesystem::remove(tmp);
    ASSERT_TRUE(data) << err.str();
    const AnimationClipDef& init = data->clips.at(0);
    EXPECT_EQ(init.events.front().method, "setAniAction");  // 0.2 sorts before 0.5
    EXPECT_EQ(init.curves.at(0).property, AnimProperty::LocalScale);

    auto missing = loadAnimatorControllerFile(tmp.string(), "animations/Gone.json", err);
    EXPECT_FALSE(missing);
    EXPECT_EQ(err.file, "animations/Gone.json");
}

}  // namespace
}  // namespace quorvel
