/*
 * Shows the photos of the game's album as a sliding strip of pages, with dots and small pictures
 * below to tell the place. Jobs list the folder and decode the photos, and Update takes their
 * results, reads the finger and moves the strip. The strip stands at offset_ and moves toward
 * target_; a target other than 0 means a page turn is on its way, and current_ changes only when
 * it lands. refresh then writes the whole state to the scene objects, so it must follow any change
 * of photos_ or current_.
 */
#include "frontend/AlbumScript.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/services/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "frontend/ParentalGate.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvel {

namespace {

void playEffect(const char* clip) {
    SoundManager::Instance()->Play(clip, true, false, 0, nullptr, 1);
}

// The largest picture kept per page: the canvas's reference size.
constexpr int kMaxWidth = 1280, kMaxHeight = 1920;
constexpr float kDotGap = 72;  // canvas units between page dots
// The strip's small pictures: their largest size in pixels, and canvas units between them.
constexpr int kThumbWidth = 160, kThumbHeight = 240;
constexpr float kThumbGap = 160;

RectTransform* rectOf(GameObject* g) {
    return g ? dynamic_cast<RectTransform*>(&g->transform()) : nullptr;
}

void setShown(const Handle<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->setActive(on);
}

}  // namespace

// Frees only a surface that was never taken: takeFinished leaves null behind when it takes one.
AlbumScript::Decoding::~Decoding() {
    if (pixels) SDL_FreeSurface(pixels);
}

void AlbumScript::Start() {
    BaseManagerScript::Start();
    startListing();
    // Until the first listing arrives, this hides the pages and the empty-album picture alike.
    refresh();
    // The title's music plays on: the album is a page of the title.
    SoundManager::Instance()->Play("intro", false, true, 0, nullptr, 1);
}

void AlbumScript::OnDestroy() {
    listing_.cancel();
    stampJob_.cancel();
    pending_.clear();  // each ticket cancels its decode
    pendingThumbs_.clear();
}

void AlbumScript::startListing() {
    // The folder may be large, on a slow disk, or behind a helper that names it: a job reads it.
    listingOut_ = std::make_shared<Listed>();
    Platform* platform = &Platform::current();
    // The job holds its output by shared pointer and not this component, so the output outlives
    // the album if need be.
    listing_ = World::current()->jobs().run("album listing", [platform, out = listingOut_] {
        // The stamp first: a change while the folder is read is seen at the next look.
        out->stamp = platform->galleryAlbumStamp(GameManager::kAlbumName);
        out->listing = platform->listGalleryAlbum(GameManager::kAlbumName);
    });
}

void AlbumScript::takeListing() {
    if (!listing_.valid() || !listing_.done()) return;
    // A list read again waits until the pages are still, so none moves under the finger.
    if (listed_ && sliding()) return;
    GalleryListing& got = listingOut_->listing;
    // The photo on show stays on show wherever it moved in the list.
    std::string shown = listed_ && !photos_.empty() ? photos_[size_t(current_)].name : "";
    const bool first = !listed_;
    listed_ = true;
    stamp_ = listingOut_->stamp;
    photos_ = std::move(got.photos);
    skipped_ = got.skipped;
    if (first && !got.error.empty()) log::warn("album: " + got.error);
    if (first && skipped_)
        log::info("album: " + std::to_string(skipped_) + " entries are not photos");
    // `got` refers into this object, so it is let go only after its last use.
    listingOut_.reset();
    // An empty job is what lets recheckFolder look again.
    listing_ = Job();
    // If the shown photo is gone, its place is kept, cut to the new end: place 4 in a list now 3
    // long becomes 2. An empty list gives -1, which the max below lifts to 0.
    int keep = first ? 0 : std::min(current_, int(photos_.size()) - 1);
    for (size_t i = 0; i < photos_.size(); ++i)
        if (photos_[i].name == shown) keep = int(i);
    current_ = std::max(0, keep);
    requestPictures();
    refresh();
}

