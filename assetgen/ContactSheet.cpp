/*
 * Gathers the PNG and SVG files under a list of root folders and draws them onto one or two
 * overview pictures for checking by eye. collect() builds one list of entries, and both sheets are
 * made from it. The first sheet is a plain grid with every entry in a labelled cell. The optional
 * second one picks out the hair pictures by their path, reads each one's pivot from a sidecar and
 * layers them round a drawn head. Both sheets share load(), fit() and label(), and failures travel
 * back as a false result with the reason in the shared error object.
 */
#include "ContactSheet.h"

#include "Draw.h"
#include "Text.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace assetgen {

namespace {

namespace fs = std::filesystem;

// Both sheets open their font from this fixed path, and each gives up with false when that fails.
const char* kLabelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Entry {
    std::string rel;   // relative to its root, without extension
    std::string file;  // full path
};

// Entries are sorted within a root, while the roots keep the order they were given in. hairSheet()
// relies on that order: when two roots hold the same hair path, the later root's picture replaces
// the earlier one. A root that is not a folder drops everything gathered so far and sets the error
// message, which is how the caller tells this from an empty result.
std::vector<Entry> collect(const std::vector<std::string>& roots, quorvel::DataError& error) {
    std::vector<Entry> all;
    for (const std::string& root : roots) {
        std::error_code ec;
        if (!fs::is_directory(root, ec)) {
            error.message = root + ": not a folder";
            return {};
        }
        std::vector<Entry> here;
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            fs::path p = it->path();
            std::string ext = p.extension().string();
            if (ext != ".png" && ext != ".svg") continue;
            fs::path rel = fs::relative(p, root, ec);
            // Only the last extension goes, so "1.mask.png" becomes "1.mask". The dot that is left
            // lets hairSheet() recognise masks.
            rel.replace_extension();
            here.push_back({rel.generic_string(), p.string()});
        }
        std::sort(here.begin(), here.end(),
                  [](const Entry& a, const Entry& b) { return a.rel < b.rel; });
        all.insert(all.end(), here.begin(), here.end());
    }
    return all;
}

// Gives nullopt when SDL_image cannot read the file. IMG_GetError() then holds the reason until a
// later SDL call changes it, so report it straight away.
std::optional<Image> load(const std::string& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return std::nullopt;
    auto img = Image::fromSurface(s);
    SDL_FreeSurface(s);
    return img;
}

// The squares are counted from the box's own corner, so the pattern starts the same way in every
// cell. It lets transparent and very pale parts of a picture show up.
void checker(Image& img, IBox b, int cell) {
    for (int y = std::max(0, b.y0); y < std::min(img.height(), b.y1); ++y)
        for (int x = std::max(0, b.x0); x < std::min(img.width(), b.x1); ++x) {
            bool odd = (((x - b.x0) / cell) + ((y - b.y0) / cell)) % 2;
            img.blend(x, y, odd ? hex(0xE4E4E4) : hex(0xF6F6F6), 1);
        }
}

// A label centred under a cell, shrunk (or cut from the left) to fit.
void label(Image& img, Font& font, const std::string& text, int cx, int y, int maxW, int size,
           Rgba color) {
    std::string t = text;
    int s = size;
    // The font is shared and keeps the size that the last label shrank it to, so each call has to
    // set its own size first.
    font.setSize(s);
    while (font.width(t) > maxW && s > 8)
        font.setSize(--s);
    // Each pass drops four characters and puts three dots in front, so the text gets one shorter:
    // "abcdefgh" becomes "...efgh", then "...fgh". The end of a path, which tells similar pictures
    // apart, stays readable.
    while (font.width(t) > maxW && t.size() > 4)
        t = "..." + t.substr(4);
    img.paint(font.render(t, cx - font.width(t) / 2, y), color);
}

