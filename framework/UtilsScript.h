#pragma once
// Small helpers the whole game calls by name.

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

#include <random>
#include <string>
#include <vector>

namespace quorvel {

class UtilsScript : public Behaviour {
public:
    // `msg` cut at every character of `identifier`; empty pieces stay.
    static std::vector<std::string> getSplit(const std::string& msg, const std::string& identifier);
    // `pgo` itself when its name matches, else the first match below it, inactive included.
    static GameObject* findChildObject(GameObject* pgo, const std::string& ObjName);
    static void runAnimation(GameObject* g, const std::string& aniName);
    static void ChangeImage(GameObject* srcObject, const std::string& path);
    static void ChangeImage2(GameObject* srcObject, const std::string& path, bool bSize);
    static void ChangeColor(GameObject* srcObject, Color color);
    static std::vector<const AnimationClipDef*> GetAnimationList(Animator* anim);
    static double GetCurrentMilliSeconds();
    static std::string GetMilliSecondsToDate(double milliSecond);

    // n swaps of two uniformly drawn positions (which may coincide).
    template <class Container>
    static Container& ShuffleList(Container& list) {
        for (size_t pass = 0; pass < list.size(); ++pass) {
            size_t n = list.size();
            std::uniform_int_distribution<size_t> pick(0, n - 1);
            size_t a = pick(rng()), b = pick(rng());
            std::swap(list[a], list[b]);
        }
        return list;
    }
    template <class Container>
    static Container& ShuffleArray(Container& array) {
        return ShuffleList(array);
    }
    // The running game's random numbers (World::random), started from its seed, so each game
    // (and each host in one process) draws the same numbers for the same seed. Outside a game,
    // a process-wide generator.
    static std::mt19937& rng();
    static void seed(unsigned s) { rng().seed(s); }
};

}  // namespace quorvel
