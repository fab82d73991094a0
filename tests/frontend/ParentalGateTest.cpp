// Nothing leaves the game without a grown-up: the promotion links come from their data file
// (a tile without a link is hidden), and each one waits for the gate's sum to be answered.
#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"
#include "frontend/ParentalGate.h"
#include "frontend/TitleManagerScript.h"
#include "tests/frontend/FrontendFixture.h"

#include <random>
#include <set>

namespace quorvel::testing {
namespace {

// Drives the title's promotion tiles and the parental gate from the outside: a promotions file is
// written, the title scene opened, a tile tapped, and the gate answered through its keys. The
// results are read from the platform's list of opened addresses, the title's pause flag and the
// game's time scale. One test asks the gate directly, without the title, to measure random
// tapping. The rest check the question's words, since a sum that is unreadable, ambiguous or drawn
// without a font would shut adults out too. Locale, font source and log sink are shared by the
// process, so tests that replace the last two put them back themselves.
class Gate : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        host->step();  // the string tables
    }
    // The file must be in place before the scene opens, because the tiles are shown or hidden from
    // it.
    void openTitleWith(const std::string& promotions) {
        writeTextFile(root, "promotions.json", promotions);
        open("TitleScene");
    }
    TitleManagerScript* title() { return comp<TitleManagerScript>("TitleManager"); }
    ParentalGate* gate() { return comp<ParentalGate>("MainCanvas/ParentalGate"); }
    // The null check comes first so that a scene without a gate counts as not showing one.
    bool gateShows() { return gate() && gate()->gameObject().activeInHierarchy(); }
    // Object names count from 01, while the title's onAdClick counts from 0: tapTile(1) is the
    // tile whose link ends in /0.
    void tapTile(int n) {
        char name[48];
        std::snprintf(name, sizeof name, "MainCanvas/AdScrollView/Ad%02d", n);
        tapOn(name);
    }
};

TEST_F(Gate, ALinkOpensOnlyAfterTheRightAnswer) {
    openTitleWith(tenLinks());
    tapOn("MainCanvas/BtnAdScroll");
    host->runSeconds(0.5f);
    tapTile(1);
    ASSERT_TRUE(gateShows());
    EXPECT_TRUE(platform().openedURLs.empty());
    EXPECT_TRUE(title()->isPause);
    EXPECT_EQ(World::current()->timeScale(), 0);
    // Kept as a copy, because the label gets a new question after a wrong answer and the old one
    // is needed for comparison.
    std::string asked = comp<Text>("MainCanvas/ParentalGate/Panel/Question")->text;
    EXPECT_EQ(asked, ParentalGate::questionFor(gate()->first(), gate()->second()));
    EXPECT_EQ(asked.find_first_of("0123456789"), std::string::npos) << asked;  // words only

    // Reading the played sounds also empties the list, so this call drops those of the opening and
    // the next one sees only the answer's.
    played();
    answerGate(+1);  // wrong: stays shut, deaf for a moment, then asks something else
    EXPECT_TRUE(has(played(), "button"));
    EXPECT_TRUE(gateShows());
    EXPECT_TRUE(platform().openedURLs.empty());
    EXPECT_EQ(gate()->entered(), "");
    EXPECT_FALSE(gate()->takesKeys());
    // A key pressed during the pause is dropped, not kept for later: the entry is still empty
    // afterwards.
    gate()->pressDigit(1);
    EXPECT_EQ(gate()->entered(), "");
    host->runSeconds(ParentalGate::kPauseAfterWrong + 0.1f);  // on the clock: game time stands
    ASSERT_TRUE(gate()->takesKeys());
    EXPECT_NE(comp<Text>("MainCanvas/ParentalGate/Panel/Question")->text, asked);
    EXPECT_EQ(comp<Text>("MainCanvas/ParentalGate/Panel/Question")->text,
              ParentalGate::questionFor(gate()->first(), gate()->second()));

    // One right answer is not yet enough; a third digit is a wrong answer at once.
    gate()->pressDigit(1);
    gate()->pressDigit(1);
    // Sums go no higher than 9 + 9 = 18, so a third digit cannot belong to a right answer and the
    // gate need not wait for OK. Two digits alone are not judged yet.
    gate()->pressDigit(1);
    EXPECT_FALSE(gate()->takesKeys());
    host->runSeconds(ParentalGate::kPauseAfterWrong + 0.1f);
    // The numbers are read only now, after the pause has brought a new sum. For 7 and 8 the text
    // is "15", pressed as 1 and then 5.
    for (char d : std::to_string(gate()->first() + gate()->second()))
        gate()->pressDigit(d - '0');
    gate()->pressOk();
    EXPECT_TRUE(gateShows());
    // A right answer starts no pause, so the next sum can be answered at once.
    EXPECT_TRUE(gate()->takesKeys());
    EXPECT_TRUE(platform().openedURLs.empty());
    gate()->pressDigit(1);
    gate()->pressOk();  // one digit: wrong, and the answer before it counts no more
    EXPECT_FALSE(gate()->takesKeys());
    host->runSeconds(ParentalGate::kPauseAfterWrong + 0.1f);

    // The wrong entry above wiped the count, so this call has to give every right answer the gate
    // wants, not just the last one.
    answerGate();
    EXPECT_FALSE(gateShows());
    // Comparing the whole list also shows that the link was opened once and that no earlier
    // attempt left another behind.
    EXPECT_EQ(platform().openedURLs, std::vector<std::string>{"https://promo.quorvel.test/0"});
    EXPECT_FALSE(title()->isPause);
    EXPECT_EQ(World::current()->timeScale(), 1);
}