// Fits a picture into a box, keeping its aspect ratio.
void fit(Image& dst, const Image& src, IBox b, Rgba tint = {1, 1, 1, 1}) {
    // The smaller ratio wins, so neither side overflows. A 400 by 200 picture in a 200 by 200 box
    // gets scale 0.5 and is drawn 200 by 100, with 50 pixels free above and below. Small pictures
    // are enlarged in the same way.
    float s =
        std::min(float(b.x1 - b.x0) / float(src.width()), float(b.y1 - b.y0) / float(src.height()));
    float w = float(src.width()) * s, h = float(src.height()) * s;
    dst.drawImage(src, float(b.x0) + (float(b.x1 - b.x0) - w) * 0.5f,
                  float(b.y0) + (float(b.y1 - b.y0) - h) * 0.5f, s, tint);
}

bool contactSheet(const std::vector<Entry>& entries, const std::string& out,
                  quorvel::DataError& error) {
    const int cols = 10, thumb = 200, pad = 10, labelH = 26;
    const int cw = thumb + pad * 2, ch = thumb + labelH + pad * 2;
    // Rounds up, so 11 entries take (11 + 9) / 10 = 2 rows. With no entries the sheet still has
    // one blank row, because the height must not be zero.
    int rows = std::max(1, int((entries.size() + cols - 1) / cols));
    Image sheet(cols * cw, rows * ch);
    sheet.clear(pal::white);
    auto font = Font::open(kLabelFont, 13, error);
    if (!font) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        int cx = int(i % cols) * cw, cy = int(i / cols) * ch;
        IBox cell{cx + pad, cy + pad, cx + pad + thumb, cy + pad + thumb};
        checker(sheet, cell, 10);
        auto img = load(entries[i].file);
        if (img) {
            fit(sheet, *img, cell);
        } else {
            // Keep going so one broken file does not hide the rest; mark it loudly.
            std::fprintf(stderr, "assetgen: %s: cannot load the picture (%s)\n",
                         entries[i].file.c_str(), IMG_GetError());
            Vec2 a{float(cell.x0 + 30), float(cell.y0 + 30)};
            Vec2 b{float(cell.x1 - 30), float(cell.y1 - 30)};
            draw(sheet, Shape(capsule(a, b, 8)).add(capsule({a.x, b.y}, {b.x, a.y}, 8)),
                 flat(pal::rose));
        }
        label(sheet, *font, img ? entries[i].rel : "(unreadable) " + entries[i].rel, cx + cw / 2,
              cy + pad + thumb + 2, cw - 4, 13, hex(0x333333));
    }
    return sheet.savePng(out, error);
}

// --- hair sheet ------------------------------------------------------------------------------

struct HairPic {
    Image img;
    float pivotX = 0.5f, pivotY = 0.5f;  // from the lower left, 0..1
};

// Without a sidecar the pivot stays at the centre and the result is true. A sidecar that exists
// must hold a "pivot" key followed by an array starting with two numbers, otherwise the result is
// false. This is a text search, not a JSON parse, so the first "pivot" in the file counts.
bool readPivot(const std::string& file, HairPic& pic) {
    std::ifstream in(file);
    if (!in) return true;  // no sidecar: centre pivot
    std::stringstream ss;
    ss << in.rdbuf();
    std::string t = ss.str();
    size_t p = t.find("\"pivot\"");
    if (p == std::string::npos) return false;
    p = t.find('[', p);
    if (p == std::string::npos) return false;
    // A space in the second format matches any run of whitespace, line breaks included, so an
    // array spread over several lines is read too.
    return std::sscanf(t.c_str() + p, "[%f,%f]", &pic.pivotX, &pic.pivotY) == 2 ||
           std::sscanf(t.c_str() + p, "[ %f , %f ]", &pic.pivotX, &pic.pivotY) == 2;
}

// Head-centred window, in picture pixels (y up), for each kind of view.
struct View {
    float x0, x1, y0, y1;
};

