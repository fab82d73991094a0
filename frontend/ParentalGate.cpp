#include "frontend/ParentalGate.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/text/TextRenderer.h"
#include "framework/SoundManager.h"
#include "framework/UtilsScript.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace quorvel {

namespace {

Handle<ParentalGate> gOpenGate;
// The frame of the game in which a gate last closed: the tap that closed it stops there.
unsigned long long gClosedFrame = ~0ull;
uint64_t gClosedIn = 0;  // that game's serial

// Frame numbers alone could match between two games in one process, so the closing frame is kept
// together with this serial.
uint64_t gameSerial() {
    World* w = World::current();
    return w ? w->serial() : 0;
}

void click() {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play("button", true, false, 0, nullptr, 1);
}

GameObject* rootNamed(World& e, const std::string& name) {
    GameObject* found = nullptr;
    e.forEachLiveObject([&](GameObject* o) {
        if (!found && !o->parent() && o->name == name && o->activeInHierarchy()) found = o;
    });
    return found;
}

ParentalGate* sceneGate(World& e) {
    ParentalGate* found = nullptr;
    e.forEachLiveObject([&](GameObject* o) {
        if (!found) found = o->getComponent<ParentalGate>();
    });
    return found;
}

}  // namespace

void ParentalGate::ask(Answer answer) {
    World* e = World::current();
    ParentalGate* gate = e ? sceneGate(*e) : nullptr;
    if (!gate && e) {
        if (GameObject* canvas = rootNamed(*e, "MainCanvas"))
            if (GameObject* made = instantiate(Prefab{"Popups/ParentalGate"}, &canvas->transform()))
                gate = made->getComponent<ParentalGate>();
    }
    if (!gate) {
        log::error("parental gate: none in this scene and none could be made; nothing opens");
        if (answer) answer(false);
        return;
    }
    gate->open(std::move(answer));
}

bool ParentalGate::blocking() {
    return bool(gOpenGate) ||
           (gClosedIn == gameSerial() && gClosedFrame == World::current()->frameCount());
}

void ParentalGate::open(Answer answer) {
    if (gOpenGate.get() == this) {
        answer_ = std::move(answer);  // asked again while showing: the last asker is answered
        return;
    }
    answer_ = std::move(answer);
    gOpenGate = Handle<ParentalGate>(this);
    oldTimeScale_ = World::current()->timeScale();
    World::current()->setTimeScale(0);
    if (World* e = World::current())
        if (auto* manager = e->findObjectOfType<BaseManagerScript>()) {
            pausedManager_ = Handle<BaseManagerScript>(manager);
            managerWasPaused_ = manager->isPause;
            manager->isPause = true;
        }
    rightAnswers_ = 0;
    newQuestion();
    gameObject().transform().setAsLastSibling();  // above every other popup
    gameObject().setActive(true);
}

namespace {

constexpr int kLowest = 2, kHighest = 9;  // the numbers the sums are made of

size_t countOf(const std::string& text, const std::string& mark) {
    size_t n = 0;
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
        ++n;
    return n;
}

bool soundQuestion(const std::string& text) {
    return countOf(text, "{0}") == 1 && countOf(text, "{1}") == 1;
}

std::string numberKey(int n) {
    return "gate_n" + std::to_string(n);
}

}  // namespace

std::string ParentalGate::questionFor(int first, int second) {
    const Localization& loc = Localization::instance();
    const std::string asked = loc.getString("Quorvel", "gate_question");
    // Without sound texts at all (the English ones refused too), the game's own.
    static const char* const kWords[] = {"two", "three", "four",  "five",
                                         "six", "seven", "eight", "nine"};
    auto compose = [&](bool own) {
        std::string text = own ? "For grown-ups: what is {0} plus {1}?" : asked;
        auto put = [&](const std::string& mark, int n) {
            size_t at = text.find(mark);
            if (at == std::string::npos) return;
            std::string word = own || n < kLowest || n > kHighest
                                   ? kWords[std::clamp(n, kLowest, kHighest) - kLowest]
                                   : loc.getString("Quorvel", numberKey(n));
            text.replace(at, mark.size(), word);
        };
        put("{0}", first);
        put("{1}", second);
        return text;
    };
    if (!soundQuestion(asked)) return compose(true);
    std::string text = compose(false);
    // Without a font for the language's script the question would show as boxes and no parent
    // could answer it: the game's own words instead, which every font has.
    if (!TextRenderer::canDraw(text)) {
        static std::string told;
        const Locale* l = loc.selectedLocale();
        std::string code = l ? l->code : "?";
        if (told != code) {
            told = code;
            log::warn("parental gate: no font can draw the " + code +
                      " question; it is asked in English");
        }
        return compose(true);
    }
    return text;
}