// Alternates between a countdown and a job that reads the folder's stamp. The countdown rests
// while a look or a listing is under way, so neither piles up on a slow disk.
void AlbumScript::recheckFolder(float dt) {
    if (!listed_ || listing_.valid()) return;
    if (stampJob_.valid()) {
        if (!stampJob_.done()) return;
        int64_t now = *stampOut_;
        stampJob_ = Job();
        if (now != stamp_) startListing();
        return;
    }
    recheckIn_ -= dt;
    if (recheckIn_ > 0) return;
    recheckIn_ = kRecheckSeconds;
    // Begins as the known stamp, which reads as no change.
    stampOut_ = std::make_shared<int64_t>(stamp_);
    Platform* platform = &Platform::current();
    stampJob_ = World::current()->jobs().run("album look", [platform, out = stampOut_] {
        *out = platform->galleryAlbumStamp(GameManager::kAlbumName);
    });
}

namespace {
// Null means either an index past the ends or a picture not decoded yet, so callers may ask for
// the page before the first.
SpritePtr pictureAt(const std::vector<GalleryPhoto>& photos,
                    const std::map<std::string, SpritePtr>& pictures, int index) {
    if (index < 0 || index >= int(photos.size())) return nullptr;
    auto it = pictures.find(photos[size_t(index)].path);
    return it == pictures.end() ? nullptr : it->second;
}
}  // namespace

SpritePtr AlbumScript::pictureOf(int index) const {
    return pictureAt(photos_, pictures_, index);
}

SpritePtr AlbumScript::thumbOf(int index) const {
    return pictureAt(photos_, thumbs_, index);
}

// Starts a decode for each wanted photo that is neither held nor under way, in the order given,
// then drops whatever lies outside keepFrom to keepTo, both ends included. The wanted indices may
// run past the list.
void AlbumScript::requestDecodes(const std::vector<int>& wanted, int keepFrom, int keepTo,
                                 int maxWidth, int maxHeight,
                                 std::map<std::string, SpritePtr>& have,
                                 std::vector<Pending>& pending) {
    for (int index : wanted) {
        if (index < 0 || index >= int(photos_.size())) continue;
        const std::string& path = photos_[size_t(index)].path;
        if (have.count(path)) continue;
        if (std::any_of(pending.begin(), pending.end(),
                        [&](const Pending& p) { return p.path == path; }))
            continue;
        auto out = std::make_shared<Decoding>();
        // The path is copied into the job, since photos_ may be replaced while it runs.
        Job job = World::current()->jobs().run("album photo", [path, out, maxWidth, maxHeight] {
            out->pixels = decodeGalleryPhoto(path, maxWidth, maxHeight);
        });
        pending.push_back({path, std::move(job), std::move(out)});
    }
    auto near = [&](const std::string& path) {
        for (int i = std::max(0, keepFrom); i <= keepTo && i < int(photos_.size()); ++i)
            if (photos_[size_t(i)].path == path) return true;
        return false;
    };
    std::erase_if(pending, [&](const Pending& p) { return !near(p.path); });
    std::erase_if(have, [&](const auto& kv) { return !near(kv.first); });
}

// Asks for one page either side but keeps two, so stepping forward and back again decodes nothing
// twice.
void AlbumScript::requestPictures() {
    // The page on show first, then its neighbours; pictures farther away are let go.
    requestDecodes({current_, current_ + 1, current_ - 1}, current_ - 2, current_ + 2, kMaxWidth,
                   kMaxHeight, pictures_, pending_);
}

void AlbumScript::requestThumbs() {
    // The strip's places, nearest the page on show first; a strip's width either side is kept.
    std::vector<int> wanted;
    // Alternates outward from the page on show: for page 5 the order is 5, 4, 6, 3, 7 and so on.
    for (int d = 0; d < kThumbCount; ++d) {
        int i = d % 2 ? current_ - (d + 1) / 2 : current_ + d / 2;
        if (i >= thumbFirst_ && i < thumbFirst_ + kThumbCount) wanted.push_back(i);
    }
    // Near an end of the list the strip is not centred on the page, and the loop above misses some
    // places. With five places and page 0 it finds 0, 1 and 2, and this adds 3 and 4.
    for (int i = thumbFirst_; i < thumbFirst_ + kThumbCount; ++i)
        if (std::find(wanted.begin(), wanted.end(), i) == wanted.end()) wanted.push_back(i);
    requestDecodes(wanted, thumbFirst_ - kThumbCount, thumbFirst_ + 2 * kThumbCount, kThumbWidth,
                   kThumbHeight, thumbs_, pendingThumbs_);
}

