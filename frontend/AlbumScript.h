#pragma once
// The album scene's manager: the photos the game saved, newest first, one at a time at full
// size. A finger drags the pages left and right (or the arrows turn them) and the dots show
// where in the album the child is; a strip of small pictures below the page shows the photos
// around it, and a tap on one goes there. An empty album shows a camera with a sparkle.
// Deleting a photo or showing it in the system's viewer waits for the grown-ups' gate. The
// folder is read and the photos and their small pictures decoded on jobs, never in the frame;
// one that will not decode shows a stand-in picture. While the album is open, a cheap look at
// the folder each second notices a photo added or removed elsewhere and reads the list again.
// Home (or the back key) goes back to the title.

#include "engine/core/JobService.h"
#include "engine/resources/Sprite.h"
#include "engine/services/GalleryAlbum.h"
#include "framework/BaseManagerScript.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace quorvel {

class AlbumScript : public BaseManagerScript {
public:
    static constexpr int kDotCount = 9;           // dots shown at most; a long album's dots scroll
    static constexpr float kSwipeDistance = 120;  // canvas units a drag needs to turn a page
    static constexpr float kSlideRate = 14;       // per second: how quickly a page settles
    // A quick flick turns a page with less of a drag.
    static constexpr float kFlickDistance = 40;
    static constexpr float kFlickSeconds = 0.25f;
    static constexpr int kThumbCount = 7;           // small pictures in the strip at most
    static constexpr float kRecheckSeconds = 1.0f;  // between looks at the folder

    Handle<GameObject> Strip;     // holds the three pages; slides as a whole
    Handle<GameObject> PageLeft;  // each a card with the photo in its child "Photo"
    Handle<GameObject> PageCenter;
    Handle<GameObject> PageRight;
    Handle<GameObject> EmptyPicture;
    Handle<GameObject> Dots;    // children "Dot0" … "Dot8"
    Handle<GameObject> Thumbs;  // children "Thumb0" … "Thumb6", each with its "Picture"
    Handle<GameObject> BtnPrev;
    Handle<GameObject> BtnNext;
    Handle<GameObject> BtnDelete;
    Handle<GameObject> BtnViewer;
    float pageSpacing = 1400;  // canvas units between pages

    void OnNext();
    void OnPrev();
    void OnDelete();
    void OnViewer();
    void OnHome();
    // A tap on the strip's small picture in place `slot`: that photo shows.
    void OnThumb(int slot);

    // What the album shows.
    bool listed() const { return listed_; }
    const std::vector<GalleryPhoto>& photos() const { return photos_; }
    int current() const { return current_; }
    size_t skipped() const { return skipped_; }
    bool sliding() const { return dragging_ || target_ != 0 || offset_ != 0; }
    // The picture on a page (null while it is decoded).
    SpritePtr pictureOf(int index) const;
    // The strip's small picture of a photo (null while it is decoded).
    SpritePtr thumbOf(int index) const;
    // The photo in the strip's first place.
    int thumbFirst() const { return thumbFirst_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Decoding {
        SDL_Surface* pixels = nullptr;
        ~Decoding();
    };
    struct Pending {
        std::string path;
        Job job;
        std::shared_ptr<Decoding> out;
    };

    struct Listed {
        GalleryListing listing;
        int64_t stamp = -1;  // the folder's stamp, taken before it was read
    };

    void startListing();
    void takeListing();
    void recheckFolder(float dt);
    // Decodes of photos in `pending` that finished go into `into`; true when any did.
    static bool takeFinished(std::vector<Pending>& pending, std::map<std::string, SpritePtr>& into);
    // Starts decoding the photos at `wanted` (in that order) not yet in `have` or `pending`, at
    // most `maxWidth` x `maxHeight`; then lets go of those outside indices keepFrom … keepTo.
    void requestDecodes(const std::vector<int>& wanted, int keepFrom, int keepTo, int maxWidth,
                        int maxHeight, std::map<std::string, SpritePtr>& have,
                        std::vector<Pending>& pending);
    void requestPictures();
    void requestThumbs();
    void refreshThumbs();
    void turn(int step);
    void settle(float dt);
    void readSwipe();
    void deleteCurrent();
    void refresh();
    void showPage(const Handle<GameObject>& page, int index);

    Job listing_;
    std::shared_ptr<Listed> listingOut_;
    bool listed_ = false;
    int64_t stamp_ = -1;
    Job stampJob_;
    std::shared_ptr<int64_t> stampOut_;
    float recheckIn_ = kRecheckSeconds;
    std::vector<GalleryPhoto> photos_;
    size_t skipped_ = 0;
    int current_ = 0;
    std::map<std::string, SpritePtr> pictures_;  // by path, the pages near the current one
    std::vector<Pending> pending_;
    std::map<std::string, SpritePtr> thumbs_;  // by path, the strip's and a little around it
    std::vector<Pending> pendingThumbs_;
    int thumbFirst_ = 0;

    float offset_ = 0;  // where the strip is, canvas units (negative: moving to the next)
    float target_ = 0;  // where it settles
    bool dragging_ = false;
    float dragFrom_ = 0;
    float dragSeconds_ = 0;
    bool neighboursShown_ = false;
};

}  // namespace quorvel
