// The customer's reactions as skeleton animations ("react_" + name), written as a file of
// further animations that both customer skeletons read in. They move only the face and the
// arms: the salon's hair is not on the head's bones, so the head itself stays where it is.
// Each starts and ends at the rest pose, so it fades over the idle without a jump. The washing
// ones repeat seamlessly over a middle stretch (CustomerReaction keeps them there while the
// tool rubs on): relax 0.3-1.1 s, giggle 0.36-0.84 s, squint 0.15-1.15 s.

#include "Context.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

namespace {

struct Key {
    float t, x, y;  // rotate uses x
};

std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", double(v));
    return b;
}

class Clip {
public:
    explicit Clip(float duration) : duration_(duration) {}

    Clip& rotate(const std::string& bone, std::vector<Key> keys) {
        std::string s;
        for (const Key& k : keys)
            s += (s.empty() ? "" : ", ") + std::string("{\"time\": ") + num(k.t) +
                 ", \"value\": " + num(k.x) + ", \"ease\": \"easeInOut\"}";
        bones_[bone].push_back("\"rotate\": [" + s + "]");
        return *this;
    }
    Clip& translate(const std::string& bone, std::vector<Key> keys) {
        return pair(bone, "translate", std::move(keys));
    }
    Clip& scale(const std::string& bone, std::vector<Key> keys) {
        return pair(bone, "scale", std::move(keys));
    }
    // Attachment switches; the clip's end puts the setup attachment back.
    Clip& attach(const std::string& slot, std::vector<std::pair<float, std::string>> keys) {
        std::string s;
        for (const auto& [t, name] : keys)
            s += (s.empty() ? "" : ", ") + std::string("{\"time\": ") + num(t) + ", \"name\": \"" +
                 name + "\"}";
        slots_.push_back("\"" + slot + "\": {\"attachment\": [" + s + "]}");
        return *this;
    }

    std::string json() const {
        std::string b;
        for (const auto& [bone, lines] : bones_) {
            std::string inner;
            for (const std::string& l : lines)
                inner += (inner.empty() ? "" : ", ") + l;
            b += (b.empty() ? "" : ",\n      ") + ("\"" + bone + "\": {" + inner + "}");
        }
        std::string s;
        for (const std::string& l : slots_)
            s += (s.empty() ? "" : ",\n      ") + l;
        return "{\n    \"duration\": " + num(duration_) + ",\n    \"bones\": {\n      " + b +
               "\n    },\n    \"slots\": {\n      " + s + "\n    }\n  }";
    }

private:
    Clip& pair(const std::string& bone, const char* what, std::vector<Key> keys) {
        std::string s;
        for (const Key& k : keys)
            s += (s.empty() ? "" : ", ") + std::string("{\"time\": ") + num(k.t) +
                 ", \"x\": " + num(k.x) + ", \"y\": " + num(k.y) + ", \"ease\": \"easeInOut\"}";
        bones_[bone].push_back("\"" + std::string(what) + "\": [" + s + "]");
        return *this;
    }

    float duration_;
    std::map<std::string, std::vector<std::string>> bones_;
    std::vector<std::string> slots_;
};

