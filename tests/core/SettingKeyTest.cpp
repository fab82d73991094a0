// A declared setting reads its default while nothing is stored, and keeps its value within its
// range both ways: neither an edited file nor a caller can put one outside it.
#include "engine/settings/SettingKey.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quorvel;

TEST(SettingKey, ReadsTheDefaultWhenAbsentAndKeepsEveryValueInRange) {
    constexpr SettingKey volume{"Volume", 80, 0, 100};
    struct Case {
        std::optional<int> inFile;  // what an older or edited file holds
        int read;
    };
    for (Case c : {Case{std::nullopt, 80}, Case{40, 40}, Case{0, 0}, Case{100, 100}, Case{250, 100},
                   Case{-3, 0}}) {
        SCOPED_TRACE(c.inFile ? *c.inFile : -999);
        Settings s("");
        if (c.inFile) s.setInt("Volume", *c.inFile);
        EXPECT_EQ(volume.stored(s), c.inFile.has_value());
        EXPECT_EQ(volume.read(s), c.read);
    }
    Settings s("");
    for (auto [written, kept] : {std::pair{120, 100}, std::pair{-5, 0}, std::pair{55, 55}}) {
        volume.write(s, written);
        EXPECT_EQ(s.getInt("Volume"), kept) << written;
    }
}