TEST_F(Gate, RandomTappingAlmostNeverGetsThrough) {
    // A child tapping the pad at random, between a tenth and half a second apart, up to
    // fifteen taps at a go; each run from its own seed.
    write("scenes/GateOnly.json", R"({ "objects": [ { "template": "Services" },
        { "name": "MainCanvas", "rect": {}, "components": [ { "type": "Canvas" } ],
          "children": [ { "template": "Popups/ParentalGate", "active": false } ] } ] })");
    // One step is a tenth of a second here, which gives the step counts below their length in
    // time.
    makeHost(0.1f);
    open("GateOnly");
    constexpr int kRuns = 5000;
    int passes = 0, pauses = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Seeding with the run's index makes the taps of a failing run repeatable. The raw
        // generator output is used with a remainder because its sequence is fixed by the standard,
        // unlike that of the library's distributions.
        std::mt19937 rng{unsigned(run)};
        bool passed = false;
        // The callback writes to a local of this round, so the gate must be done with it before
        // the round ends. If it is not called, the run counts as not passed.
        ParentalGate::ask([&passed](bool p) { passed = p; });
        ParentalGate* g = gate();
        ASSERT_TRUE(g);
        for (int tap = 0; tap < 15 && gateShows(); ++tap) {
            // One to five steps of 0.1 s, so 0.1 to 0.5 s between taps.
            host->step(1 + int(rng() % 5));
            // Thirteen equally likely keys: 0 to 9 are digits, the other three are clear, OK and
            // close. A close ends the run through the loop's condition.
            switch (int key = int(rng() % 13)) {
                case 10:
                    g->pressClear();
                    break;
                case 11:
                    g->pressOk();
                    break;
                case 12:
                    g->pressClose();
                    break;
                default:
                    g->pressDigit(key);
            }
            // Adds one for each tap after which the gate is still up but deaf, that is, within the
            // pause after a wrong answer.
            pauses += gateShows() && !g->takesKeys();
        }
        // Shuts a gate left open after fifteen taps, so that the next run starts with a fresh one
        // and no callback outlives its variable.
        if (gateShows()) g->pressClose();
        passes += passed;
    }
    // Guards the test itself: without wrong answers on the way, a low number of passes would only
    // mean that the taps did not reach the gate.
    EXPECT_GT(pauses, 0);
    EXPECT_LE(passes, kRuns / 5000);  // at most one run in five thousand
}

TEST_F(Gate, BackAndCloseCancelWithoutReachingTheTitle) {
    openTitleWith(tenLinks());
    tapOn("MainCanvas/BtnAdScroll");
    host->runSeconds(0.5f);
    // Both ways run in the same scene, so the second round also shows that the first cancel left
    // the tiles usable.
    for (bool byBack : {true, false}) {
        SCOPED_TRACE(byBack ? "back key" : "close button");
        tapTile(4);
        ASSERT_TRUE(gateShows());
        host->step();
        tapOn("MainCanvas/ParentalGate/Panel/Key1");  // half an answer, then away
        if (byBack) {
            host->pressBack();
        } else {
            tapOn("MainCanvas/ParentalGate/Panel/BtnClose");
        }
        host->step();
        EXPECT_FALSE(gateShows());
        EXPECT_TRUE(platform().openedURLs.empty());
        // The title opens this popup on the back key, so its staying shut shows that the gate kept
        // the press to itself.
        EXPECT_FALSE(at("MainCanvas/PopupExit")->activeSelf());  // the same key press
        EXPECT_FALSE(title()->isPause);
        EXPECT_EQ(World::current()->timeScale(), 1);
    }
}