// Both eyes the same way.
void eyes(Clip& c, std::vector<Key> scale) {
    c.scale("eye_l", scale).scale("eye_r", scale);
}
void eyesShut(Clip& c, float from, float to, float end) {
    c.attach("eye_l", {{0, "eye_l"}, {from, "eye_l_closed"}, {to, "eye_l"}, {end, "eye_l"}});
    c.attach("eye_r", {{0, "eye_r"}, {from, "eye_r_closed"}, {to, "eye_r"}, {end, "eye_r"}});
}
void mouthOpen(Clip& c, float from, float to, float end) {
    c.attach("mouth", {{0, "mouth"}, {from, "mouth_open"}, {to, "mouth"}, {end, "mouth"}});
}
void brows(Clip& c, std::vector<Key> lift, float tilt, float hold, float end) {
    c.translate("brow_l", lift).translate("brow_r", lift);
    c.rotate("brow_l", {{0, 0, 0}, {0.12f, -tilt, 0}, {hold, -tilt, 0}, {end, 0, 0}});
    c.rotate("brow_r", {{0, 0, 0}, {0.12f, tilt, 0}, {hold, tilt, 0}, {end, 0, 0}});
}
void cheeks(Clip& c, float glow, float hold, float end) {
    std::vector<Key> k{{0, 1, 1}, {0.15f, glow, glow}, {hold, glow, glow}, {end, 1, 1}};
    c.scale("cheek_l", k).scale("cheek_r", k);
}
void arms(Clip& c, std::vector<Key> left) {
    std::vector<Key> right;
    for (Key k : left)
        right.push_back({k.t, -k.x, 0});
    c.rotate("arm_l", std::move(left)).rotate("arm_r", std::move(right));
}

// Eyes shut and a contented smile, under the shampoo.
Clip relax() {
    Clip c(1.6f);
    eyesShut(c, 0.1f, 1.45f, 1.6f);
    c.scale("mouth", {{0, 1, 1}, {0.2f, 1.25f, 0.95f}, {1.3f, 1.25f, 0.95f}, {1.6f, 1, 1}});
    brows(c, {{0, 0, 0}, {0.2f, 0, 5}, {1.3f, 0, 5}, {1.6f, 0, 0}}, 8, 1.3f, 1.6f);
    cheeks(c, 1.3f, 1.3f, 1.6f);
    arms(c, {{0, 0, 0}, {0.3f, -3, 0}, {0.7f, 1, 0}, {1.1f, -3, 0}, {1.6f, 0, 0}});
    return c;
}