// Paints from back to front: body, neck, ears, then the face, which covers the inner part of the
// ears. P takes offsets with y up and flips them to the image's y down.
void drawHead(Image& img, Vec2 c) {
    auto P = [&](float x, float y) { return Vec2{c.x + x, c.y - y}; };
    Rgba skin = hex(0xFFDCC4);
    Rgba shirt = pal::mint;
    draw(img, Shape(roundRect(P(0, -440), 175, 250, 95)), outlined(shirt, 6));
    draw(img, Shape(roundRect(P(0, -200), 55, 60, 20)), outlined(skin, 6));
    draw(img, Shape(circle(P(-165, -20), 34)).add(circle(P(165, -20), 34)), outlined(skin, 6));
    draw(img, Shape(circle(P(0, 0), 170)), outlined(skin, 6));
    for (int s = -1; s <= 1; s += 2) {
        draw(img, Shape(ellipse(P(62.0f * float(s), -10), 15, 20)), flat(hex(0x4A3B36)));
        draw(img, Shape(circle(P(95.0f * float(s), -55), 20)), soft(withAlpha(pal::pink, .6f), 10));
    }
    // The mouth is an arc of 13 points. Its middle lies at -92 and its ends near -83, so it curves
    // into a smile.
    std::vector<Vec2> m;
    for (int i = 0; i <= 12; ++i) {
        float t = kPi * (0.2f + 0.6f * float(i) / 12);
        m.push_back(P(std::cos(t) * 36, -70 - std::sin(t) * 22));
    }
    draw(img, Shape(stroke(m, 4)), flat(hex(0xC0586E)));
}

// Puts the picture's pivot exactly on the head's centre, at full size. The pivot is measured from
// the bottom and image rows from the top, hence 1 - pivotY: a 400 by 600 picture with pivot (0.5,
// 0.75) and the head at (400, 300) starts at (200, 150).
void placeHair(Image& cell, const HairPic& pic, Vec2 headPx, Rgba tint) {
    float ox = headPx.x - pic.pivotX * float(pic.img.width());
    float oy = headPx.y - (1 - pic.pivotY) * float(pic.img.height());
    cell.drawImage(pic.img, ox, oy, 1, tint);
}