std::vector<Localization::Refusal> ParentalGate::checkTexts(const std::string& table,
                                                            const Localization::Texts& texts) {
    std::vector<Localization::Refusal> out;
    if (table != "Quorvel") return out;
    std::vector<std::string> keys{"gate_question"};
    for (int n = kLowest; n <= kHighest; ++n)
        keys.push_back(numberKey(n));
    auto textOf = [&](const std::string& key, const std::string& locale) -> const std::string* {
        auto k = texts.find(key);
        if (k == texts.end()) return nullptr;
        auto t = k->second.find(locale);
        return t == k->second.end() || t->second.empty() ? nullptr : &t->second;
    };
    std::set<std::string> locales;
    for (const std::string& key : keys)
        if (auto k = texts.find(key); k != texts.end())
            for (const auto& [locale, text] : k->second)
                locales.insert(locale);
    for (const std::string& locale : locales) {
        std::string why;
        if (const std::string* q = textOf("gate_question", locale); q && !soundQuestion(*q))
            why = "the question must hold {0} and {1} once each";
        // The words the gate would show in this locale, English where it has none.
        std::map<std::string, int> seen;
        for (int n = kLowest; n <= kHighest && why.empty(); ++n) {
            const std::string* w = textOf(numberKey(n), locale);
            if (!w) w = textOf(numberKey(n), "en");
            if (!w) continue;
            auto [it, fresh] = seen.emplace(*w, n);
            if (!fresh)
                why = "the numbers " + std::to_string(it->second) + " and " + std::to_string(n) +
                      " share the word \"" + *w + "\", so two sums would ask the same";
        }
        if (why.empty()) continue;
        // All of the gate in one language: none of this locale's gate texts stay.
        for (const std::string& key : keys)
            if (textOf(key, locale)) out.push_back({key, locale, why});
    }
    return out;
}

void ParentalGate::newQuestion() {
    // Sums of two numbers from 2 to 9 that make 10 or more: every answer takes two digits, and
    // never the same sum twice in a row.
    std::uniform_int_distribution<int> pick(kLowest, kHighest);
    int a = first_, b = second_;
    while ((a == first_ && b == second_) || a + b < 10) {
        a = pick(UtilsScript::rng());
        b = pick(UtilsScript::rng());
    }
    first_ = a;
    second_ = b;
    // Only in the verbose log, for the tests that play through the gate from outside.
    log::info("parental gate: asks " + std::to_string(a) + " + " + std::to_string(b));
    entered_.clear();
    pauseLeft_ = 0;
    if (question) question->text = questionFor(first_, second_);
    showEntered();
}

void ParentalGate::showEntered() {
    if (answerText) answerText->text = entered_;
}

bool ParentalGate::takesKeys() const {
    return gOpenGate.get() == this && pauseLeft_ <= 0;
}

void ParentalGate::wrongAnswer() {
    // Shut, and for a moment deaf: random tapping gets no quick second guess.
    rightAnswers_ = 0;
    entered_.clear();
    pauseLeft_ = kPauseAfterWrong;
    if (question) question->text.clear();
    showEntered();
}

void ParentalGate::pressDigit(int digit) {
    if (!takesKeys() || digit < 0 || digit > 9) return;
    click();
    entered_ += char('0' + digit);
    if (entered_.size() > 2) return wrongAnswer();  // every answer has two digits
    showEntered();
}

void ParentalGate::pressClear() {
    if (!takesKeys()) return;
    click();
    entered_.clear();
    showEntered();
}

void ParentalGate::pressOk() {
    if (!takesKeys()) return;
    click();
    if (entered_.empty()) return;
    if (std::stoi(entered_) != first_ + second_) return wrongAnswer();
    if (++rightAnswers_ < kRightAnswersNeeded) return newQuestion();
    finish(true);
}

void ParentalGate::pressClose() {
    if (gOpenGate.get() != this) return;
    click();
    finish(false);
}

void ParentalGate::Update() {
    if (World::current()->input().backKeyDown()) return pressClose();
    // Game time stands still while the gate shows: the pause runs on the clock.
    if (pauseLeft_ > 0) {
        pauseLeft_ -= World::current()->unscaledDeltaTime();
        if (pauseLeft_ <= 0) newQuestion();
    }
}

void ParentalGate::finish(bool passed) {
    gOpenGate = {};
    gClosedFrame = World::current()->frameCount();
    gClosedIn = gameSerial();
    World::current()->setTimeScale(oldTimeScale_);
    if (pausedManager_) pausedManager_->isPause = managerWasPaused_;
    pausedManager_ = {};
    gameObject().setActive(false);
    Answer answer = std::move(answer_);
    answer_ = nullptr;
    if (answer) answer(passed);
}

}  // namespace quorvel