TEST_F(Gate, EveryOpeningAsksANewSum) {
    openTitleWith(tenLinks());
    std::set<std::pair<int, int>> seen;
    // No sum can be 0 and 0, so the first comparison passes whatever is asked.
    std::pair<int, int> last{0, 0};
    for (int i = 0; i < 12; ++i) {
        title()->onAdClick(2);
        ASSERT_TRUE(gateShows());
        std::pair<int, int> sum{gate()->first(), gate()->second()};
        // Only neighbours must differ. A sum may come back later, which is why the count below
        // asks for more than 6 different ones out of 12 and not for 12.
        EXPECT_NE(sum, last);
        EXPECT_TRUE(sum.first >= 2 && sum.first <= 9 && sum.second >= 2 && sum.second <= 9);
        // The smallest sums allowed are such as 2 + 8 or 3 + 7; a pair like 4 + 5 = 9 would need
        // one digit only.
        EXPECT_GE(sum.first + sum.second, 10);  // two digits to tap
        // The assignment yields the stored pair, so one line both remembers it for the next round
        // and adds it to the set.
        seen.insert(last = sum);
        gate()->pressClose();
    }
    EXPECT_GT(seen.size(), 6u);
    EXPECT_TRUE(platform().openedURLs.empty());

    played();
    for (int idx : {10, -1})
        title()->onAdClick(idx);  // no such tile: a click, no gate, nothing opened
    EXPECT_EQ(played(), (std::vector<std::string>{"snd03", "snd03"}));
    EXPECT_FALSE(gateShows());

    // Paused: nothing at all.
    title()->openPopupExit();
    // Drops the sound of the popup opening, so that the empty list below speaks only for the three
    // calls.
    played();
    title()->onAdClick(0);
    title()->OnAdScroll();
    title()->NextScene();
    EXPECT_TRUE(played().empty());
    EXPECT_FALSE(gateShows());
    EXPECT_TRUE(platform().openedURLs.empty());
    EXPECT_FALSE(TransitionScript::Instance()->bTransition);
}

TEST_F(Gate, TheSumIsWrittenOutInWordsInEveryLanguage) {
    Localization& loc = Localization::instance();
    // Fixes the number of languages, since a locale missing from the list would otherwise go
    // untested without a failure.
    ASSERT_EQ(loc.availableLocales().size(), 12u);
    for (int i = 0; i < int(loc.availableLocales().size()); ++i) {
        loc.selectLocale(i);
        const std::string code = loc.availableLocales()[size_t(i)].code;
        std::set<std::string> words;
        for (int n = 2; n <= 9; ++n) {
            std::string w = loc.getString("Quorvel", "gate_n" + std::to_string(n));
            // A missing entry is expected to come back as its own key, so getting the key means
            // that the word is not there.
            EXPECT_NE(w, "gate_n" + std::to_string(n)) << code;
            EXPECT_EQ(w.find_first_of("0123456789"), std::string::npos) << code << " " << w;
            words.insert(w);
        }
        EXPECT_EQ(words.size(), 8u) << code;  // each number its own word
        std::string q = ParentalGate::questionFor(3, 8);
        // A brace left in the question means that a placeholder was not filled in.
        EXPECT_EQ(q.find('{'), std::string::npos) << code << ": " << q;
        EXPECT_NE(q.find(loc.getString("Quorvel", "gate_n3")), std::string::npos) << code;
        EXPECT_NE(q.find(loc.getString("Quorvel", "gate_n8")), std::string::npos) << code;
        if (code != "en") {
            // English has to stand at index 1: another language there would be compared with
            // itself and fail. The loop selects its own locale again at the top, so the switch
            // does not carry over.
            loc.selectLocale(1);
            EXPECT_NE(q, ParentalGate::questionFor(3, 8)) << code << " is not translated";
        }
    }
}

