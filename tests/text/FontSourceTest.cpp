// Where text gets its fonts: the bundled list a build without a font configuration reads (a
// late file asked for once and used once it is there; a broken list reported by file and
// place), and the library's fallback when no face has every character of a text.
#include "engine/core/Log.h"
#include "engine/text/BundledFontSource.h"
#include "engine/text/FontLibrary.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

// Runs BundledFontSource and FontLibrary on real font files copied into a folder of the test's
// own. The source reaches that folder through callbacks, so a test decides which files exist, sees
// what was fetched and announces a new file by raising a counter. Log lines are captured through a
// sink and counted or searched. A test writes the list before it asks the source for a face. The
// sink and the library's source are process-wide, so each test has to take them down again.
const char* kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kLatinBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class FontSourceTest : public ::testing::Test {
protected:
    // Set while the fixture is constructed; the test is already current by then, so the folder can
    // carry its name.
    fs::path root = quorvel::testing::freshTestFolder("quorvel-fonts");
    std::vector<std::string> fetched, logged;
    // Read by the source through files.arrivals. A test raises it after putting a late file in
    // place.
    unsigned arrived = 0;

    void SetUp() override {
        // A skip returns from SetUp at once, but TearDown still runs, so it must cope with a sink
        // and source that were never set.
        for (const char* f : {kLatin, kLatinBold, kCjk})
            if (!fs::exists(f)) GTEST_SKIP() << f << " is not installed";
        // The CJK font is left out on purpose: it is the one that is missing until a test copies
        // it.
        fs::create_directories(root / "fonts");
        fs::copy_file(kLatin, root / "fonts/Latin.ttf");
        fs::copy_file(kLatinBold, root / "fonts/Latin-Bold.ttf");
        log::setSink([this](const std::string& level, const std::string& line) {
            logged.push_back(level + ": " + line);
        });
    }
    void TearDown() override {
        // The sink and the source's callbacks hold this fixture's pointer, so both go before the
        // fixture does.
        log::setSink(nullptr);
        FontLibrary::instance().setSource(nullptr);
        fs::remove_all(root);
    }
    void list(const std::string& text) { std::ofstream(root / "fonts/fonts.json") << text; }
    // Here "later" marks an entry whose file may be absent at first; asking for its face leads to
    // a fetch instead.
    static constexpr const char* kList = R"({
        "latin": { "regular": "fonts/Latin.ttf", "bold": "fonts/Latin-Bold.ttf" },
        "cjk": { "regular": "fonts/Cjk.ttc", "later": true } })";
    std::unique_ptr<BundledFontSource> source() {
        BundledFontSource::Files files;
        // An empty string means the file is not there yet. The check is made on each call, so a
        // file copied later is found.
        files.locate = [this](const std::string& p) {
            return fs::exists(root / p) ? (root / p).string() : std::string();
        };
        files.read = [this](const std::string& p, std::string& text) {
            std::ifstream in(root / p);
            if (!in) return false;
            std::stringstream ss;
            ss << in.rdbuf();
            text = ss.str();
            return true;
        };
        // Only records the request. The file stays missing until the test copies it, which keeps
        // the moment of arrival under its control.
        files.fetch = [this](const std::string& p) { fetched.push_back(p); };
        files.arrivals = [this] { return arrived; };
        return std::make_unique<BundledFontSource>(files);
    }
    // Counts lines, not occurrences: each comparison adds 0 or 1.
    size_t linesWith(const std::string& part) const {
        size_t n = 0;
        for (const auto& l : logged)
            n += l.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(FontSourceTest, ALateFontIsAskedForOnceAndUsedOnceItHasArrived) {
    list(kList);
    auto s = source();
    FontFace latin = s->primary(Script::Latin, false);
    EXPECT_EQ(latin.file, (root / "fonts/Latin.ttf").string());
    EXPECT_EQ(s->primary(Script::Latin, true).file, (root / "fonts/Latin-Bold.ttf").string());
    EXPECT_TRUE(s->covers(latin, decodeUtf8("Grown-ups: 3 + 5?")));
    EXPECT_FALSE(s->covers(latin, decodeUtf8("三加五")));

    // Asked twice while the file is missing, to show that the second request causes no second
    // fetch.
    EXPECT_TRUE(s->primary(Script::Cjk, false).file.empty());
    EXPECT_TRUE(s->primary(Script::Cjk, false).file.empty());
    EXPECT_EQ(fetched, std::vector<std::string>{"fonts/Cjk.ttc"});
    unsigned before = s->generation();

    // The file is in place before the counter moves, so a source that reacts to the arrival finds
    // it.
    fs::copy_file(kCjk, root / "fonts/Cjk.ttc");
    ++arrived;
    // Texts drawn before are cached and ask for no face again: the arrival alone tells them.
    EXPECT_NE(s->generation(), before) << "texts drawn without the font are not drawn again";
    FontFace cjk = s->primary(Script::Cjk, false);
    EXPECT_EQ(cjk.file, (root / "fonts/Cjk.ttc").string());
    EXPECT_TRUE(s->covers(cjk, decodeUtf8("家长请回答：三加五等于多少？")));
    EXPECT_NE(s->generation(), before) << "texts drawn without the font are not drawn again";
    EXPECT_EQ(fetched.size(), 1u);
}

TEST_F(FontSourceTest, ABrokenListIsReportedByFileAndPlaceAndGivesNoFaces) {
    // `where` is the text the log line must contain besides the list's name: the path of the bad
    // value, the unknown key, or, for JSON cut short, just the list's name again.
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {R"({ "latin": { "regular": 5 } })", "/latin/regular"},
        {R"({ "latin": { "regular": "fonts/Latin.ttf", "index": -1 } })", "/latin/index"},
        {R"({ "greek": { "regular": "fonts/Latin.ttf" } })", "greek"},
        {R"({ "latin": )", "fonts/fonts.json"},
    };
    for (const Case& c : cases) {
        logged.clear();
        list(c.text);
        // A new source for each case, so no faces or errors carry over from the list before.
        auto s = source();
        EXPECT_TRUE(s->primary(Script::Latin, false).file.empty()) << c.text;
        // Stops here on a mismatch, because the checks below read logged[0].
        ASSERT_EQ(logged.size(), 1u) << c.text;
        EXPECT_NE(logged[0].find("fonts/fonts.json"), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find(c.where), std::string::npos) << logged[0];
    }
}

TEST_F(FontSourceTest, TextNoFaceCoversIsDrawnWithTheDigitsFaceAndSaidOnce) {
    list(kList);  // the CJK font never arrives
    FontLibrary& lib = FontLibrary::instance();
    lib.setSource(source());
    const std::string question = "家长请回答：三加五等于多少？";
    EXPECT_FALSE(lib.canDraw(question));
    EXPECT_TRUE(lib.canDraw("3 + 5 = ?"));
    FontFace f = lib.faceFor(question, false);
    EXPECT_EQ(f.file, (root / "fonts/Latin.ttf").string()) << "a text with no face is blank";
    // A second text without a face; the count below stays at 1, so the message is not repeated for
    // each text.
    lib.faceFor("家长", false);
    EXPECT_EQ(linesWith("no font has every character"), 1u);
    EXPECT_NE(lib.font(f, 24), nullptr);
}

}  // namespace
