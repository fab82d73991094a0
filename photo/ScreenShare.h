#pragma once
// The salon's photo: at the result step it captures the rendered screen right after the camera
// has drawn it (with the result buttons, the ending effect and the photo panel hidden), writes
// it as a PNG into the cache folder (encoded and written on a worker, so the frame never waits
// for it), shows it in the photo popup with a camera flash, and saves
// it to the gallery or hands the file to the share sheet. The saved notice shows once the photo
// is really in the album; a save or a share that fails shows a notice of its own instead. Save
// and share act on this photo alone: its own bytes and its own finished file, never an earlier
// one left in the cache.
//
// One tap, one action: the popup's buttons take no tap until the popup has settled (the second
// tap of a double tap on the camera lands on them), and a photo is saved once however often
// Save is tapped (a later tap shows the saved notice again).

#include "engine/core/JobService.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace quorvel {

class GameObject;
class Image;
class Selectable;
class MainGameScript;
struct GallerySaveResult;

class ScreenShare : public Behaviour {
public:
    Handle<GameObject> popupCameraObject;
    Handle<GameObject> EndingEffectObject;

    static constexpr const char* kTempFileName = "GlimmoraTempImage.png";

    void Start() override;
    void Update() override;
    void OnPostRender() override;
    void OnDestroy() override;

    // 0 open and capture, 1 save, 2 share, 3 back / close; anything else does nothing.
    void CameraButton(int param);

    // A notice (saved, could not save, could not share) shows over the photo.
    bool noticeShowing() const;
    // The last capture is still being encoded and written: its file and bytes are not ready.
    bool photoPending() const;

    // "Screenshot_yyyyMMdd-HHmmss_Quorvel.png" for a local time.
    static std::string galleryFileName(const std::tm& local);

    // How long the popup's buttons wait for their first tap after the photo shows (longer
    // than the gap between the two taps of a double tap).
    static constexpr double kSettleSeconds = 0.5;

private:
    bool _willTakeScreenShot = false;
    std::string filePath;
    Handle<GameObject> PanelObject;
    Handle<GameObject> photoObject;
    Handle<GameObject> photoImageObject;
    Handle<GameObject> flashObject;
    Handle<GameObject> popupGalleryObject;
    Handle<GameObject> popupSaveFailedObject;   // "PopupSaveFailed" of the panel
    Handle<GameObject> popupShareFailedObject;  // "PopupShareFailed" of the panel
    Handle<Image> flashImage;
    SpritePtr texture2D;
    std::vector<uint8_t> png_;  // the capture as written to filePath, saved from here
    // The capture being encoded and written as a job, from texture2D's pixels: declared after
    // texture2D, so it is done with them before the picture goes.
    struct Encoded {
        std::vector<uint8_t> png;
        std::string path;   // the file, written whole
        std::string error;  // why the file was not written; "" when it was
    };
    std::shared_ptr<Encoded> encoded_;  // filled by the job
    Job encoding_;
    int shot_ = 0;        // counts captures, so a late answer finds its own photo
    int savingShot_ = 0;  // the photo whose save is under way, or 0
    int savedShot_ = 0;   // the last photo known to be in the album
    // The popup's buttons held off until the photo has settled, and when they come back.
    std::vector<Handle<Selectable>> heldButtons_;
    double settledAt_ = 0;
    Handle<MainGameScript> mainGameScript;

    void capture();
    // Takes the job's result, finishing the job here if it is not done yet. Called where the game
    // needs the file or is done with it (save, share, close), which a child reaches long after
    // the encode is over; in runs faster than real time it keeps every run the same.
    void finishEncode();
    void openPopup();
    void closePopup();
    void holdButtons();
    void releaseButtons();
    // Hides whichever notice shows; false when none did.
    bool hideNotice();
    // Shows one notice over the photo, if `shot` is still the photo on show.
    void showNotice(const Handle<GameObject>& notice, int shot);
    void saved(const GallerySaveResult& result, int shot);
    // Hands the photo to the share sheet; where a share request starts.
    void sharePhoto();
    Routine flashRoutine();
    Routine saveRoutine();
    Routine shareRoutine();
};

}  // namespace quorvel