TEST(GateTexts, AQuestionThatCannotBeAskedRightIsRefusedForItsLocale) {
    // English sound, French broken as each case says; French then asks wholly in English.
    auto texts = [](const std::string& frQuestion, const std::string& frThree) {
        Localization::Texts t;
        t["gate_question"] = {{"en", "What is {0} plus {1}?"}, {"fr", frQuestion}};
        const char* en[] = {"two", "three", "four", "five", "six", "seven", "eight", "nine"};
        const char* fr[] = {"deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"};
        // The word for n sits at index n - 2. Both languages write 6 as "six", which is no clash,
        // as it is the same number.
        for (int n = 2; n <= 9; ++n)
            t["gate_n" + std::to_string(n)] = {{"en", en[n - 2]},
                                               {"fr", n == 3 ? frThree : fr[n - 2]}};
        return t;
    };
    struct Case {
        const char* what;
        Localization::Texts texts;
        const char* says;  // "" when nothing is refused
    };
    const Case cases[] = {
        {"sound", texts("{0} plus {1} ?", "trois"), ""},
        {"the first number twice", texts("{0} plus {0} ?", "trois"), "{0} and {1} once each"},
        {"no second number", texts("{0} plus ?", "trois"), "{0} and {1} once each"},
        {"a word twice", texts("{0} plus {1} ?", "deux"), "2 and 3 share the word \"deux\""},
        // A locale without a word of its own shows the English one: that may not repeat either.
        {"a word the same as an English one", texts("{0} plus {1} ?", "six"), "share the word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto refused = ParentalGate::checkTexts("Quorvel", c.texts);
        // The same broken texts pass under another table's name: the rules hold for the game's own
        // table only.
        EXPECT_TRUE(ParentalGate::checkTexts("Other", c.texts).empty());
        if (!*c.says) {
            EXPECT_TRUE(refused.empty());
            continue;
        }
        // Every gate text of the broken locale, none of the sound one.
        ASSERT_EQ(refused.size(), 9u);
        for (const auto& r : refused) {
            EXPECT_EQ(r.locale, "fr");
            EXPECT_NE(r.why.find(c.says), std::string::npos) << r.why;
        }
    }
}

TEST_F(Gate, RefusedTextsAreSaidWithTheirPlaceAndTheGateAsksInEnglish) {
    std::string table = R"({ "locales": [ { "code": "en", "name": "English" },
                                           { "code": "fr", "name": "Francais" } ],
        "entries": { "gate_question": { "en": "What is {0} plus {1}?", "fr": "{0} et {0} ?" })";
    const char* en[] = {"two", "three", "four", "five", "six", "seven", "eight", "nine"};
    for (int n = 2; n <= 9; ++n)
        table += ", \"gate_n" + std::to_string(n) + "\": { \"en\": \"" + en[n - 2] +
                 "\", \"fr\": \"mot\" }";
    write("localization/Quorvel.json", table + " } }");
    std::vector<std::string> errors;
    log::setSink([&](const std::string& level, const std::string& line) {
        if (level == "error") errors.push_back(line);
    });
    Localization& loc = Localization::instance();
    loc.initialize(engine(), {"Quorvel"}, "fr");
    // Loading must be finished before the sink is removed, or its errors would be missed.
    loc.waitUntilInitialized();
    log::setSink(nullptr);
    // Only the gate falls back to English; the chosen language itself stays French.
    ASSERT_EQ(loc.selectedLocale()->code, "fr");
    EXPECT_EQ(ParentalGate::questionFor(3, 8), "What is three plus eight?");
    ASSERT_EQ(errors.size(), 9u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("localization/Quorvel.json: /entries/gate_question/fr: the "
                             "question must hold {0} and {1} once each"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors.back().find("localization/Quorvel.json: /entries/gate_n9/fr: "),
              std::string::npos)
        << errors.back();
}

TEST_F(Gate, TilesWithoutALinkAreHiddenAndBadFilesShowNone) {
    // The link is the first of ten entries, so the count is right and only the link itself can be
    // at fault.
    auto oneLink = [](const std::string& link) {
        return "{ \"links\": [ \"" + link +
               "\", null, null, null, null, null, null, null, null, null ] }";
    };
    const std::string someLinks = R"({ "links": [ "https://promo.quorvel.test/a", null, null,
        "https://promo.quorvel.test/d", null, null, null, null, null, null ] })";
    struct Case {
        const char* what;
        std::string file;
        std::set<int> shown;  // tile numbers, 1 to 10
    };
    const Case cases[] = {
        {"two links", someLinks, {1, 4}},
        {"the game's own file", "", {}},
        {"plain http",
         R"({ "links": [ "http://promo.quorvel.test/a", null, null, null, null,
            null, null, null, null, null ] })",
         {}},
        {"nine entries",
         R"({ "links": [ null, null, null, null, null, null, null, null, null ] })",
         {}},
        {"a number",
         R"({ "links": [ 3, null, null, null, null, null, null, null, null, null ] })",
         {}},
        {"broken", "{ \"links\": [", {}},
        // Links the opener would refuse never show a tile.
        {"DEL", oneLink("https://promo.quorvel.test/\x7f"), {}},
        {"an escaped control character", oneLink("https://promo.quorvel.test/\\u0007"), {}},
        {"no host", oneLink("https:///x"), {}},
        {"a port without a host", oneLink("https://:443/x"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        log::setSink([&](const std::string& level, const std::string& line) {
            if (level == "error") errors.push_back(line);
        });
        // Takes away the file of the case before, which would otherwise still be read by a case
        // that writes none.
        std::filesystem::remove(root / "promotions.json");
        if (!c.file.empty()) {
            openTitleWith(c.file);
        } else {
            open("TitleScene");
        }
        log::setSink(nullptr);
        for (int n = 1; n <= 10; ++n) {
            char name[48];
            std::snprintf(name, sizeof name, "MainCanvas/AdScrollView/Ad%02d", n);
            EXPECT_EQ(at(name)->activeSelf(), c.shown.count(n) == 1) << name;
        }
        // With no tile to show, the button that leads to them is hidden as well.
        EXPECT_EQ(at("MainCanvas/BtnAdScroll")->activeSelf(), !c.shown.empty());
        bool bad = c.file != someLinks && !c.file.empty();
        EXPECT_EQ(!errors.empty(), bad);
        if (bad && !errors.empty()) {
            EXPECT_NE(errors[0].find("promotions.json"), std::string::npos) << errors[0];
        }
    }
}

