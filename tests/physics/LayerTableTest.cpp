// The game's layer table: names, numbers and which layers touch, validated with file and path.

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"

#include <gtest/gtest.h>

#include "tests/support/TestFiles.h"

#include <string>
#include <vector>

namespace quorvel::testing {
namespace {

// Runs both stages, JSON text and then table, and reports success only if both pass. The && keeps
// an empty document from being dereferenced. The table is returned even on failure, so callers
// must look at ok first.
LayerTable parsed(const std::string& text, DataError& err, bool& ok) {
    LayerTable t;
    auto doc = parseJson(text, "physics/Layers.json", err);
    ok = doc && LayerTable::parse(*doc, "physics/Layers.json", t, err);
    return t;
}

TEST(LayerTable, NamesNumbersAndTouchingPairsComeFromTheFile) {
    DataError err;
    bool ok = false;
    LayerTable t = parsed(R"({ "layers": { "Default": 0, "Hair": 8, "Tool": 9, "Wash": 11 },
                               "collisions": { "Tool": ["Hair"] } })",
                          err, ok);
    ASSERT_TRUE(ok) << err.str();
    EXPECT_EQ(t.number("Tool"), 9);
    EXPECT_EQ(t.number("UI"), -1);
    // Tool lists only Hair, layer 8, so a single bit is left in its mask.
    EXPECT_EQ(t.mask(9), 1u << 8);
    // Both sides must allow a pair: no other layer touches Tool.
    EXPECT_EQ(t.mask(11), ~(1u << 9));
    // Hair has no list of its own and Tool allows it, so nothing is taken away, bit 9 included.
    EXPECT_EQ(t.mask(8), ~0u);
    EXPECT_EQ(t.mask(3), ~(1u << 9));  // unnamed layers follow the same rules
    // A table that was never parsed lets all layers touch.
    EXPECT_EQ(LayerTable().mask(9), ~0u);
}

TEST(LayerTable, ABadFileIsRejectedWithItsPath) {
    struct Case {
        const char* text;
        const char* path;
    };
    // Each path points at the offending entry, down to the index inside a list. A missing "layers"
    // is reported at the place it was expected, and of two layers sharing a number the later one
    // is blamed. Layer 32 is rejected because a 32-bit mask only has bits 0 to 31.
    const std::vector<Case> cases = {
        {R"([])", "/"},
        {R"({ "collisions": {} })", "/layers"},
        {R"({ "layers": { "Hair": 32 } })", "/layers/Hair"},
        {R"({ "layers": { "Hair": "8" } })", "/layers/Hair"},
        {R"({ "layers": { "Hair": 8, "Tool": 8 } })", "/layers/Tool"},
        {R"({ "layers": { "Hair": 8 }, "collision": {} })", "/collision"},
        {R"({ "layers": { "Hair": 8 }, "collisions": { "Tool": [] } })", "/collisions/Tool"},
        {R"({ "layers": { "Hair": 8 }, "collisions": { "Hair": ["Tool"] } })",
         "/collisions/Hair/0"},
        {R"({ "layers": { "Hair": 8 }, "collisions": { "Hair": "Hair" } })", "/collisions/Hair"},
    };
    for (const Case& c : cases) {
        DataError err;
        // Starts as true, so a false result has to come from the parse.
        bool ok = true;
        parsed(c.text, err, ok);
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(err.file, "physics/Layers.json") << c.text;
        EXPECT_EQ(err.path, c.path) << c.text << ": " << err.str();
        EXPECT_FALSE(err.message.empty());
    }
}

TEST(LayerTable, AMissingFileIsLoggedAndOnlyDefaultIsKnown) {
    auto root = freshTestFolder("layers");
    std::vector<std::string> lines;
    log::setSink([&](const std::string&, const std::string& line) { lines.push_back(line); });
    Resources res({root.string()});
    LayerTable t = LayerTable::load(res);
    // The sink captures the local lines by reference, so it is removed before any assertion can
    // leave the test early.
    log::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("physics/Layers.json"), std::string::npos) << lines[0];
    EXPECT_EQ(t.number("Default"), 0);
    EXPECT_EQ(t.number("Hair"), -1);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace quorvel::testing
