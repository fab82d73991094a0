// Texts: the font for each script, wrapping, alignment, outline, pixel size and the cache.
#include "../render/RenderFixture.h"

#include "engine/scene/RectTransform.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "tests/support/TestFiles.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Draws texts on a headless host and judges the result by its pixels; font choice and line
// wrapping are checked by calling TextRenderer directly. In a drawing test begin() sets up the
// screen, camera and overlay canvas, text() adds a Text to it, a host step renders the frame and
// litBox() reduces it to the bounds of the bright pixels. begin() has to come before text(), since
// the overlay is null until then. The scene file test works on loaded fields instead of pixels,
// with a host on its own folder.
struct Box {
    // Starts inside out, so the first lit pixel replaces all four bounds. With nothing lit they
    // keep these values, so test empty() before relying on them. Both ends are inclusive.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    int lit = 0;
    bool empty() const { return lit == 0; }
};

// The lit pixels of the frame (any channel above half).
Box litBox(HeadlessHost& h, int w, int hgt) {
    Box b;
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = h.pixel(x, y);
            // The brightest channel decides, so pure red or blue counts as lit just as white does.
            if (std::max({c.r, c.g, c.b}) < 0.5f) continue;
            ++b.lit;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
    return b;
}

class TextTest : public RenderTest {
protected:
    Canvas* overlay = nullptr;
    // May be called again within a test to start the next drawing; overlay then points at the new
    // canvas and later text() calls land there.
    void begin(Vec2 screen = {200, 200}) {
        start(screen);
        camera();
        overlay = canvas(Canvas::RenderMode::ScreenSpaceOverlay, 0);
    }
    // Nothing is drawn until the next host step, so a test can still change the returned Text.
    // Without `on` it goes on the overlay.
    Text* text(const std::string& s, int size, Vec2 rectSize, Canvas* on = nullptr) {
        GameObject* go = engine().createObject("Text", true);
        go->transform().setParent(&(on ? on : overlay)->transform(), false);
        // The cast relies on createObject having been asked for a rectangle, by its second
        // argument.
        dynamic_cast<RectTransform*>(&go->transform())->sizeDelta = rectSize;
        auto* t = go->addComponent<Text>();
        t->text = s;
        t->fontSize = size;
        return t;
    }
};

TEST(TextFonts, EachScriptGetsAFontThatCoversIt) {
    struct Case {
        const char* text;
        bool bold;
        const char* file;
    };
    // One font serves the whole text, so the mixed "Pick 색" needs the font that has the Korean
    // character. The CJK cases expect the same file whether bold or not, while Thai and Latin have
    // a bold file of their own.
    const Case cases[] = {
        {"안녕하세요", true, "wqy-microhei"},
        {"こんにちは", false, "wqy-microhei"},
        {"染发", true, "wqy-microhei"},
        {"Pick 색", true, "wqy-microhei"},
        {"สวัสดี", false, "/Loma.ttf"},
        {"สวัสดี", true, "/Loma-Bold.ttf"},
        {"Hello", true, "/DejaVuSans-Bold.ttf"},
        {"Hello", false, "/DejaVuSans.ttf"},
        {"Привет", false, "/DejaVuSans.ttf"},
    };
    // The names are matched as parts of a path. The leading slash and the extension keep
    // "/DejaVuSans.ttf" from matching the bold file.
    for (const Case& c : cases) {
        std::string f = TextRenderer::fontFor(c.text, c.bold);
        EXPECT_NE(f.find(c.file), std::string::npos) << c.text << " → " << f;
    }
    // Characters the script's font lacks send it to one that has them.
    std::string f = TextRenderer::fontFor("ㄅㄆㄇ", false);
    // Which font is chosen is left open; it only has to exist and not be the Latin one.
    EXPECT_FALSE(f.empty());
    EXPECT_EQ(f.find("DejaVu"), std::string::npos) << f;
    // The invalid byte at the end does not change the script found from the letters.
    EXPECT_EQ(scriptOf(decodeUtf8("abc\xff")), Script::Latin);
    EXPECT_EQ(decodeUtf8("a\xffz").size(), 3u) << "a bad byte reads as one replacement";
}

TEST_F(TextTest, KoreanAndThaiTextsDrawInsideTheirRectangles) {
    for (const char* s : {"안녕하세요", "สวัสดีครับ", "Hello"}) {
        begin();
        Text* t = text(s, 32, {180, 60});
        t->color = {1, 1, 0.5f};
        host->step();
        Box b = litBox(*host, 200, 200);
        EXPECT_GT(b.lit, 150) << s;
        // A 180 × 60 rectangle centred on the 200 × 200 screen covers x 10..190 and y 70..130.
        EXPECT_GE(b.x0, 10) << s;
        EXPECT_LE(b.x1, 190) << s;
        EXPECT_GE(b.y0, 70) << s;
        EXPECT_LE(b.y1, 130) << s;
        // Tinted by its colour.
        Box hit = b;
        // The middle of the box need not lie on a glyph, so the check is loose: the text's colour
        // has half as much blue as red, and blue must not exceed red.
        Color c = pixel((hit.x0 + hit.x1) / 2, (hit.y0 + hit.y1) / 2);
        EXPECT_LE(c.b, c.r) << s;
    }
}

