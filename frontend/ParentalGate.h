#pragma once
// The grown-ups' gate in front of everything that leaves the game (links out, share): sums
// written out in words in the game's language, answered on a number pad, two right in a row.
// A child who cannot read yet cannot pass it, nor tap through it by chance: every answer has
// two digits, and a wrong one keeps the pad deaf for a moment before a new sum.
// While it shows, game time stands still and the scene's manager is paused; the close button
// and the back key cancel.

#include "engine/localization/Localization.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"
#include "framework/BaseManagerScript.h"

#include <functional>
#include <string>
#include <vector>

namespace quorvel {

class ParentalGate : public Behaviour {
public:
    using Answer = std::function<void(bool passed)>;

    Handle<Text> question;
    Handle<Text> answerText;

    // Opens the scene's gate (made from the template on the scene's "MainCanvas" when the
    // scene holds none) and calls `answer` once it is dismissed. Without a gate nothing
    // leaves the game: `answer` is called with false at once.
    static void ask(Answer answer);
    // True while a gate shows, and in the frame it closed (its back key press is used up).
    static bool blocking();

    void open(Answer answer);
    void pressDigit(int digit);
    void pressClear();
    void pressOk();
    void pressClose();

    static constexpr int kRightAnswersNeeded = 2;
    static constexpr float kPauseAfterWrong = 1.5f;  // seconds on the clock

    int first() const { return first_; }
    int second() const { return second_; }
    const std::string& entered() const { return entered_; }
    // False while a gate pauses after a wrong answer (and when it is not open).
    bool takesKeys() const;
    // The question's text for a sum in the selected language.
    static std::string questionFor(int first, int second);
    // The rule the gate's texts keep (the question names each number once, and no two
    // numbers share a word); a locale that breaks it asks in English. Set on the string
    // tables by registerFrontendTypes.
    static std::vector<Localization::Refusal> checkTexts(const std::string& table,
                                                         const Localization::Texts& texts);

protected:
    void Update() override;

private:
    void newQuestion();
    void showEntered();
    void finish(bool passed);
    void wrongAnswer();

    Answer answer_;
    int first_ = 0, second_ = 0;
    std::string entered_;
    int rightAnswers_ = 0;
    float pauseLeft_ = 0;
    float oldTimeScale_ = 1;
    bool managerWasPaused_ = false;
    Handle<BaseManagerScript> pausedManager_;
};

}  // namespace quorvel