// Moves finished decodes into the picture map and tells whether there were any, so that the caller
// redraws only then.
bool AlbumScript::takeFinished(std::vector<Pending>& pending,
                               std::map<std::string, SpritePtr>& into) {
    bool changed = false;
    std::erase_if(pending, [&](Pending& p) {
        if (!p.job.done()) return false;
        // Taking the pointer out keeps the Decoding's destructor from freeing the surface the
        // sprite now uses.
        SDL_Surface* px = std::exchange(p.out->pixels, nullptr);
        if (px) {
            into[p.path] = std::make_shared<Sprite>(p.path, px, float(px->w), float(px->h));
        } else {
            log::warn(p.path + ": cannot decode the photo");
            // Stored under the photo's path like a real picture, so a photo that cannot be decoded
            // is not tried again every frame.
            into[p.path] = World::current()->resources().sprite("Album/Broken");
        }
        changed = true;
        return true;
    });
    return changed;
}

void AlbumScript::refreshThumbs() {
    GameObject* row = Thumbs.get();
    if (!row) return;
    const int n = int(photos_.size());
    const bool any = listed_ && n > 1;
    row->setActive(any);
    if (!any) return;
    const int shown = std::min(n, kThumbCount);
    // Centres the window on the page but keeps it inside the list. With seven places and ten
    // photos, page 5 starts it at 2 and page 9 at 3.
    thumbFirst_ = std::clamp(current_ - kThumbCount / 2, 0, n - shown);
    Resources& res = World::current()->resources();
    for (int i = 0; i < kThumbCount; ++i) {
        Transform* t = row->transform().find("Thumb" + std::to_string(i));
        if (!t) continue;
        t->gameObject().setActive(i < shown);
        if (i >= shown) continue;
        const int index = thumbFirst_ + i;
        // Centres the row on 0: four pictures stand at -240, -80, 80 and 240.
        if (RectTransform* r = rectOf(&t->gameObject()))
            r->anchoredPosition.x = (float(i) - float(shown - 1) / 2) * kThumbGap;
        if (auto* frame = t->gameObject().getComponent<Image>())
            frame->sprite = res.sprite(index == current_ ? "Album/Thumb_On" : "Album/Thumb_Off");
        if (Transform* pic = t->find("Picture")) {
            SpritePtr small = thumbOf(index);
            // Until its small picture is decoded, a place shows only its frame.
            pic->gameObject().setActive(small != nullptr);
            if (auto* img = pic->gameObject().getComponent<Image>()) img->sprite = small;
        }
    }
}

// Pass the member handle itself: the centre page is told apart by the handle's address, so a copy
// of PageCenter would count as a neighbour. A page without a picture is hidden.
void AlbumScript::showPage(const Handle<GameObject>& page, int index) {
    GameObject* g = page.get();
    if (!g) return;
    SpritePtr picture = pictureOf(index);
    // The neighbours show only while the strip moves (a wide screen would show them beside).
    bool neighbour = &page != &PageCenter;
    g->setActive(picture != nullptr && (!neighbour || sliding()));
    if (Transform* photo = g->transform().find("Photo"))
        if (auto* img = photo->gameObject().getComponent<Image>()) img->sprite = picture;
}