bool hairSheet(const std::vector<Entry>& entries, const std::string& out,
               quorvel::DataError& error) {
    // MainGame/<style>/<state>/<kind>/<n>
    std::map<std::string, HairPic> pics;
    std::vector<std::string> styles;
    for (const Entry& e : entries) {
        if (e.rel.rfind("MainGame/", 0) != 0) continue;
        std::vector<std::string> parts;
        std::stringstream ss(e.rel);
        for (std::string p; std::getline(ss, p, '/');)
            parts.push_back(p);
        if (parts.size() != 5 || parts[1] == "BG") continue;
        if (parts[4].find('.') != std::string::npos) continue;  // a coverage mask, not a picture
        auto img = load(e.file);
        // Unlike the contact sheet, one unreadable hair picture ends this sheet with an error.
        if (!img) {
            error.message = e.file + ": cannot load the picture";
            return false;
        }
        HairPic pic{std::move(*img)};
        // Cutting four characters is enough because collect() lets through only ".png" and ".svg".
        std::string side = e.file.substr(0, e.file.size() - 4) + ".sprite.json";
        if (!readPivot(side, pic)) {
            error.message = side + ": /pivot: expected two numbers";
            return false;
        }
        if (std::find(styles.begin(), styles.end(), parts[1]) == styles.end())
            styles.push_back(parts[1]);
        // Dropping the nine characters of "MainGame/" leaves style/state/kind/n, the same key that
        // get() puts together below.
        pics[e.rel.substr(9)] = std::move(pic);
    }
    if (pics.empty()) {
        error.message = "no hair pictures (MainGame/<style>/<state>/<kind>/<n>) under the roots";
        return false;
    }
    // These tables go by index: states with tints, kinds with views. "all" is no folder name but
    // the row where the other three kinds are drawn together.
    const char* states[] = {"normal", "straight", "wave1", "wave2"};
    const Rgba tints[] = {hex(0xC98A5E), hex(0x6FB7F0), hex(0xFF9EBB), hex(0xB79BF0)};
    const char* kinds[] = {"all", "back", "middle", "front"};
    const View views[] = {{-400, 400, -760, 300},
                          {-400, 400, -760, 300},
                          {-340, 340, -720, 240},
                          {-270, 270, -130, 250}};
    const int cellW = 220, labelH = 24, headerW = 120, pad = 8;
    auto font = Font::open(kLabelFont, 14, error);
    if (!font) return false;

    struct Row {
        std::string style;
        int kind, state;
    };
    std::vector<Row> rows;
    for (const std::string& st : styles)
        for (int k = 0; k < 4; ++k)
            for (int s = 0; s < 4; ++s)
                rows.push_back({st, k, s});
    // Heights are worked out first because the sheet needs its full size before drawing starts.
    // The first view is 800 by 1060, so its row takes 220 * 1060 / 800 = 291 pixels plus 32 for
    // label and padding, 323 in all.
    std::vector<int> rowH;
    int total = 0;
    for (const Row& r : rows) {
        const View& v = views[r.kind];
        int h = int(float(cellW) * (v.y1 - v.y0) / (v.x1 - v.x0)) + labelH + pad;
        rowH.push_back(h);
        total += h;
    }
    Image sheet(headerW + 5 * cellW + pad, total + pad);
    sheet.clear(pal::white);
    int y = pad;
    for (size_t ri = 0; ri < rows.size(); ++ri) {
        const Row& r = rows[ri];
        const View& v = views[r.kind];
        label(sheet, *font, std::string(kinds[r.kind]) + " / " + states[r.state], headerW / 2,
              y + rowH[ri] / 2 - 10, headerW - 8, 14, hex(0x333333));
        for (int g = 1; g <= 5; ++g) {
            int w = int(v.x1 - v.x0), h = int(v.y1 - v.y0);
            Image cell(w, h);
            cell.clear(hex(0xFAF6F0));
            // The head's centre in cell pixels: for the first view, 400 from the left and 300 from
            // the top.
            Vec2 head{-v.x0, v.y1};
            // Gives null for a combination that has no picture. The cell then shows the head
            // without that piece, so gaps are easy to spot.
            auto get = [&](const char* kind) -> const HairPic* {
                std::string key =
                    r.style + "/" + states[r.state] + "/" + kind + "/" + std::to_string(g);
                auto it = pics.find(key);
                return it == pics.end() ? nullptr : &it->second;
            };
            Rgba tint = tints[r.state];
            // The drawing order makes the layers: back hair goes under the head, middle and front
            // hair over it.
            if (r.kind == 0 || r.kind == 1)
                if (auto* p = get("back")) placeHair(cell, *p, head, tint);
            drawHead(cell, head);
            if (r.kind == 0 || r.kind == 2)
                if (auto* p = get("middle")) placeHair(cell, *p, head, tint);
            if (r.kind == 0 || r.kind == 3)
                if (auto* p = get("front")) placeHair(cell, *p, head, tint);
            int cx = headerW + (g - 1) * cellW;
            fit(sheet, cell, {cx + 4, y, cx + cellW - 4, y + rowH[ri] - labelH - pad});
            label(sheet, *font,
                  r.style + "/" + states[r.state] + "/" + kinds[r.kind] + "/" + std::to_string(g),
                  cx + cellW / 2, y + rowH[ri] - labelH - pad + 2, cellW - 6, 12, hex(0x555555));
        }
        y += rowH[ri];
    }
    return sheet.savePng(out, error);
}

}  // namespace

// The error must come in with an empty message, since any text in it after collect() counts as a
// failure. If the hair sheet fails, the contact sheet has already been saved. An empty
// hairSheetPath skips the hair sheet.
bool makeContactSheets(const std::vector<std::string>& roots, const std::string& sheetPath,
                       const std::string& hairSheetPath, quorvel::DataError& error) {
    std::vector<Entry> entries = collect(roots, error);
    if (!error.message.empty()) return false;
    if (!contactSheet(entries, sheetPath, error)) return false;
    if (!hairSheetPath.empty() && !hairSheet(entries, hairSheetPath, error)) return false;
    return true;
}

}  // namespace assetgen
