// The salon's photo: what the capture sees, the file it leaves in the cache, the flash, saving
// to the gallery, sharing and the back key, on a small salon with the real photo popup.

#include "engine/audio/AudioDevice.h"
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/services/DesktopPlatform.h"
#include "engine/services/RecordingPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "frontend/ParentalGate.h"
#include "photo/ScreenShare.h"
#include "salon/MainGameScript.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

// Background blue; the customer yellow in the middle; a magenta marker near the top left that
// shows where the picture's top is; the ending effect red near the top; the result button green
// near the bottom.
const char* kSalon = R"({ "objects": [
  { "template": "Services" },
  { "name": "Main Camera", "tag": "MainCamera",
    "components": [ { "type": "Camera", "backgroundColor": [0.2, 0.4, 0.9, 1] },
                    { "type": "ScreenShare", "popupCameraObject": "MainCanvas/PhotoPopup",
                      "EndingEffectObject": "EndingEffect" } ] },
  { "name": "MainGameManager", "tag": "MainGameManager",
    "components": [ { "type": "MainGameScript", "resultButtons": [ "MainCanvas/ResultBtn" ] } ] },
  { "name": "Customer", "transform": { "position": [0, 0], "scale": [3, 3] },
    "components": [ { "type": "SpriteRenderer", "sprite": "UI/White", "color": [1, 0.9, 0.2, 1] } ] },
  { "name": "Marker", "transform": { "position": [-4, 7], "scale": [2, 2] },
    "components": [ { "type": "SpriteRenderer", "sprite": "UI/White", "color": [0.9, 0.1, 0.9, 1] } ] },
  { "name": "EndingEffect", "transform": { "position": [2, 6], "scale": [3, 3] },
    "components": [ { "type": "SpriteRenderer", "sprite": "UI/White", "color": [1, 0, 0, 1] } ] },
  { "name": "MainCanvas", "rect": {},
    "components": [ { "type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "Main Camera" },
                    { "type": "CanvasScaler", "referenceResolution": [1280, 1920] } ],
    "children": [
      { "name": "ResultBtn", "rect": { "sizeDelta": [300, 300], "anchoredPosition": [0, -700] },
        "components": [ { "type": "Image", "sprite": "UI/White", "color": [0.1, 0.8, 0.2, 1] },
                        { "type": "Button", "onClick": [ { "target": "Main Camera", "method": "CameraButton", "int": 0 } ] } ] },
      { "template": "Photo/PhotoPopup",
        "components": [
          { "path": "Flash", "type": "Image", "color": [1, 0.95, 0.8, 0.2] },
          { "path": "Panel/BtnSave", "type": "Button", "onClick": [ { "target": "Main Camera", "method": "CameraButton", "int": 1 } ] },
          { "path": "Panel/BtnShare", "type": "Button", "onClick": [ { "target": "Main Camera", "method": "CameraButton", "int": 2 } ] },
          { "path": "Panel/BtnClose", "type": "Button", "onClick": [ { "target": "Main Camera", "method": "CameraButton", "int": 3 } ] } ] }
    ] }
] })";

// Screen pixels (top-left origin) of the objects above on the 640 x 960 screen.
struct Spot {
    const char* what;
    int x, y;
};
constexpr Spot kCustomer{"customer", 320, 480};
constexpr Spot kMarker{"marker", 120, 130};
constexpr Spot kEnding{"ending effect", 420, 180};
constexpr Spot kResultButton{"result button", 320, 830};

struct Rgb {
    int r, g, b;
};
constexpr Rgb kBackground{51, 102, 229};
constexpr Rgb kYellow{255, 229, 51};
constexpr Rgb kMagenta{229, 25, 229};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{25, 204, 51};