TEST_F(TextTest, TheNineAlignmentsPlaceTheTextInTheRectangle) {
    // Rectangle 160 × 120 centred on the 200 × 200 screen: x 20..180, y 40..160.
    for (int a = 0; a < 9; ++a) {
        begin();
        Text* t = text("Ab", 30, {160, 120});
        t->alignment = TextAnchor(a);
        host->step();
        Box b = litBox(*host, 200, 200);
        // An empty box would feed its starting values into the offsets below.
        ASSERT_FALSE(b.empty()) << a;
        // The anchors run row by row from the upper left: 5 gives column 2 and row 1, the middle
        // of the right edge.
        int col = a % 3, row = a / 3;
        // How far the lit pixels are from where the alignment puts them.
        int offX = col == 0 ? b.x0 - 20 : col == 2 ? 180 - b.x1 : std::abs((b.x0 + b.x1) / 2 - 100);
        // Edge alignments measure the gap to that edge, and centred ones the distance of the box's
        // middle from 100.
        int offY = row == 0 ? b.y0 - 40 : row == 2 ? 160 - b.y1 : std::abs((b.y0 + b.y1) / 2 - 100);
        // The vertical limits are wider because a line is taller than its ink: "Ab" has no
        // descender, so a text on the bottom edge leaves a gap below it.
        EXPECT_LE(offX, col == 1 ? 3 : 6) << a;
        EXPECT_LE(offY, row == 0 ? 12 : row == 1 ? 6 : 14) << a;
        // The limits above let negative offsets through. A left edge at 15 gives an offset of -5
        // and passes there, but fails here.
        EXPECT_GE(b.x0, 20) << a;
        EXPECT_LE(b.x1, 180) << a;
        EXPECT_GE(b.y0, 40) << a;
        EXPECT_LE(b.y1, 160) << a;
    }
}

TEST(TextWrap, LinesFitTheWidthAndKeepEveryCharacter) {
    struct Case {
        std::string text;
        int width;
        std::string joiner;  // what joins the lines back into the text
    };
    // Where words are separated by spaces, the space at a break belongs to neither line and the
    // joiner puts it back. Japanese, Thai and the single long word break between characters, so
    // nothing is added.
    const Case cases[] = {
        {"the quick brown fox jumps over the lazy dog", 120, " "},
        {"머리를 예쁘게 감겨 주세요 그리고 말려요", 110, " "},
        {"日本語の文章はスペースなしで折り返します", 100, ""},
        {"ภาษาไทยไม่มีช่องว่างระหว่างคำเลยครับ", 90, ""},
        {"Supercalifragilisticexpialidocious", 80, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = TextRenderer::wrapLines(c.text, 20, true, c.width);
        EXPECT_GT(lines.size(), 1u) << c.text;
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            // Measured with the same size and weight as the wrapping, or the widths would not be
            // comparable.
            EXPECT_LE(TextRenderer::measure(lines[i], 20, true).x, c.width) << lines[i];
            std::vector<char32_t> cps = decodeUtf8(lines[i]);
            // An empty line would make front() below undefined.
            ASSERT_FALSE(cps.empty()) << c.text;
            // Thai vowel and tone marks stay on the letter they belong to.
            EXPECT_FALSE(cps.front() == 0x0E31 ||
                         (cps.front() >= 0x0E34 && cps.front() <= 0x0E3A) ||
                         (cps.front() >= 0x0E47 && cps.front() <= 0x0E4E))
                << lines[i];
            // The first line gets no joiner: "the quick" and "brown" become "the quick brown".
            joined += (i ? c.joiner : "") + lines[i];
        }
        // Catches characters lost, repeated or reordered at a break.
        EXPECT_EQ(joined, c.text);
    }
    // A width of 0 turns wrapping off, but a line break in the text still splits it.
    EXPECT_EQ(TextRenderer::wrapLines("one\ntwo", 20, true, 0),
              (std::vector<std::string>{"one", "two"}));
}

TEST_F(TextTest, WrappedTextGrowsDownAndUnwrappedStaysOnOneLine) {
    const std::string s = "wash dry cut and colour";
    begin();
    Text* t = text(s, 24, {100, 160});
    host->step();
    Box wrapped = litBox(*host, 200, 200);
    // The same Text is drawn again with only this field changed, so the new value must reach a
    // text that was already drawn.
    t->wrap = false;
    host->step();
    Box single = litBox(*host, 200, 200);
    EXPECT_GT(wrapped.y1 - wrapped.y0, 2 * (single.y1 - single.y0));
    // The rectangle is 100 wide and centred, so wrapped lines must stay within x 50..150.
    EXPECT_GE(wrapped.x0, 50);
    EXPECT_LE(wrapped.x1, 150);
    EXPECT_GT(single.x1 - single.x0, 100) << "overflows its rectangle sideways";
}