void AlbumScript::refresh() {
    int n = int(photos_.size());
    bool any = listed_ && n > 0;
    setShown(EmptyPicture, listed_ && n == 0);
    setShown(Strip, any);
    setShown(Dots, any && n > 1);
    setShown(BtnDelete, any);
    setShown(BtnViewer, any);
    setShown(BtnPrev, any && current_ > 0);
    setShown(BtnNext, any && current_ + 1 < n);
    if (!any) {
        // Still needed here, to hide the row of small pictures.
        refreshThumbs();
        return;
    }
    showPage(PageLeft, current_ - 1);
    showPage(PageCenter, current_);
    showPage(PageRight, current_ + 1);
    if (GameObject* dots = Dots.get()) {
        int shown = std::min(n, kDotCount);
        // The same window as for the small pictures, with the number of dots as its width.
        int first = std::clamp(current_ - kDotCount / 2, 0, n - shown);
        Resources& res = World::current()->resources();
        for (int i = 0; i < kDotCount; ++i) {
            Transform* t = dots->transform().find("Dot" + std::to_string(i));
            if (!t) continue;
            t->gameObject().setActive(i < shown);
            if (RectTransform* r = rectOf(&t->gameObject()))
                r->anchoredPosition.x = (float(i) - float(shown - 1) / 2) * kDotGap;
            if (auto* img = t->gameObject().getComponent<Image>())
                img->sprite = res.sprite(first + i == current_ ? "Album/Dot_On" : "Album/Dot_Off");
        }
    }
    if (RectTransform* strip = rectOf(Strip.get())) strip->anchoredPosition.x = offset_;
    if (RectTransform* r = rectOf(PageLeft.get())) r->anchoredPosition.x = -pageSpacing;
    if (RectTransform* r = rectOf(PageRight.get())) r->anchoredPosition.x = pageSpacing;
    refreshThumbs();
}

// Only sets the goal: a step of 1 sends the strip one page width to the left, and settle changes
// current_ on arrival.
void AlbumScript::turn(int step) {
    int next = current_ + step;
    if (isPause || next < 0 || next >= int(photos_.size())) return;
    playEffect("snd03");
    dragging_ = false;
    target_ = -float(step) * pageSpacing;
}

void AlbumScript::OnNext() {
    // A press during a turn is ignored, so each turn moves by a single page.
    if (target_ == 0) turn(1);
}

void AlbumScript::OnPrev() {
    if (target_ == 0) turn(-1);
}

void AlbumScript::readSwipe() {
    Input& in = World::current()->input();
    float scale = 1;
    if (GameObject* s = Strip.get())
        if (Canvas* c = Canvas::of(*s)) scale = c->scaleFactor() > 0 ? c->scaleFactor() : 1;
    // Pixels become canvas units, the measure of offset_ and the swipe distances: 300 pixels at
    // scale 1.5 are 200 units.
    float x = in.pointerPosition().x / scale;
    if (in.pointerDown() && target_ == 0 && !photos_.empty()) {
        dragging_ = true;
        // Counting the present offset in lets a finger catch a page that is springing back without
        // a jump: at x 400 and offset 50 the drag starts from 350, so dx begins at 50.
        dragFrom_ = x - offset_;
        dragSeconds_ = 0;
    }
    if (!dragging_) return;
    dragSeconds_ += World::current()->unscaledDeltaTime();
    if (in.pointerCanceled()) {
        // target_ is still 0 here, so settle brings the page back.
        dragging_ = false;
        return;
    }
    float dx = x - dragFrom_;
    // Past either end the page gives a little and springs back.
    bool hasPrev = current_ > 0, hasNext = current_ + 1 < int(photos_.size());
    // A pull of 100 units moves the page by 30.
    if ((dx > 0 && !hasPrev) || (dx < 0 && !hasNext)) dx *= 0.3f;
    offset_ = std::clamp(dx, -pageSpacing, pageSpacing);
    if (in.pointerUp()) {
        dragging_ = false;
        // A short, quick stroke turns the page without covering the full swipe distance. If
        // neither test passes, the page slides back.
        bool flick = dragSeconds_ <= kFlickSeconds && std::abs(offset_) >= kFlickDistance;
        if ((offset_ <= -kSwipeDistance || (flick && offset_ < 0)) && hasNext)
            turn(1);
        else if ((offset_ >= kSwipeDistance || (flick && offset_ > 0)) && hasPrev)
            turn(-1);
    }
}

// Covers a share of the remaining way each frame: with a share of 0.2 and a target of -1000, the
// strip goes from 0 to -200, then -360. The share is capped at 1, so a long frame lands on the
// target instead of passing it.
void AlbumScript::settle(float dt) {
    if (dragging_) return;
    // Eased: quick at first, gentle at the end.
    offset_ += (target_ - offset_) * std::min(1.0f, dt * kSlideRate);
    if (std::abs(target_ - offset_) > 2) return;
    if (target_ != 0) {
        // A strip that moved left has brought in the next photo, hence +1 for a negative target.
        current_ += target_ < 0 ? 1 : -1;
        requestPictures();
    }
    // The strip jumps back to 0 in the same step as the pages take their new photos, so the
    // picture in view stays where it is.
    offset_ = target_ = 0;
    refresh();
}