bool near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 4 && std::abs(a.g - b.g) <= 4 && std::abs(a.b - b.b) <= 4;
}
std::string str(Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Pixels of a decoded picture, origin at the top left.
class Picture {
public:
    explicit Picture(SDL_Surface* s)
        : s_(s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr) {}
    ~Picture() {
        if (s_) SDL_FreeSurface(s_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    explicit operator bool() const { return s_ != nullptr; }
    int width() const { return s_->w; }
    int height() const { return s_->h; }
    Rgb at(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* s_;
};

std::unique_ptr<Picture> decodePng(const std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    auto p = std::make_unique<Picture>(s);
    if (s) SDL_FreeSurface(s);
    return p;
}

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Photo : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
    }
    void open(bool draw = false) {
        HeadlessHost::Config c = config();
        c.draw = draw;
        startHost(c);
        writeTextFile(root, "scenes/PhotoSalon.json", kSalon);
        ASSERT_TRUE(openScene("PhotoSalon"));
        host->step();
        manager()->gameGroup = MainGameScript::GAMEGROUP::STEP4;
        played();
    }

    ScreenShare* share() { return at("Main Camera")->getComponent<ScreenShare>(); }
    MainGameScript* manager() { return at("MainGameManager")->getComponent<MainGameScript>(); }
    Image* image(const std::string& path) { return at(path)->getComponent<Image>(); }
    RecordingPlatform& platform() { return *RecordingPlatform::current(); }
    fs::path tempFile() {
        return fs::path(platform().temporaryCachePath()) / ScreenShare::kTempFileName;
    }
    // Taps the middle of a UI object.
    void tapOn(const std::string& path) {
        Graphic* g = at(path)->getComponent<Graphic>();
        ASSERT_TRUE(g && g->gameObject().activeInHierarchy()) << path;
        Vec2 c[4];
        g->worldCorners(c);
        Vec2 sdl = Canvas::of(g->gameObject())->spaceToScreen().apply((c[0] + c[2]) * 0.5f);
        host->tap({sdl.x, host->engine().input().screenSize.y - sdl.y});
    }
    // A grown-up answers the gate that sharing opens (rightly, or `off` from the sum).
    void answerGate(int off = 0) {
        GameObject* o = at("MainCanvas/ParentalGate");
        ParentalGate* gate = o ? o->getComponent<ParentalGate>() : nullptr;
        ASSERT_TRUE(gate && o->activeInHierarchy());
        for (int n = 0; n < (off ? 1 : ParentalGate::kRightAnswersNeeded); ++n) {
            for (char d : std::to_string(gate->first() + gate->second() + off))
                gate->pressDigit(d - '0');
            gate->pressOk();
        }
    }
    // Opens the popup with the camera button, runs the frame that takes the picture and waits
    // as a child does before the next tap (the popup's buttons wait for the photo to settle).
    void takePhoto() {
        tapOn("MainCanvas/ResultBtn");
        ASSERT_TRUE(
            host->stepUntil([&] { return shows("MainCanvas/PhotoPopup/Panel/Photo"); }, 10));
        waitForPhotoFile();
        host->runSeconds(float(ScreenShare::kSettleSeconds));
    }
    // The capture is encoded and written on a worker; a child's next tap comes long after it
    // is done, a test's next frame could come before.
    void waitForPhotoFile() {
        for (int i = 0; i < 10000 && share()->photoPending(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(share()->photoPending());
    }
};

// In a run that draws every frame and in one that draws none (headless tests, the built-in
// player): the capture draws the frame it captures.
TEST_F(Photo, TheCaptureHoldsTheSalonWithoutButtonsEndingEffectOrPanel) {
    for (bool draw : {true, false}) {
        SCOPED_TRACE(draw ? "drawn run" : "undrawn run");
        open(draw);
        // Before the photo the frame shows all of them, so the spots below are the right ones.
        for (auto [spot, colour] : {std::pair{kCustomer, kYellow}, std::pair{kMarker, kMagenta},
                                    std::pair{kEnding, kRed}, std::pair{kResultButton, kGreen}}) {
            if (!draw) break;
            Color c = host->pixel(spot.x, spot.y);
            Rgb seen{int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                     int(std::lround(c.b * 255))};
            EXPECT_TRUE(near(seen, colour)) << spot.what << " " << str(seen);
        }

        takePhoto();
        EXPECT_EQ(played(), (std::vector<std::string>{"button", "camera"}));

        // The picture the popup shows and the PNG file are the same capture.
        SpritePtr shown = image("MainCanvas/PhotoPopup/Panel/Photo/Image")->sprite;
        ASSERT_TRUE(shown);
        Picture fromSprite(shown->surface());
        std::unique_ptr<Picture> fromFile = decodePng(readFile(tempFile()));
        ASSERT_TRUE(fromSprite);
        ASSERT_TRUE(*fromFile);
        for (const Picture* pic : {&fromSprite, fromFile.get()}) {
            ASSERT_EQ(pic->width(), 640);
            ASSERT_EQ(pic->height(), 960);
            for (auto [spot, colour] :
                 {std::pair{kCustomer, kYellow}, std::pair{kMarker, kMagenta},
                  std::pair{kEnding, kBackground}, std::pair{kResultButton, kBackground},
                  // where the panel's dim and photo frame lie once it shows
                  std::pair{Spot{"panel", 40, 900}, kBackground},
                  std::pair{Spot{"frame", 320, 200}, kBackground}}) {
                Rgb seen = pic->at(spot.x, spot.y);
                EXPECT_TRUE(near(seen, colour)) << spot.what << " " << str(seen);
            }
        }
        // Sized to the screen: the frame 0.6 × 0.61 of it, the picture 0.58 × 0.58 (canvas units
        // are two pixels here).
        auto size = [](const std::string& p) {
            return dynamic_cast<RectTransform&>(at(p)->transform()).sizeDelta;
        };
        EXPECT_NEAR(size("MainCanvas/PhotoPopup/Panel/Photo").x, 768, 0.5);
        EXPECT_NEAR(size("MainCanvas/PhotoPopup/Panel/Photo").y, 1171.2, 0.5);
        EXPECT_NEAR(size("MainCanvas/PhotoPopup/Panel/Photo/Image").x, 742.4, 0.5);
        EXPECT_NEAR(size("MainCanvas/PhotoPopup/Panel/Photo/Image").y, 1113.6, 0.5);
        // While the popup is open the result buttons and the ending effect stay hidden.
        host->step();
        EXPECT_FALSE(shows("MainCanvas/ResultBtn"));
        EXPECT_FALSE(shows("EndingEffect"));
        host.reset();
    }
}

// A photo whose file cannot be written never shares the file an earlier photo left: the share
// shows its failure notice, and Save still saves this photo from its own bytes.
TEST_F(Photo, APhotoWhoseFileFailedSharesNoOlderFile) {
    open();
    takePhoto();
    const std::vector<uint8_t> first = readFile(tempFile());
    ASSERT_FALSE(first.empty());
    share()->CameraButton(3);
    host->step();
    at("Marker")->setActive(false);  // the next photo differs
    // The disk takes only a few bytes of any file from now on.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tight);
    takePhoto();
    setrlimit(RLIMIT_FSIZE, &old);

    tapOn("MainCanvas/PhotoPopup/Panel/BtnShare");
    answerGate();
    host->step();
    for (const RecordingPlatform::Share& s : platform().shares)
        EXPECT_NE(fs::path(s.path), tempFile()) << "an older photo's file was handed over";
    EXPECT_TRUE(shows("MainCanvas/PhotoPopup/Panel/PopupShareFailed"));
    share()->CameraButton(3);
    tapOn("MainCanvas/PhotoPopup/Panel/BtnSave");
    host->step();
    ASSERT_EQ(platform().gallerySaves.size(), 1u);
    EXPECT_NE(platform().gallerySaves[0].png, first);
    EXPECT_TRUE(decodePng(platform().gallerySaves[0].png));
}

// One tap, one action: the second tap of a double tap on the camera lands on the popup's
// buttons, which have not settled yet; a double tap on Save saves the photo once.
TEST_F(Photo, ADoubleTapDoesOneThing) {
    open();
    tapOn("MainCanvas/ResultBtn");
    host->step(6);  // about a tenth of a second later
    ASSERT_TRUE(shows("MainCanvas/PhotoPopup/Panel/BtnShare"));
    for (const char* button : {"BtnShare", "BtnSave", "BtnClose"}) {
        tapOn(std::string("MainCanvas/PhotoPopup/Panel/") + button);
        host->step();
    }
    EXPECT_FALSE(shows("MainCanvas/ParentalGate"));
    EXPECT_TRUE(platform().gallerySaves.empty());
    EXPECT_TRUE(shows("MainCanvas/PhotoPopup/Panel/Photo"));
    waitForPhotoFile();
    host->runSeconds(float(ScreenShare::kSettleSeconds));
    // Settled: a tap is taken, and a second one on Save shows the notice again.
    for (int i = 0; i < 2; ++i) {
        tapOn("MainCanvas/PhotoPopup/Panel/BtnSave");
        host->step(6);
    }
    EXPECT_EQ(platform().gallerySaves.size(), 1u);
    EXPECT_TRUE(shows("MainCanvas/PhotoPopup/Panel/PopupGallery"));
    share()->CameraButton(3);
    tapOn("MainCanvas/PhotoPopup/Panel/BtnShare");
    host->step();
    EXPECT_TRUE(shows("MainCanvas/ParentalGate"));
}

TEST_F(Photo, TheFileGoesIntoTheCacheAtomicallyAndEachCaptureReplacesIt) {
    open();
    fs::create_directories(tempFile().parent_path());
    // A second name for the old file: a write in place would change it too.
    fs::path other = tempFile().parent_path() / "kept.bin";
    std::ofstream(other, std::ios::binary) << "old picture";
    fs::create_hard_link(other, tempFile());

    takePhoto();
    EXPECT_EQ(readFile(other),
              (std::vector<uint8_t>{'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}));
    std::vector<uint8_t> first = readFile(tempFile());
    // An opaque picture: the PNG carries no alpha channel.
    SDL_RWops* rw = SDL_RWFromConstMem(first.data(), int(first.size()));
    SDL_Surface* raw = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->format->Amask, 0u);
    SDL_FreeSurface(raw);
    std::unique_ptr<Picture> pic = decodePng(first);
    ASSERT_TRUE(*pic);
    EXPECT_EQ(pic->width(), 640);
    EXPECT_EQ(pic->height(), 960);
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(tempFile().parent_path()))
        if (e.is_regular_file()) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"GlimmoraTempImage.png", "kept.bin"}));

    // Closing keeps the file; the next photo writes it again.
    share()->CameraButton(3);
    EXPECT_FALSE(shows("MainCanvas/PhotoPopup"));
    EXPECT_TRUE(fs::exists(tempFile()));
    fs::remove(tempFile());
    host->step();
    takePhoto();
    EXPECT_EQ(readFile(tempFile()), first);
}

TEST_F(Photo, TheFlashShowsEachOfItsFourStepsKeepingItsTint) {
    open();
    share()->CameraButton(0);
    ASSERT_TRUE(shows("MainCanvas/PhotoPopup"));
    EXPECT_FALSE(shows("MainCanvas/PhotoPopup/Panel"));
    EXPECT_FALSE(shows("MainCanvas/PhotoPopup/Flash"));
    std::vector<float> alphas;
    std::vector<bool> visible;
    // After each frame: what the next frame draws. Frame 1 takes the picture and starts the
    // flash after drawing, so frames 2 to 5 draw its steps.
    for (int i = 0; i < 6; ++i) {
        host->step();
        visible.push_back(shows("MainCanvas/PhotoPopup/Flash"));
        alphas.push_back(image("MainCanvas/PhotoPopup/Flash")->color.a);
    }
    EXPECT_EQ(visible, (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(std::vector<float>(alphas.begin(), alphas.begin() + 4),
              (std::vector<float>{0.5f, 1.0f, 0.75f, 0.5f}));
    Color c = image("MainCanvas/PhotoPopup/Flash")->color;
    EXPECT_EQ((Color{c.r, c.g, c.b, 1}), (Color{1, 0.95f, 0.8f, 1}));
}

TEST_F(Photo, GalleryFileNamesFollowTheLocalTime) {
    struct Case {
        int year, month, day, hour, min, sec;
        const char* name;
    };
    for (const Case& k : {Case{2024, 1, 31, 14, 25, 1, "Screenshot_20240131-142501_Quorvel.png"},
                          Case{2025, 12, 9, 0, 0, 0, "Screenshot_20251209-000000_Quorvel.png"},
                          Case{1999, 7, 4, 23, 59, 59, "Screenshot_19990704-235959_Quorvel.png"}}) {
        std::tm t{};
        t.tm_year = k.year - 1900;
        t.tm_mon = k.month - 1;
        t.tm_mday = k.day;
        t.tm_hour = k.hour;
        t.tm_min = k.min;
        t.tm_sec = k.sec;
        EXPECT_EQ(ScreenShare::galleryFileName(t), k.name);
    }
}

// The saved notice shows for a photo really written; a granted save whose write failed shows
// the failure notice instead; a refused one shows neither and opens the settings when it can.
TEST_F(Photo, SavingShowsTheNoticeOfWhatHappenedElseOpensSettingsWhenItCan) {
    struct Case {
        GalleryPermission answer;
        bool settingsAvailable;
        const char* writeError;
        bool notice, failedNotice;
        int settingsOpened;
    };
    for (const Case& k :
         {Case{GalleryPermission::Granted, true, "", true, false, 0},
          Case{GalleryPermission::Granted, true, "No space left on device", false, true, 0},
          Case{GalleryPermission::Denied, true, "", false, false, 1},
          Case{GalleryPermission::ShouldAsk, true, "", false, false, 1},
          Case{GalleryPermission::Denied, false, "", false, false, 0}}) {
        SCOPED_TRACE(toString(k.answer) + std::string(k.settingsAvailable ? " with" : " without") +
                     " settings " + k.writeError);
        open();
        platform().permission = k.answer;
        platform().settingsAvailable = k.settingsAvailable;
        platform().writeError = k.writeError;
        takePhoto();

        std::time_t before = std::time(nullptr);
        tapOn("MainCanvas/PhotoPopup/Panel/BtnSave");
        host->step();
        std::time_t after = std::time(nullptr);
        ASSERT_EQ(platform().gallerySaves.size(), 1u);
        const RecordingPlatform::GallerySave& save = platform().gallerySaves[0];
        EXPECT_EQ(save.album, "GlimmoraScreenshots");
        std::vector<std::string> names;
        for (std::time_t t = before; t <= after; ++t) {
            std::tm local{};
            localtime_r(&t, &local);
            names.push_back(ScreenShare::galleryFileName(local));
        }
        EXPECT_NE(std::find(names.begin(), names.end(), save.fileName), names.end())
            << save.fileName;
        std::unique_ptr<Picture> pic = decodePng(save.png);
        ASSERT_TRUE(*pic);
        EXPECT_EQ(pic->width(), 640);

        EXPECT_EQ(shows("MainCanvas/PhotoPopup/Panel/PopupGallery"), k.notice);
        EXPECT_EQ(shows("MainCanvas/PhotoPopup/Panel/PopupSaveFailed"), k.failedNotice);
        EXPECT_EQ(platform().settingsOpened, k.settingsOpened);
        EXPECT_TRUE(shows("MainCanvas/PhotoPopup/Panel/Photo"));
        host.reset();
    }
}

TEST_F(Photo, SaveAndShareClickAndWaitForTheEndOfTheFrame) {
    open();
    takePhoto();
    played();
    share()->CameraButton(1);
    EXPECT_EQ(played(), std::vector<std::string>{"button"});
    share()->CameraButton(2);
    EXPECT_EQ(played(), std::vector<std::string>{"button"});
    answerGate();
    EXPECT_TRUE(platform().gallerySaves.empty());
    EXPECT_TRUE(platform().shares.empty());
    host->step();
    EXPECT_EQ(platform().gallerySaves.size(), 1u);
    ASSERT_EQ(platform().shares.size(), 1u);
}

TEST_F(Photo, ASaveTappedWhileThePhotoIsStillBeingWrittenSavesItAtTheEndOfThatFrame) {
    open(/*draw=*/true);
    tapOn("MainCanvas/ResultBtn");
    ASSERT_TRUE(host->stepUntil([&] { return shows("MainCanvas/PhotoPopup/Panel/Photo"); }, 10));
    share()->CameraButton(1);  // at once, without waiting for the file
    host->step();
    EXPECT_FALSE(share()->photoPending());
    ASSERT_EQ(platform().gallerySaves.size(), 1u);
    // The album gets the very bytes of the file, and they are the salon.
    EXPECT_EQ(platform().gallerySaves[0].png, readFile(tempFile()));
    std::unique_ptr<Picture> pic = decodePng(platform().gallerySaves[0].png);
    ASSERT_TRUE(*pic);
    EXPECT_TRUE(near(pic->at(kCustomer.x, kCustomer.y), kYellow));
}

TEST_F(Photo, ShareHandsOverTheCapturedFileWithEmptySubjectAndText) {
    open();
    share()->CameraButton(2);  // nothing captured yet: nothing to hand over
    answerGate();
    host->step();
    EXPECT_TRUE(platform().shares.empty());

    takePhoto();
    tapOn("MainCanvas/PhotoPopup/Panel/BtnShare");
    answerGate(+1);  // a wrong answer hands over nothing
    host->step();
    EXPECT_TRUE(platform().shares.empty());
    host->step();
    host->pressBack();  // and back cancels the gate only: the photo stays
    host->step();
    EXPECT_FALSE(shows("MainCanvas/ParentalGate"));
    EXPECT_TRUE(shows("MainCanvas/PhotoPopup/Panel/Photo"));
    EXPECT_TRUE(platform().shares.empty());

    tapOn("MainCanvas/PhotoPopup/Panel/BtnShare");
    answerGate();
    host->step();
    ASSERT_EQ(platform().shares.size(), 1u);
    EXPECT_EQ(fs::path(platform().shares[0].path), tempFile());
    EXPECT_EQ(platform().shares[0].subject, "");
    EXPECT_EQ(platform().shares[0].text, "");
}

TEST_F(Photo, ShareThatCannotStartOrGivesUpShowsItsOwnNotice) {
    const std::string notice = "MainCanvas/PhotoPopup/Panel/PopupShareFailed";
    open();
    takePhoto();
    platform().shareStarts = false;
    tapOn("MainCanvas/PhotoPopup/Panel/BtnShare");
    answerGate();
    host->step();
    EXPECT_TRUE(shows(notice));
    share()->CameraButton(3);
    EXPECT_FALSE(shows(notice));
    EXPECT_TRUE(shows("MainCanvas/PhotoPopup/Panel/Photo"));

    // Started, then the opener gives up: the notice shows when that is known.
    platform().shareStarts = true;
    tapOn("MainCanvas/PhotoPopup/Panel/BtnShare");
    answerGate();
    host->step();
    ASSERT_EQ(platform().shares.size(), 2u);
    EXPECT_FALSE(shows(notice));
    platform().shares[1].fail();
    host->step();
    EXPECT_TRUE(shows(notice));

    // A give-up heard after the popup closed belongs to a photo no longer there.
    share()->CameraButton(3);
    tapOn("MainCanvas/PhotoPopup/Panel/BtnShare");
    answerGate();
    host->step();
    share()->CameraButton(3);
    EXPECT_FALSE(shows("MainCanvas/PhotoPopup"));
    platform().shares[2].fail();
    host->step();
    takePhoto();
    EXPECT_FALSE(shows(notice));
}

// The desktop gallery writes off the frame: an answer that comes after the popup closed shows
// nothing, neither then nor over the next photo.
TEST_F(Photo, ASaveAnsweredAfterThePopupClosedShowsNoNotice) {
    open();
    std::mutex gate;
    gate.lock();
    DesktopPlatform::Config config;
    config.galleryInDataDir = true;
    config.room = [&gate](size_t n) {
        std::lock_guard hold(gate);  // waits for the test to let the write go
        return n;
    };
    auto desktop =
        std::make_shared<DesktopPlatform>(&host->engine(), (root / "data").string(), config);
    installPlatform(host->engine(), desktop);
    takePhoto();
    tapOn("MainCanvas/PhotoPopup/Panel/BtnSave");
    host->step();
    share()->CameraButton(3);
    ASSERT_FALSE(shows("MainCanvas/PhotoPopup"));
    gate.unlock();
    fs::path album = root / "data" / "Gallery" / GameManager::kAlbumName;
    for (int i = 0; i < 500 && filesIn(album).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (int i = 0; i < 5; ++i)
        host->step();
    EXPECT_EQ(filesIn(album).size(), 1u);
    takePhoto();
    EXPECT_FALSE(share()->noticeShowing());
}

TEST_F(Photo, BackHidesTheNoticeFirstThenClosesThePopup) {
    for (const char* failure : {"", "Read-only file system"}) {
        SCOPED_TRACE(failure);
        open();
        platform().writeError = failure;
        const std::string notice = std::string("MainCanvas/PhotoPopup/Panel/") +
                                   (*failure ? "PopupSaveFailed" : "PopupGallery");
        takePhoto();
        tapOn("MainCanvas/PhotoPopup/Panel/BtnSave");
        host->step();
        ASSERT_TRUE(shows(notice));
        played();

        host->pressBack();
        host->step();
        EXPECT_FALSE(shows(notice));
        EXPECT_TRUE(shows("MainCanvas/PhotoPopup/Panel/Photo"));
        EXPECT_FALSE(shows("MainCanvas/ResultBtn"));
        std::vector<std::string> heard = played();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "button"), 0);

        host->pressBack();
        host->step();
        EXPECT_FALSE(shows("MainCanvas/PhotoPopup"));
        EXPECT_TRUE(shows("MainCanvas/ResultBtn"));
        EXPECT_TRUE(shows("EndingEffect"));
        heard = played();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "button"), 1);
        EXPECT_FALSE(image("MainCanvas/PhotoPopup/Panel/Photo/Image")->sprite);  // picture let go
        host.reset();
    }
}

TEST_F(Photo, BackOutsideThePopupRestoresTheResultOnlyAtTheResultStep) {
    struct Case {
        MainGameScript::GAMEGROUP group;
        bool buttonSound;
    };
    for (const Case& k : {Case{MainGameScript::GAMEGROUP::STEP4, true},
                          Case{MainGameScript::GAMEGROUP::STEP3, false},
                          Case{MainGameScript::GAMEGROUP::STEP1, false}}) {
        SCOPED_TRACE(int(k.group));
        open();
        manager()->gameGroup = k.group;
        at("MainCanvas/ResultBtn")->setActive(false);
        at("EndingEffect")->setActive(false);
        host->pressBack();
        host->step();
        std::vector<std::string> heard = played();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "button"), k.buttonSound ? 1 : 0);
        EXPECT_EQ(shows("MainCanvas/ResultBtn"), k.buttonSound);
        EXPECT_EQ(shows("EndingEffect"), k.buttonSound);
        EXPECT_FALSE(shows("MainCanvas/PhotoPopup"));
        host.reset();
    }
}

}  // namespace
}  // namespace quorvel::testing
