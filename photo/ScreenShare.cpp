#include "photo/ScreenShare.h"

#include "frontend/ParentalGate.h"

#include "engine/core/Log.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/services/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "salon/MainGameScript.h"

#include <cstdio>
#include <filesystem>
#include <utility>

namespace quorvel {

namespace {

void playEffect(const std::string& clip) {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play(clip, true, false, 0, nullptr, 1);
}

void setActive(const Handle<GameObject>& g, bool on) {
    if (g) g->setActive(on);
}

// A null parent gives null, so Start can chain lookups without testing each level.
GameObject* childNamed(GameObject* parent, const char* name) {
    if (!parent) return nullptr;
    Transform* t = parent->transform().find(name);
    return t ? &t->gameObject() : nullptr;
}

// The frame sizes follow the screen: pixels of the capture become canvas units of the popup.
void setRectSize(GameObject* g, Vec2 pixels) {
    if (!g) return;
    auto* rect = dynamic_cast<RectTransform*>(&g->transform());
    if (!rect) return;
    // Without a canvas, or with a scale of 0 or less, pixels are used as units. With a scale of 2,
    // a width of 600 pixels becomes 300 units.
    float scale = 1;
    if (Canvas* canvas = Canvas::of(*g)) scale = canvas->scaleFactor();
    if (scale <= 0) scale = 1;
    rect->sizeDelta = pixels / scale;
}

// The controls of a part of the popup, inactive ones too.
void collectControls(GameObject& g, std::vector<Selectable*>& out) {
    for (Selectable* s : g.getComponents<Selectable>())
        out.push_back(s);
    Transform& t = g.transform();
    for (int i = 0; i < t.childCount(); ++i)
        collectControls(t.getChild(i)->gameObject(), out);
}

}  // namespace

std::string ScreenShare::galleryFileName(const std::tm& local) {
    char stamp[32];
    // tm_year counts from 1900 and tm_mon from 0, so January, stored as 0, prints as 01. Zero
    // padding keeps the names in time order when sorted.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return std::string("Screenshot_") + stamp + "_Quorvel.png";
}

void ScreenShare::Start() {
    // The panel is the popup's first child, whatever its name; the other lookups go by name.
    if (popupCameraObject && popupCameraObject->transform().childCount() > 0)
        PanelObject = &popupCameraObject->transform().getChild(0)->gameObject();
    photoObject = childNamed(PanelObject.get(), "Photo");
    photoImageObject = childNamed(photoObject.get(), "Image");
    popupGalleryObject = childNamed(PanelObject.get(), "PopupGallery");
    popupSaveFailedObject = childNamed(PanelObject.get(), "PopupSaveFailed");
    popupShareFailedObject = childNamed(PanelObject.get(), "PopupShareFailed");
    // The flash hangs under the popup itself, so it does not depend on the panel being active.
    flashObject = childNamed(popupCameraObject.get(), "Flash");
    flashImage = flashObject ? flashObject->getComponent<Image>() : nullptr;
    // A scene without the manager leaves this handle null, and each use tests it.
    GameObject* manager = findWithTag("MainGameManager");
    mainGameScript = manager ? manager->getComponent<MainGameScript>() : nullptr;
}

void ScreenShare::Update() {
    World* e = World::current();
    if (e && !heldButtons_.empty() && e->realTime() >= settledAt_) releaseButtons();
    if (!e || !e->input().backKeyDown() || ParentalGate::blocking()) return;
    if (mainGameScript && mainGameScript->gameGroup == MainGameScript::GAMEGROUP::STEP4)
        CameraButton(3);
}

void ScreenShare::CameraButton(int param) {
    switch (param) {
        case 0:
            // One popup for one photo: a second tap on the camera is not a second photo.
            if (popupCameraObject && popupCameraObject->activeSelf()) return;
            openPopup();
            break;
        case 1:
            if (savingShot_ != 0 && savingShot_ == shot_) return;  // this photo is on its way
            playEffect("button");
            if (savedShot_ != 0 && savedShot_ == shot_) {
                showNotice(popupGalleryObject, shot_);  // already in the album
                return;
            }
            savingShot_ = shot_;
            startCoroutine(saveRoutine(), "save");
            break;
        case 2: {
            playEffect("button");
            // Sharing leaves the game: a grown-up answers the gate first.
            Handle<ScreenShare> self(this);
            ParentalGate::ask([self](bool passed) {
                if (passed && self) self->startCoroutine(self->shareRoutine(), "share");
            });
            break;
        }
        case 3:
            if (hideNotice()) return;
            closePopup();
            break;
        default:
            break;
    }
}

void ScreenShare::openPopup() {
    playEffect("button");
    // The last photo's flash may still be fading: it is no part of the next one.
    stopCoroutine("flash");
    setActive(flashObject, false);
    setActive(popupCameraObject, true);
    if (mainGameScript) mainGameScript->cameraButtons(false);
    setActive(PanelObject, false);
    setActive(photoObject, false);
    setActive(EndingEffectObject, false);
    _willTakeScreenShot = true;
}

// Asks whether a notice can be seen, so its parents count too. hideNotice looks at the notice's
// own flag instead, which also clears one under an inactive parent before it could reappear.
bool ScreenShare::noticeShowing() const {
    for (const Handle<GameObject>* n :
         {&popupGalleryObject, &popupSaveFailedObject, &popupShareFailedObject})
        if (*n && (*n)->activeInHierarchy()) return true;
    return false;
}

bool ScreenShare::hideNotice() {
    bool any = false;
    for (const Handle<GameObject>* n :
         {&popupGalleryObject, &popupSaveFailedObject, &popupShareFailedObject})
        if (*n && (*n)->activeSelf()) {
            (*n)->setActive(false);
            any = true;
        }
    return any;
}

void ScreenShare::showNotice(const Handle<GameObject>& notice, int shot) {
    // An answer for a photo no longer on show (the popup closed, another photo taken) is old.
    if (shot != shot_ || !texture2D || !photoObject || !photoObject->activeInHierarchy()) return;
    // Clears any earlier notice first, so that at most one shows.
    hideNotice();
    setActive(notice, true);
}

void ScreenShare::holdButtons() {
    releaseButtons();
    World* e = World::current();
    if (!PanelObject || !e) return;
    std::vector<Selectable*> all;
    collectControls(*PanelObject, all);
    for (Selectable* s : all)
        if (s->interactable) {
            s->interactable = false;
            heldButtons_.emplace_back(s);
        }
    settledAt_ = e->realTime() + kSettleSeconds;
}

void ScreenShare::releaseButtons() {
    for (Handle<Selectable>& s : heldButtons_)
        if (s) s->interactable = true;
    heldButtons_.clear();
}

void ScreenShare::closePopup() {
    releaseButtons();
    finishEncode();
    // The picture is let go with the popup; the file in the cache stays.
    texture2D.reset();
    png_.clear();
    png_.shrink_to_fit();
    if (photoImageObject)
        if (auto* img = photoImageObject->getComponent<Image>()) img->sprite.reset();
    playEffect("button");
    setActive(popupCameraObject, false);
    if (mainGameScript) mainGameScript->cameraButtons(true);
    setActive(EndingEffectObject, true);
}

void ScreenShare::OnPostRender() {
    if (!_willTakeScreenShot) return;
    _willTakeScreenShot = false;
    capture();
    startCoroutine(flashRoutine(), "flash");
    setActive(PanelObject, true);
    setActive(photoObject, true);
    holdButtons();
}

void ScreenShare::capture() {
    finishEncode();  // the job reads the photo it was given until it is done
    ++shot_;
    // Until this photo's own file is written there is no file to hand over.
    filePath.clear();
    png_.clear();
    texture2D = ScreenCapture::capture();
    if (!texture2D) return;
    const std::string path =
        (std::filesystem::path(Platform::current().temporaryCachePath()) / kTempFileName).string();
    // The encode takes longer than a frame: a job makes the file, reading the pixels of
    // the photo on show (kept until the encode is finished).
    auto encoded = std::make_shared<Encoded>();
    encoded_ = encoded;
    encoding_ =
        World::current()->jobs().run("photo file", [encoded, pixels = texture2D->surface(), path] {
            Encoded& e = *encoded;
            e.png = ScreenCapture::encodePng(pixels);
            if (e.png.empty())
                e.error = path + ": cannot encode the photo as PNG";
            else if (DataError why; !ScreenCapture::writeFileAtomic(path, e.png, why))
                e.error = why.str();
            if (e.error.empty()) {
                e.path = path;
            } else {
                // An earlier photo's file must not pass for this one.
                std::error_code ec;
                std::filesystem::remove(path, ec);
            }
        });

    texture2D->pivot = {0.5f, 0.5f};
    Vec2 size{texture2D->width(), texture2D->height()};
    setRectSize(photoObject.get(), {size.x * 0.6f, size.y * 0.61f});
    setRectSize(photoImageObject.get(), size * 0.58f);
    if (photoImageObject)
        if (auto* img = photoImageObject->getComponent<Image>()) img->sprite = texture2D;
}

bool ScreenShare::photoPending() const {
    return encoded_ && !encoding_.done();
}

void ScreenShare::finishEncode() {
    if (!encoded_) return;
    encoding_.finish();
    encoding_ = Job();
    Encoded e = std::move(*std::exchange(encoded_, nullptr));
    if (!e.error.empty()) log::error(e.error);
    if (!texture2D) return;
    filePath = e.path;
    png_ = std::move(e.png);  // kept for saving while the photo shows
}

void ScreenShare::OnDestroy() {
    // Waits for the worker and logs its error before the component goes.
    finishEncode();
}

Routine ScreenShare::flashRoutine() {
    if (!flashObject) co_return;
    Color c = flashImage ? flashImage->color : Color::white();
    playEffect("camera");
    flashObject->setActive(true);
    static constexpr float kAlphas[] = {0.5f, 1.0f, 0.75f, 0.5f};
    for (size_t i = 0; i < std::size(kAlphas); ++i) {
        c.a = kAlphas[i];
        if (flashImage) flashImage->color = c;
        // Started after this frame was drawn: the first step waits for a frame that draws it.
        if (i == 0) co_await NextFrame{};
        co_await EndOfFrame{};
    }
    if (flashObject) flashObject->setActive(false);
}

Routine ScreenShare::saveRoutine() {
    co_await EndOfFrame{};
    finishEncode();
    if (!texture2D) {
        savingShot_ = 0;
        co_return;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    Platform& platform = Platform::current();
    int shot = shot_;
    std::vector<uint8_t> png = png_.empty() ? ScreenCapture::encodePng(*texture2D) : png_;
    if (png.empty()) {
        log::error("cannot encode the photo as PNG; nothing saved");
        savingShot_ = 0;
        showNotice(popupSaveFailedObject, shot);
        co_return;
    }
    GalleryPermission answer = platform.saveImageToGallery(
        std::move(png), GameManager::kAlbumName, galleryFileName(local),
        [self = Handle<ScreenShare>(this), shot](const GallerySaveResult& r) {
            if (self) self->saved(r, shot);
        });
    // Refused: the place to grant it, where there is one. Granted: the notice waits for the
    // file to be written.
    if (answer != GalleryPermission::Granted) {
        if (savingShot_ == shot) savingShot_ = 0;
        if (platform.canOpenSettings()) platform.openSettings();
    }
}

void ScreenShare::saved(const GallerySaveResult& result, int shot) {
    if (savingShot_ == shot) savingShot_ = 0;
    if (result.permission != GalleryPermission::Granted) return;
    if (result.saved) savedShot_ = shot;
    showNotice(result.saved ? popupGalleryObject : popupSaveFailedObject, shot);
}

Routine ScreenShare::shareRoutine() {
    co_await EndOfFrame{};
    finishEncode();  // the file is handed over once it is written
    sharePhoto();
}

void ScreenShare::sharePhoto() {
    Handle<ScreenShare> self = this;
    int shot = shot_;
    auto failed = [self, shot] {
        if (self) self->showNotice(self->popupShareFailedObject, shot);
    };
    // No file of this photo (none taken, or its write failed): the failure notice, never an
    // older file.
    if (filePath.empty()) {
        if (texture2D) log::warn("nothing to share: the photo's file was not written");
        failed();
        return;
    }
    if (!Platform::current().shareFile(filePath, "", "", failed)) failed();
}

}  // namespace quorvel
