#pragma once
// The album scene's manager: the photos the game saved, newest first, one at a time at full
// size. A finger drags the pages left and right (or the arrows turn them) and the dots show
// where in the album the child is; an empty album shows a camera with a sparkle. Deleting a
// photo or showing it in the system's viewer waits for the grown-ups' gate. The folder is
// read and the photos decoded on jobs, never in the frame; one that will not decode shows a
// stand-in picture. Home (or the back key) goes back to the title.

#include "engine/core/JobService.h"
#include "engine/resources/Sprite.h"
#include "engine/services/GalleryAlbum.h"
#include "framework/BaseManagerScript.h"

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

    Handle<GameObject> Strip;     // holds the three pages; slides as a whole
    Handle<GameObject> PageLeft;  // each a card with the photo in its child "Photo"
    Handle<GameObject> PageCenter;
    Handle<GameObject> PageRight;
    Handle<GameObject> EmptyPicture;
    Handle<GameObject> Dots;  // children "Dot0" … "Dot8"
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

    // What the album shows.
    bool listed() const { return listed_; }
    const std::vector<GalleryPhoto>& photos() const { return photos_; }
    int current() const { return current_; }
    size_t skipped() const { return skipped_; }
    bool sliding() const { return dragging_ || target_ != 0 || offset_ != 0; }
    // The picture on a page (null while it is decoded).
    SpritePtr pictureOf(int index) const;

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

    void takeListing();
    void takeDecoded();
    void requestPictures();
    void turn(int step);
    void settle(float dt);
    void readSwipe();
    void deleteCurrent();
    void refresh();
    void showPage(const Handle<GameObject>& page, int index);

    Job listing_;
    std::shared_ptr<GalleryListing> listingOut_;
    bool listed_ = false;
    std::vector<GalleryPhoto> photos_;
    size_t skipped_ = 0;
    int current_ = 0;
    std::map<std::string, SpritePtr> pictures_;  // by path, the pages near the current one
    std::vector<Pending> pending_;

    float offset_ = 0;  // where the strip is, canvas units (negative: moving to the next)
    float target_ = 0;  // where it settles
    bool dragging_ = false;
    float dragFrom_ = 0;
    float dragSeconds_ = 0;
    bool neighboursShown_ = false;
};

}  // namespace quorvel
