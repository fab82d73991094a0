/*
 * Static helpers for splitting text, finding and changing scene objects, reading the clock and
 * drawing random numbers. The object helpers do nothing for a null object or one without the
 * needed component, so callers need not check first. Random draws share one generator per running
 * game, so an added draw shifts the numbers that follow.
 */
#include "framework/UtilsScript.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

#include <chrono>
#include <ctime>

namespace quorvel {

// With ",;" as identifier, "a,b;;c" gives "a", "b", "" and "c". An empty message gives one empty
// piece.
std::vector<std::string> UtilsScript::getSplit(const std::string& msg,
                                               const std::string& identifier) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : msg) {
        if (identifier.find(c) != std::string::npos) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

namespace {
// Depth first: everything below the first child is searched before the second child, so a deep
// match there wins over a direct child further on.
GameObject* findBelow(GameObject* o, const std::string& name) {
    for (auto& c : o->children()) {
        if (c->name == name) return c.get();
        if (GameObject* f = findBelow(c.get(), name)) return f;
    }
    return nullptr;
}
}  // namespace

GameObject* UtilsScript::findChildObject(GameObject* pgo, const std::string& ObjName) {
    if (!pgo) return nullptr;
    if (pgo->name == ObjName) return pgo;
    return findBelow(pgo, ObjName);
}

void UtilsScript::runAnimation(GameObject* g, const std::string& aniName) {
    if (!g) return;
    if (auto* a = g->getComponent<Animator>()) a->play(aniName, -1, 0);
}

void UtilsScript::ChangeImage(GameObject* srcObject, const std::string& path) {
    if (!srcObject) return;
    if (auto* sr = srcObject->getComponent<SpriteRenderer>())
        sr->sprite = World::current()->resources().spriteOrLog(path);
}

void UtilsScript::ChangeImage2(GameObject* srcObject, const std::string& path, bool bSize) {
    if (!srcObject) return;
    if (auto* img = srcObject->getComponent<Image>()) {
        img->sprite = World::current()->resources().spriteOrPlaceholder(path);
        // Called after the new sprite is set, so that the size follows that one.
        if (bSize) img->setNativeSize();
    }
}

void UtilsScript::ChangeColor(GameObject* srcObject, Color color) {
    if (!srcObject) return;
    if (auto* sr = srcObject->getComponent<SpriteRenderer>()) sr->color = color;
}

std::vector<const AnimationClipDef*> UtilsScript::GetAnimationList(Animator* anim) {
    return anim ? anim->currentClips() : std::vector<const AnimationClipDef*>{};
}

double UtilsScript::GetCurrentMilliSeconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

std::string UtilsScript::GetMilliSecondsToDate(double milliSecond) {
    // Whole seconds only: 1999 ms becomes 1.
    std::time_t t = static_cast<std::time_t>(milliSecond / 1000.0);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[64];
    // The culture's default date and time; the C library's locale stands in for it.
    std::strftime(buf, sizeof buf, "%x %X", &local);
    return buf;
}

std::mt19937& UtilsScript::rng() {
    World* w = World::current();
    if (!w) {
        // Starts from a fixed seed and keeps its state between calls, so draws outside a game
        // repeat from run to run.
        static std::mt19937 outside(1);
        return outside;
    }
    return w->random();
}

}  // namespace quorvel
