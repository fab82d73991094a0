// The game's content: every resource the code loads by path exists, every clip decodes, and
// every data file loads with all that it references.
#include "character/CharacterTypes.h"
#include "engine/animation/Animator.h"
#include "engine/host/HeadlessHost.h"
#include "engine/localization/Localization.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SvgCheck.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Skin.h"
#include "framework/FrameworkTypes.h"
#include "framework/SoundContainer.h"
#include "tests/support/GameTypes.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

using namespace quorvel;
using quorvel::testing::registerGameTypes;
namespace fs = std::filesystem;

namespace {

// Runs the shipped resources through the engine's own loaders, with a registry and headless host
// made anew for each test. Some tests hold lists of names the game needs, so a renamed resource,
// state or event has to change here too; others walk the source tree with filesUnder and pick up
// new files by themselves. Controllers are opened to compare their states and clip events with
// tables, and sounds are decoded to compare their loudness.
struct ContentTest : ::testing::Test {
    Registry registry;
    // Declared after registry, so it is destroyed before the registry it was built from.
    std::unique_ptr<HeadlessHost> host;
    void SetUp() override {
        registerGameTypes(registry);
        host = std::make_unique<HeadlessHost>(registry);
    }
    Resources& res() { return host->engine().resources(); }
    // Files with `ext` under `dir` of the source resources, as paths relative to the root.
    std::vector<std::string> filesUnder(const std::string& dir, const std::string& ext) {
        std::vector<std::string> out;
        fs::path root = QUORVEL_RESOURCE_DIR;
        // A missing folder gives an empty list where the iterator would throw. A loop over that
        // list then passes without checking anything, so a test that must have files has to check
        // the list itself.
        if (!fs::exists(root / dir)) return out;
        for (auto& e : fs::recursive_directory_iterator(root / dir))
            if (e.is_regular_file() && e.path().extension() == ext)
                out.push_back(fs::relative(e.path(), root).string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Collects 728 paths, then loads them all the same way: 42 splash pictures, 8 titles, 3 single
// ones, 300 hair pictures each with a .hit partner, and 75 portraits.
TEST_F(ContentTest, EveryPathTheCodeLoadsExists) {
    std::vector<std::string> paths;
    for (int i = 0; i <= 41; ++i) {
        std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        paths.push_back("Sprites/Splash/" + n);
    }
    // Folder names, not locale codes: in, cn and tw here, where the string table below has id,
    // zh-Hans and zh-Hant.
    for (const char* code : {"ko", "en", "in", "vi", "th", "cn", "tw", "ja"})
        paths.push_back(std::string("Title/") + code + "/T_1");
    paths.insert(paths.end(), {"Menu/thema_lock", "Menu/thema_open", "MainGame/BG/End_BG"});
    for (const char* style : {"Hair01", "Hair02", "Hair03", "Hair04", "Hair05"})
        for (const char* state : {"normal", "straight", "wave1", "wave2"})
            for (const char* kind : {"front", "middle", "back"})
                for (int n = 1; n <= 5; ++n) {
                    const std::string path = std::string("MainGame/") + style + "/" + state + "/" +
                                             kind + "/" + std::to_string(n);
                    paths.push_back(path);
                    paths.push_back(path + ".hit");  // where the hair is drawn, for the tools
                    // Portrait paths carry no state, so they are added for one state only;
                    // otherwise each would be listed four times. The std::string makes this a
                    // comparison of text, not of pointers.
                    if (std::string(state) == "normal")
                        paths.push_back(std::string("Menu/Portraits/") + style + "/" + kind + "/" +
                                        std::to_string(n));
                }
    for (const std::string& p : paths) {
        SpritePtr s = res().sprite(p);
        ASSERT_TRUE(s) << p;
        EXPECT_GT(s->width(), 8) << p;
    }
}

TEST_F(ContentTest, EveryPictureIsOneTheRasteriserDrawsRight) {
    std::vector<std::string> files = filesUnder(".", ".svg");
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
        std::string text;
        DataError err;
        ASSERT_TRUE(res().readText(f, text, err, FileKind::Picture)) << err.str();
        SvgFault fault = findSvgFault(text);
        EXPECT_FALSE(fault) << f << ":" << fault.line << ": " << fault.reason;
    }
}

TEST_F(ContentTest, EverySoundClipIsInTheContainerAndDecodes) {
    DataError err;
    auto c = SoundContainer::load("sounds/sounds.json", err);
    ASSERT_TRUE(c) << err.str();
    for (const char* name :
         {"intro", "menu", "ingame", "ending", "button", "camera", "snd01", "snd02", "snd03",
          "snd05", "snd06", "snd07", "snd08", "snd10", "snd11", "snd12", "splash"}) {
        AudioClipPtr clip = c->find(name);
        // A missing name stops the test here, which the music loop further down relies on: it uses
        // its four clips without a check.
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->duration, 0.05) << name;
    }
    // Shipped compressed: the mixer reads Ogg Vorbis on every platform.
    for (const auto& [name, clip] : c->audios) {
        // Zeroed, so a file that cannot be opened or is shorter than four bytes simply fails the
        // comparison.
        char magic[4] = {};
        std::ifstream(clip->file, std::ios::binary).read(magic, 4);
        EXPECT_EQ(std::string(magic, 4), "OggS") << name << ": " << clip->file;
    }
    for (const char* music : {"intro", "menu", "ingame", "ending"})
        EXPECT_GE(c->find(music)->duration, 20.0) << music;
}

// Loudness of a sound file as the mixer decodes it (WAV or OGG), dBFS RMS over its length.
double clipRmsDb(const std::string& file) {
    // SDL reads this when the audio subsystem starts, so it is set first; the 1 replaces a driver
    // already named in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // decoding needs a mixer, not a sound card
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        ADD_FAILURE() << "no mixer: " << SDL_GetError();
        return -200;
    }
    double db = -200;
    if (Mix_Chunk* chunk = Mix_LoadWAV(file.c_str())) {
        // Mix_LoadWAV converts to the format the mixer was opened with, signed 16-bit stereo, so
        // the bytes are read as int16_t. Two bytes make a sample, and n counts left and right
        // together.
        const auto* v = reinterpret_cast<const int16_t*>(chunk->abuf);
        size_t n = chunk->alen / 2;
        double sum = 0;
        for (size_t i = 0; i < n; ++i)
            sum += double(v[i]) * v[i];
        // Mean square against full scale squared, hence 10 and not 20 before the logarithm: a
        // steady 16384 gives 10 * log10(0.25), about -6 dB. With no samples the result stays at
        // -200 and nothing is divided by zero.
        if (n) db = 10 * std::log10(sum / double(n) / (32768.0 * 32768.0));
        Mix_FreeChunk(chunk);
    } else {
        ADD_FAILURE() << file << ": " << Mix_GetError();
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return db;
}

TEST_F(ContentTest, LoopsSitBesideTheMusicAndEventsSoundApart) {
    DataError err;
    auto c = SoundContainer::load("sounds/sounds.json", err);
    ASSERT_TRUE(c) << err.str();
    // The channels' volumes as the services template sets them.
    auto doc = res().json("prefabs/Services/SoundManager.json", err);
    ASSERT_TRUE(doc) << err.str();
    std::map<std::string, double> volume;
    // The volume is read from each child's first component, so the one holding it has to stay
    // first. Without a volume field it counts as 1.0, which adds 0 dB.
    for (const Json& ch : doc->at("children"))
        volume[ch.at("name").get<std::string>()] = ch.at("components").at(0).value("volume", 1.0);
    // The file's own loudness plus the channel's gain. Volume is taken as a factor on amplitude,
    // hence 20 here: 0.5 takes off about 6 dB. A channel name not in the map reads as 0 and gives
    // minus infinity.
    auto heard = [&](const char* clip, const char* channel) {
        AudioClipPtr a = c->find(clip);
        EXPECT_TRUE(a) << clip;
        return a ? clipRmsDb(a->file) + 20 * std::log10(volume[channel]) : -200.0;
    };
    for (const char* music : {"ingame", "menu"}) {
        double m = heard(music, "Music");
        // The tolerance works both ways: with music at -20 dB, a loop may lie between -23 and -17.
        for (const char* loop : {"snd02", "snd06", "snd11"})
            EXPECT_NEAR(heard(loop, "Effect"), m, 3.0) << loop << " against " << music;
    }
    // Events a child tells apart each have a sound of their own.
    std::set<std::string> files;
    for (const char* event : {"snd10", "straight", "wave", "stepdone", "hairshow", "notyet"}) {
        AudioClipPtr a = c->find(event);
        ASSERT_TRUE(a) << event;
        std::ifstream in(a->file, std::ios::binary);
        // The set holds the files' bytes, not their names, so two names for copies of one sound
        // count once and leave fewer than six.
        files.insert(std::string((std::istreambuf_iterator<char>(in)), {}));
    }
    EXPECT_EQ(files.size(), 6u);
}

TEST_F(ContentTest, EveryTemplateControllerAndSceneLoads) {
    for (const std::string& f : filesUnder("prefabs", ".json")) {
        // Templates are named by their path without folder prefix and extension:
        // prefabs/Services/SoundManager.json becomes Services/SoundManager. The 5 is the length of
        // .json.
        std::string path = f.substr(std::string("prefabs/").size());
        path = path.substr(0, path.size() - 5);
        DataError err;
        EXPECT_TRUE(host->engine().loader().buildTemplate(path, err)) << err.str();
    }
    for (const std::string& f : filesUnder("animations", ".json")) {
        std::string name = fs::path(f).stem().string();
        DataError err;
        EXPECT_TRUE(loadController(name, err)) << err.str();
    }
    for (const std::string& f : filesUnder("scenes", ".json")) {
        DataError err;
        // The loop shares one host, so each scene loads over whatever the one before it left.
        EXPECT_TRUE(host->loadScene(fs::path(f).stem().string(), err)) << err.str();
    }
}

TEST_F(ContentTest, ControllersHaveTheStatesTheGamePlays) {
    struct Need {
        const char* controller;
        std::vector<std::string> states;
    };
    const Need needs[] = {
        {"Transition", {"closing", "opening", "closing2", "opening2", "closing3", "opening3"}},
        {"Tool", {"init", "run", "shake", "stop", "none", "notyet"}},
        {"HairGrade", {"bounce", "show", "hide"}},
        {"AdScroll", {"ScrollOpen", "ScrollClose"}},
        {"Scissors", {"init", "run", "shake", "stop", "cut", "none", "notyet"}},
        {"KitTable", {"centerleft", "rightcenter"}},
        {"KitPopup", {"open", "close"}},
        {"MenuButton", {"select"}},
        {"GuideSimpleTool", {"none", "run", "cut"}},
        {"GuideEffect", {"effect1"}},
    };
    for (const Need& n : needs) {
        DataError err;
        auto c = loadController(n.controller, err);
        ASSERT_TRUE(c) << err.str();
        for (const std::string& state : n.states) {
            // The state may sit in whichever layer; findState gives a negative index when a layer
            // lacks it.
            bool found = false;
            for (auto& layer : c->data->layers)
                found = found || layer.findState(state) >= 0;
            EXPECT_TRUE(found) << n.controller << " lacks " << state;
        }
    }
    // Each closing reports its end, and so does each opening.
    DataError err;
    // Used without a check, since the table above has already asserted that Transition loads.
    auto t = loadController("Transition", err);
    for (const char* clip :
         {"closing", "closing2", "closing3", "opening", "opening2", "opening3"}) {
        const AnimationClipDef& def = t->data->clips[size_t(t->data->findClip(clip))];
        ASSERT_FALSE(def.events.empty()) << clip;
        // rfind from position 0 is a prefix test: closing2 expects endClosing, opening3 expects
        // endOpening.
        EXPECT_EQ(def.events.back().method,
                  std::string(clip).rfind("closing", 0) == 0 ? "endClosing" : "endOpening");
        EXPECT_FLOAT_EQ(def.events.back().time, def.length) << clip;
    }
}

// The flow waits for these events: a slide, a popup's closing and a stage button's pop end by
// reporting it, and the scissors' cut shows its snips.
TEST_F(ContentTest, AnimationsEndWithTheEventsTheFlowWaitsFor) {
    struct Ending {
        const char* controller;
        const char* state;
        const char* method;  // of the clip's last event, at its end
        int intArg;          // -1: no argument
    };
    // Names are compared with their case: the popup reports AniEnd, the button aniEnd. The two
    // table slides share a method and are told apart by the argument, 1 or 0.
    const Ending endings[] = {
        {"KitTable", "centerleft", "TableMoveEnd", 1},
        {"KitTable", "rightcenter", "TableMoveEnd", 0},
        {"KitPopup", "close", "AniEnd", -1},
        {"MenuButton", "select", "aniEnd", -1},
    };
    // Finds the clip behind a state, taking the first layer that has it. On failure it records the
    // reason itself and returns null, so callers just skip the entry.
    auto clipOf = [&](const char* controller, const char* state) -> const AnimationClipDef* {
        DataError err;
        auto c = loadController(controller, err);
        EXPECT_TRUE(c) << err.str();
        if (!c) return nullptr;
        for (auto& layer : c->data->layers)
            if (int i = layer.findState(state); i >= 0)
                return &c->data->clipOf(layer.states[size_t(i)]);
        ADD_FAILURE() << controller << " lacks " << state;
        return nullptr;
    };
    for (const Ending& e : endings) {
        const AnimationClipDef* clip = clipOf(e.controller, e.state);
        if (!clip) continue;
        ASSERT_FALSE(clip->events.empty()) << e.controller << "/" << e.state;
        const AnimationEventDef& last = clip->events.back();
        EXPECT_EQ(last.method, e.method) << e.controller << "/" << e.state;
        EXPECT_NEAR(last.time, clip->length, 1e-4) << e.controller << "/" << e.state;
        // With -1 the argument is not looked at, so a clip that has one passes too.
        if (e.intArg >= 0) {
            EXPECT_EQ(last.arg, AnimationEventDef::Arg::Int);
            EXPECT_EQ(last.intValue, e.intArg) << e.controller << "/" << e.state;
        }
    }
    // Opening a popup must not report a closing.
    if (const AnimationClipDef* open = clipOf("KitPopup", "open")) {
        // Goes through the whole clip, since a closing reported midway would be as wrong as one at
        // the end.
        for (const AnimationEventDef& ev : open->events)
            EXPECT_NE(ev.method, "AniEnd");
    }
    for (const char* controller : {"Scissors", "GuideSimpleTool"}) {
        const AnimationClipDef* cut = clipOf(controller, "cut");
        if (!cut) continue;
        bool snips = false;
        for (const AnimationEventDef& ev : cut->events)
            snips = snips || ev.method == "showEffect";
        EXPECT_TRUE(snips) << controller;
    }
}

TEST_F(ContentTest, SkeletonsLoadAndTheirSpritesExist) {
    auto files = filesUnder("skeletons", ".json");
    EXPECT_GE(files.size(), 4u);
    for (const std::string& f : files) {
        DataError err;
        auto data = loadSkeletonDataFile(res().findFile(f), f, err);
        ASSERT_TRUE(data) << err.str();
        // Takes in the entries of every skin, so a bad path shows even in a skin that is seldom
        // used.
        for (auto& skin : data->skins)
            for (const Skin::Entry& e : skin->entries())
                EXPECT_TRUE(res().spriteExists(e.attachment->spritePath))
                    << f << ": " << e.attachment->spritePath;
    }
    DataError err;
    auto customer =
        loadSkeletonDataFile(res().findFile("skeletons/Customer.json"), "Customer", err);
    ASSERT_TRUE(customer);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(customer->findSkin("character0" + std::to_string(i))) << i;
    for (const char* a : {"idle", "ingame_idle", "ingame_end"})
        EXPECT_TRUE(customer->findAnimation(a)) << a;
}

TEST_F(ContentTest, TheStringTableListsTwelveLocalesInOrder) {
    // One instance serves the whole process, so the test ends with reset; the engine handed over
    // below goes away with the fixture.
    Localization& l = Localization::instance();
    l.initialize(host->engine(), {"Quorvel"}, "en");
    l.waitUntilInitialized();
    DataError err;
    ASSERT_TRUE(l.tablesRead(err)) << err.str();
    std::vector<std::string> codes;
    for (auto& loc : l.availableLocales())
        codes.push_back(loc.code);
    // The order matters as well as the content: selectLocale takes a position in this list, so 1
    // means en below.
    EXPECT_EQ(codes, (std::vector<std::string>{"ko", "en", "id", "vi", "th", "zh-Hans", "zh-Hant",
                                               "ja", "es", "pt", "nl", "fr"}));
    // A locale that fell back to another's text would leave fewer than twelve entries.
    std::set<std::string> texts;
    for (int i = 0; i < 12; ++i) {
        l.selectLocale(i);
        texts.insert(l.getString("Quorvel", "dye"));
    }
    EXPECT_EQ(texts.size(), 12u);  // a text of its own in every locale
    l.selectLocale(1);
    EXPECT_EQ(l.getString("Quorvel", "dye"), "Pick a colour first!");
    l.reset();
}

}  // namespace