// Only Latin letters and digits: what a machine without the CJK fonts can draw.
struct LatinOnlyFonts : FontSource {
    FontFace primary(Script s, bool) override {
        return s == Script::Latin ? FontFace{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}
                                  : FontFace{};
    }
    // Code points from U+3000 up are refused, which takes in the Chinese characters: U+4E09 fails,
    // while "A" at U+0041 passes. An empty face covers nothing.
    bool covers(const FontFace& f, const std::vector<char32_t>& cps) override {
        for (char32_t c : cps)
            if (c >= 0x3000) return false;
        return !f.file.empty();
    }
    // Even the best match is the Latin face, so a search for a substitute cannot find Chinese
    // either.
    FontFace bestCoverage(const std::vector<char32_t>&, bool b) override {
        return primary(Script::Latin, b);
    }
};

TEST_F(Gate, WithoutAFontForTheLanguageTheQuestionIsAskedInEnglishWords) {
    Localization& loc = Localization::instance();
    loc.selectLocale("zh-Hans");
    // Asked before the fonts are swapped, to have the Chinese question for comparison.
    const std::string own = ParentalGate::questionFor(3, 8);
    FontLibrary::instance().setSource(std::make_unique<LatinOnlyFonts>());
    std::vector<std::string> warnings;
    log::setSink([&](const std::string& level, const std::string& line) {
        if (level == "warn") warnings.push_back(line);
    });
    std::string asked = ParentalGate::questionFor(3, 8);
    // A second question under the same fonts, so that the single warning expected below shows it
    // is not repeated for each question.
    ParentalGate::questionFor(4, 5);
    log::setSink(nullptr);
    // Sink and font source are put back before the first check, as both outlive this test and the
    // sink refers to a local list.
    FontLibrary::instance().setSource(nullptr);
    EXPECT_NE(asked, own);
    loc.selectLocale("en");
    EXPECT_EQ(asked, ParentalGate::questionFor(3, 8));
    EXPECT_NE(asked.find(loc.getString("Quorvel", "gate_n8")), std::string::npos) << asked;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("zh-Hans"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace quorvel::testing
