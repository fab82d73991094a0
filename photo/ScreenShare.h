#pragma once
// The salon's photo: at the result step it captures the rendered screen right after the camera
// has drawn it (with the result buttons, the ending effect and the photo panel hidden), writes
// it as a PNG into the cache folder, shows it in the photo popup with a camera flash, and saves
// it to the gallery or hands the file to the share sheet.

#include "engine/resources/Sprite.h"
#include "engine/scene/Behaviour.h"

#include <ctime>
#include <string>

namespace quorvel {

class GameObject;
class Image;
class MainGameScript;

class ScreenShare : public Behaviour {
public:
    Handle<GameObject> popupCameraObject;
    Handle<GameObject> EndingEffectObject;

    static constexpr const char* kTempFileName = "GlimmoraTempImage.png";
    static constexpr const char* kAlbumName = "GlimmoraScreenshots";

    void Start() override;
    void Update() override;
    void OnPostRender() override;

    // 0 open and capture, 1 save, 2 share, 3 back / close; anything else does nothing.
    void CameraButton(int param);

    // "Screenshot_yyyyMMdd-HHmmss_Quorvel.png" for a local time.
    static std::string galleryFileName(const std::tm& local);

private:
    bool _willTakeScreenShot = false;
    std::string filePath;
    Handle<GameObject> PanelObject;
    Handle<GameObject> photoObject;
    Handle<GameObject> photoImageObject;
    Handle<GameObject> flashObject;
    Handle<GameObject> popupGalleryObject;
    Handle<Image> flashImage;
    SpritePtr texture2D;
    Handle<MainGameScript> mainGameScript;

    void capture();
    void openPopup();
    void closePopup();
    static Routine flashRoutine(Handle<ScreenShare> self);
    static Routine saveRoutine(Handle<ScreenShare> self);
    static Routine shareRoutine(Handle<ScreenShare> self);
};

}  // namespace quorvel