void AlbumScript::Update() {
    takeListing();
    recheckFolder(World::current()->unscaledDeltaTime());
    if (listed_) {
        // Asked every frame, since page and strip may have moved; photos held or under way cost no
        // new job.
        requestPictures();
        requestThumbs();
        bool pictures = takeFinished(pending_, pictures_);
        bool thumbs = takeFinished(pendingThumbs_, thumbs_);
        // refresh redraws the small pictures too, so they need a call of their own only when no
        // page changed.
        if (pictures)
            refresh();
        else if (thumbs)
            refreshThumbs();
    }
    if (isPause || ParentalGate::blocking()) {
        // Drops the drag but not the movement: settle below still brings the page to rest.
        dragging_ = false;
    } else if (World::current()->input().backKeyDown()) {
        OnHome();
        return;
    } else {
        readSwipe();
    }
    // The neighbours' visibility hangs on sliding(), so they are redone only when that changes.
    if (sliding() != neighboursShown_) {
        neighboursShown_ = sliding();
        showPage(PageLeft, current_ - 1);
        showPage(PageRight, current_ + 1);
    }
    if (offset_ != 0 || target_ != 0) {
        settle(World::current()->unscaledDeltaTime());
        // settle calls refresh only on landing, so the steps in between are written here.
        if (RectTransform* strip = rectOf(Strip.get())) strip->anchoredPosition.x = offset_;
    }
}

void AlbumScript::OnDelete() {
    if (isPause || photos_.empty() || target_ != 0) return;
    playEffect("snd03");
    // The answer may come after the album has closed; the handle is tested before use.
    Handle<AlbumScript> self(this);
    // The list may be read again while the question is open. Comparing names ensures that only the
    // photo asked about is deleted.
    std::string name = photos_[size_t(current_)].name;
    ParentalGate::ask([self, name](bool passed) {
        if (passed && self && !self->photos_.empty() &&
            self->photos_[size_t(self->current_)].name == name)
            self->deleteCurrent();
    });
}

void AlbumScript::deleteCurrent() {
    // A copy, because the entry it comes from is erased below while the path and name are still in
    // use.
    const GalleryPhoto photo = photos_[size_t(current_)];
    if (!Platform::current().deleteGalleryPhoto(GameManager::kAlbumName, photo.name)) return;
    playEffect("snd05");
    pictures_.erase(photo.path);
    thumbs_.erase(photo.path);
    photos_.erase(photos_.begin() + current_);
    // Deleting the last of three photos moves from place 2 to 1; deleting the only one leaves 0
    // with an empty list.
    current_ = std::min(current_, std::max(0, int(photos_.size()) - 1));
    requestPictures();
    refresh();
}

void AlbumScript::OnViewer() {
    if (isPause || photos_.empty() || target_ != 0) return;
    playEffect("snd03");
    // The name is taken now, so the viewer opens this photo even if the list changes before the
    // answer.
    std::string name = photos_[size_t(current_)].name;
    ParentalGate::ask([name](bool passed) {
        if (passed) Platform::current().showGalleryPhoto(GameManager::kAlbumName, name);
    });
}

// Jumps straight to the photo without a slide, so current_ changes here and not in settle. The
// slot counts from the strip's first place: slot 2 with thumbFirst_ 3 is photo 5.
void AlbumScript::OnThumb(int slot) {
    const int index = thumbFirst_ + slot;
    if (isPause || target_ != 0 || index < 0 || index >= int(photos_.size()) || index == current_)
        return;
    playEffect("snd03");
    // The press that made the tap is no drag of the page.
    dragging_ = false;
    offset_ = 0;
    current_ = index;
    requestPictures();
    refresh();
}

void AlbumScript::OnHome() {
    if (isPause) return;
    playEffect("snd03");
    runTransition(0, "TitleScene", 0);
}

}  // namespace quorvel