TEST_F(TextTest, OutlineDrawsAroundTheGlyphsInItsColour) {
    begin();
    Text* t = text("O", 60, {120, 120});
    host->step();
    // White and grey have equal channels and cannot match, so smoothed glyph edges are not
    // mistaken for the outline.
    auto reddish = [&] {
        int n = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                Color c = pixel(x, y);
                if (c.r > 0.6f && c.g < 0.3f) ++n;
            }
        return n;
    };
    EXPECT_EQ(reddish(), 0);
    Box plain = litBox(*host, 200, 200);
    t->outlineColor = {1, 0, 0, 1};
    host->step();
    EXPECT_GT(reddish(), 50);
    Box outlined = litBox(*host, 200, 200);
    // The outline widens the box on both sides; its pure red is bright enough for litBox.
    EXPECT_LT(outlined.x0, plain.x0);
    EXPECT_GT(outlined.x1, plain.x1);
}

TEST_F(TextTest, CanvasScaleSetsThePixelSize) {
    // A camera canvas designed for 400 × 400 on a 200 × 200 screen: 60 canvas units show as
    // 30 pixels, as large as a 30-pixel text on an overlay.
    begin();
    Camera* cam = Camera::main();
    Canvas* scaled = canvas(Canvas::RenderMode::ScreenSpaceCamera, 0, cam);
    auto* scaler = scaled->gameObject().addComponent<CanvasScaler>();
    // Width and height both give 200 / 400 = 0.5, so the 300 × 200 rectangle below also matches
    // the overlay's 150 × 100.
    scaler->referenceResolution = {400, 400};
    scaler->matchWidthOrHeight = 1;
    text("Hg", 60, {300, 200}, scaled);
    host->step();
    Box big = litBox(*host, 200, 200);
    // Starts over for the comparison, which is why the first box was measured before this.
    begin();
    text("Hg", 30, {150, 100});
    host->step();
    Box small = litBox(*host, 200, 200);
    EXPECT_NEAR(big.y1 - big.y0, small.y1 - small.y0, 1);
    EXPECT_NEAR(big.x1 - big.x0, small.x1 - small.x0, 1);
}

TEST_F(TextTest, TheCacheKeepsAtMostItsLimit) {
    begin();
    Text* t = text("", 20, {180, 40});
    // A new string each frame makes a new entry each time, so the loop runs 20 past the limit and
    // entries have to be dropped.
    for (size_t i = 0; i < TextRenderer::kTextCacheLimit + 20; ++i) {
        t->text = "n" + std::to_string(i);
        host->step();
        ASSERT_LE(TextRenderer::cachedTextCount(), TextRenderer::kTextCacheLimit);
    }
    // The newest text must still show after older ones were dropped.
    EXPECT_FALSE(litBox(*host, 200, 200).empty());
    // The count is static and can be read without a host. The Text pointer is dead from here on.
    host.reset();
    EXPECT_EQ(TextRenderer::cachedTextCount(), 0u) << "released with the renderer";
}

TEST_F(TextTest, SceneFilesSetTextFieldsAndRejectUnknownAlignments) {
    namespace fs = std::filesystem;
    fs::path root = freshTestFolder("quorvel-text");
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes/T.json") << R"({ "objects": [ { "name": "Label", "rect": {},
        "components": [ { "type": "Text", "text": "색", "fontSize": 30, "bold": false,
          "alignment": "LowerRight", "wrap": false, "outlineColor": [0, 0, 1, 1],
          "color": "#FF0000", "raycastTarget": true } ] } ] })";
    std::ofstream(root / "scenes/Bad.json") << R"({ "objects": [ { "name": "Label", "rect": {},
        "components": [ { "type": "Text", "alignment": "Sideways" } ] } ] })";
    start();
    HeadlessHost::Config c;
    // This folder is the only root, so "T" and "Bad" can only come from the files written above.
    c.resourceRoots = {root.string()};
    host = std::make_unique<HeadlessHost>(registry, c);
    DataError error;
    ASSERT_TRUE(host->loadScene("T", error)) << error.str();
    Text* t = find("Label")->getComponent<Text>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "색");
    EXPECT_EQ(t->fontSize, 30);
    EXPECT_FALSE(t->bold);
    EXPECT_EQ(t->alignment, TextAnchor::LowerRight);
    EXPECT_FALSE(t->wrap);
    EXPECT_EQ(t->outlineColor, (Color{0, 0, 1, 1}));
    // A colour given as six hex digits gets full alpha.
    EXPECT_EQ(t->color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(t->raycastTarget);
    EXPECT_FALSE(host->loadScene("Bad", error));
    // The error names the exact field by its path: first object, first component, alignment.
    EXPECT_NE(error.str().find("/objects/0/components/0/alignment"), std::string::npos)
        << error.str();
    fs::remove_all(root);
}

}  // namespace