// A giggle: eyes squeezed happy, the mouth bobbing open, shoulders shaking.
Clip giggle() {
    Clip c(1.3f);
    eyesShut(c, 0.06f, 1.15f, 1.3f);
    mouthOpen(c, 0.06f, 1.1f, 1.3f);
    std::vector<Key> bob{{0, 1, 1}};
    std::vector<Key> shake{{0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        float t = 0.12f + 0.24f * float(i);
        bob.push_back({t, 1.15f, 1.35f});
        bob.push_back({t + 0.12f, 1.1f, 0.9f});
        shake.push_back({t, -7, 0});
        shake.push_back({t + 0.12f, 3, 0});
    }
    bob.push_back({1.3f, 1, 1});
    shake.push_back({1.3f, 0, 0});
    c.scale("mouth", bob);
    arms(c, shake);
    brows(c, {{0, 0, 0}, {0.15f, 0, 8}, {1.1f, 0, 8}, {1.3f, 0, 0}}, 6, 1.1f, 1.3f);
    cheeks(c, 1.35f, 1.1f, 1.3f);
    return c;
}

// A squint in the dryer's wind: eyes pressed thin, brows down, lips pursed.
Clip squint() {
    Clip c(1.4f);
    eyes(
        c,
        {{0, 1, 1}, {0.15f, 1.12f, 0.3f}, {0.7f, 1.08f, 0.4f}, {1.15f, 1.12f, 0.3f}, {1.4f, 1, 1}});
    brows(c, {{0, 0, 0}, {0.15f, 0, -9}, {1.15f, 0, -9}, {1.4f, 0, 0}}, -12, 1.15f, 1.4f);
    c.scale(
        "mouth",
        {{0, 1, 1}, {0.15f, 0.7f, 1.1f}, {0.7f, 0.78f, 1.05f}, {1.15f, 0.7f, 1.1f}, {1.4f, 1, 1}});
    cheeks(c, 1.15f, 1.15f, 1.4f);
    c.attach("mouth", {{0, "mouth"}});  // lips pressed, whatever the idle does
    return c;
}

// A surprised look at a cut: eyes wide, brows high, a small round open mouth, hands up.
Clip surprise() {
    Clip c(1.1f);
    eyes(c, {{0, 1, 1}, {0.08f, 1.3f, 1.35f}, {0.8f, 1.25f, 1.3f}, {1.1f, 1, 1}});
    mouthOpen(c, 0.05f, 0.9f, 1.1f);
    c.scale("mouth", {{0, 1, 1}, {0.08f, 0.7f, 1.25f}, {0.85f, 0.75f, 1.2f}, {1.1f, 1, 1}});
    brows(c, {{0, 0, 0}, {0.08f, 0, 16}, {0.85f, 0, 14}, {1.1f, 0, 0}}, -4, 0.85f, 1.1f);
    arms(c, {{0, 0, 0}, {0.1f, -14, 0}, {0.8f, -10, 0}, {1.1f, 0, 0}});
    return c;
}

// Delight at growth, a new colour or an accessory: eyes light up, then a beaming smile,
// arms up in a little cheer.
Clip delight() {
    Clip c(1.5f);
    eyes(c, {{0, 1, 1}, {0.1f, 1.25f, 1.25f}, {0.45f, 1.2f, 1.2f}, {0.55f, 1, 1}, {1.5f, 1, 1}});
    eyesShut(c, 0.5f, 1.3f, 1.5f);
    mouthOpen(c, 0.08f, 1.3f, 1.5f);
    c.scale("mouth", {{0, 1, 1}, {0.15f, 1.25f, 1.15f}, {1.2f, 1.2f, 1.1f}, {1.5f, 1, 1}});
    brows(c, {{0, 0, 0}, {0.1f, 0, 12}, {1.25f, 0, 10}, {1.5f, 0, 0}}, 6, 1.25f, 1.5f);
    cheeks(c, 1.4f, 1.25f, 1.5f);
    arms(c, {{0, 0, 0},
             {0.2f, -32, 0},
             {0.45f, -24, 0},
             {0.7f, -34, 0},
             {0.95f, -24, 0},
             {1.5f, 0, 0}});
    return c;
}

// At the ending she looks at herself: eyes to the side at the mirror, then a proud smile,
// one hand up to her hair.
Clip mirror() {
    Clip c(2.2f);
    std::vector<Key> look{{0, 0, 0},     {0.25f, 9, 2}, {0.9f, 9, 2}, {1.1f, -9, 2},
                          {1.6f, -9, 2}, {1.8f, 0, 0},  {2.2f, 0, 0}};
    c.translate("eye_l", look).translate("eye_r", look);
    eyesShut(c, 1.8f, 2.1f, 2.2f);
    mouthOpen(c, 1.7f, 2.1f, 2.2f);
    c.scale("mouth",
            {{0, 1, 1}, {0.3f, 1.15f, 1}, {1.6f, 1.15f, 1}, {1.9f, 1.25f, 1.15f}, {2.2f, 1, 1}});
    brows(c, {{0, 0, 0}, {0.25f, 0, 6}, {1.9f, 0, 8}, {2.2f, 0, 0}}, 4, 1.9f, 2.2f);
    cheeks(c, 1.3f, 1.95f, 2.2f);
    // A hand up to her hair, patting it.
    c.rotate("arm_r", {{0, 0, 0},
                       {0.5f, 135, 0},
                       {0.8f, 125, 0},
                       {1.1f, 135, 0},
                       {1.4f, 125, 0},
                       {1.7f, 132, 0},
                       {2.2f, 0, 0}});
    return c;
}

}  // namespace

bool makeReactions(Context& ctx) {
    const std::pair<const char*, Clip> clips[] = {
        {"relax", relax()},       {"giggle", giggle()},   {"squint", squint()},
        {"surprise", surprise()}, {"delight", delight()}, {"mirror", mirror()},
    };
    std::string out = "{\n\"animations\": {\n";
    bool first = true;
    for (const auto& [name, clip] : clips) {
        out += std::string(first ? "" : ",\n") + "  \"react_" + name + "\": " + clip.json();
        first = false;
    }
    out += "\n}\n}\n";
    return ctx.text(out, "skeletons/CustomerReactions.json");
}

}  // namespace assetgen
