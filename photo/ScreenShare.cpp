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
    float scale = 1;
    if (Canvas* canvas = Canvas::of(*g)) scale = canvas->scaleFactor();
    if (scale <= 0) scale = 1;
    rect->sizeDelta = pixels / scale;
}

}  // namespace

std::string ScreenShare::galleryFileName(const std::tm& local) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return std::string("Screenshot_") + stamp + "_Quorvel.png";
}

void ScreenShare::Start() {
    if (popupCameraObject && popupCameraObject->transform().childCount() > 0)
        PanelObject = &popupCameraObject->transform().getChild(0)->gameObject();
    photoObject = childNamed(PanelObject.get(), "Photo");
    photoImageObject = childNamed(photoObject.get(), "Image");
    popupGalleryObject = childNamed(PanelObject.get(), "PopupGallery");
    popupSaveFailedObject = childNamed(PanelObject.get(), "PopupSaveFailed");
    popupShareFailedObject = childNamed(PanelObject.get(), "PopupShareFailed");
    flashObject = childNamed(popupCameraObject.get(), "Flash");
    flashImage = flashObject ? flashObject->getComponent<Image>() : nullptr;
    GameObject* manager = findWithTag("MainGameManager");
    mainGameScript = manager ? manager->getComponent<MainGameScript>() : nullptr;
}

void ScreenShare::Update() {
    World* e = World::current();
    if (!e || !e->input().backKeyDown() || ParentalGate::blocking()) return;
    if (mainGameScript && mainGameScript->gameGroup == MainGameScript::GAMEGROUP::STEP4)
        CameraButton(3);
}

void ScreenShare::CameraButton(int param) {
    switch (param) {
        case 0:
            openPopup();
            break;
        case 1:
            playEffect("button");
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
    setActive(popupCameraObject, true);
    if (mainGameScript) mainGameScript->cameraButtons(false);
    setActive(PanelObject, false);
    setActive(photoObject, false);
    setActive(EndingEffectObject, false);
    _willTakeScreenShot = true;
}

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
    hideNotice();
    setActive(notice, true);
}

void ScreenShare::closePopup() {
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
}

void ScreenShare::capture() {
    finishEncode();  // the job reads the photo it was given until it is done
    ++shot_;
    texture2D = ScreenCapture::capture();
    if (!texture2D) return;
    filePath =
        (std::filesystem::path(Platform::current().temporaryCachePath()) / kTempFileName).string();
    // The encode takes longer than a frame: a job makes the file, reading the pixels of
    // the photo on show (kept until the encode is finished).
    png_.clear();
    auto encoded = std::make_shared<Encoded>();
    encoded_ = encoded;
    encoding_ = World::current()->jobs().run(
        "photo file", [encoded, pixels = texture2D->surface(), path = filePath] {
            Encoded& e = *encoded;
            e.png = ScreenCapture::encodePng(pixels);
            if (e.png.empty())
                e.error = path + ": cannot encode the photo as PNG";
            else if (!ScreenCapture::writeFileAtomic(path, e.png, &e.error) && e.error.empty())
                e.error = path + ": cannot write the file";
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
    if (texture2D) png_ = std::move(e.png);  // kept for saving while the photo shows
}

void ScreenShare::OnDestroy() {
    finishEncode();
}

Routine ScreenShare::flashRoutine() {
    if (!flashObject) co_return;
    Color c = flashImage ? flashImage->color : Color::white();
    playEffect("camera");
    flashObject->setActive(true);
    static constexpr float kAlphas[] = {0.5f, 1.0f, 0.75f, 0.5f};
    for (float alpha : kAlphas) {
        c.a = alpha;
        if (flashImage) flashImage->color = c;
        co_await EndOfFrame{};
    }
    if (flashObject) flashObject->setActive(false);
}

Routine ScreenShare::saveRoutine() {
    co_await EndOfFrame{};
    finishEncode();
    if (!texture2D) co_return;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    Platform& platform = Platform::current();
    int shot = shot_;
    std::vector<uint8_t> png = png_.empty() ? ScreenCapture::encodePng(*texture2D) : png_;
    GalleryPermission answer = platform.saveImageToGallery(
        std::move(png), kAlbumName, galleryFileName(local),
        [self = Handle<ScreenShare>(this), shot](const GallerySaveResult& r) {
            if (self) self->saved(r, shot);
        });
    // Refused: the place to grant it, where there is one. Granted: the notice waits for the
    // file to be written.
    if (answer != GalleryPermission::Granted && platform.canOpenSettings()) platform.openSettings();
}

void ScreenShare::saved(const GallerySaveResult& result, int shot) {
    if (result.permission != GalleryPermission::Granted) return;
    showNotice(result.saved ? popupGalleryObject : popupSaveFailedObject, shot);
}

Routine ScreenShare::shareRoutine() {
    co_await EndOfFrame{};
    finishEncode();  // the file is handed over once it is written
    sharePhoto();
}

void ScreenShare::sharePhoto() {
    // Nothing to hand over before the first capture.
    if (filePath.empty()) return;
    Handle<ScreenShare> self = this;
    int shot = shot_;
    auto failed = [self, shot] {
        if (self) self->showNotice(self->popupShareFailedObject, shot);
    };
    if (!Platform::current().shareFile(filePath, "", "", failed)) failed();
}

}  // namespace quorvel
