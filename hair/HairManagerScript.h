#pragma once
// One hair zone (front, middle or back): a row of grade objects, index 0 the shortest, each
// holding one hair piece as its first child.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace quorvel {

class GameObject;
class HairMainScript;
class HairScript;

class HairManagerScript : public Behaviour {
public:
    // The lower kind wins when a tool touches two zones.
    enum class HAIRKIND { FRONT = 0, MIDDLE = 1, BACK = 2 };
    enum class HAIRDIRECT { LEFT = 0, RIGHT = 1, CENTER = 2 };
    enum class HAIRSTATE { NORMAL = 0, STRAIGHT = 1, WAVE1 = 2, WAVE2 = 3 };

    HAIRKIND HairKind = HAIRKIND::FRONT;
    HAIRDIRECT HairDirect = HAIRDIRECT::CENTER;
    int HairGrade = 4;
    HAIRSTATE HairState = HAIRSTATE::NORMAL;
    int HairMainIdx = 0;
    std::vector<Handle<GameObject>> HairObjects;  // grade objects, index = grade
    Handle<HairMainScript> hms;
    // 0: dye comb, straightener, wave iron; 1: growth tonic and scissors; 2: scissors.
    std::vector<Handle<GameObject>> movePositions;

    void Start() override;

    // The grade object at HairGrade, or null when out of range.
    GameObject* getCurHairObject() const;
    void hairInit();
    // Starts measuring every grade's picture, so the hair is ready for the tools once shown.
    void fitPictures();
    // Some grade's picture is still on its way.
    bool fitting() const;
    // Puts the pictures that are due in place, in every grade, shown or not.
    void settlePictures();
    // Reloads "MainGame/<styleName>/<state>/<kind>/<n>" on the piece of every grade; the
    // pictures are loaded on a worker and show a few frames later (HairScript::changePicture).
    void changeHair(HAIRSTATE hairState);
    void changeColor(Color c);
    void changeMat(int kind);
    // Shows only the piece of that grade; the grade objects stay as they are.
    void selectGrade(int grade);
    std::string getStringKind() const;
    std::string getStringState() const;

    // The piece (first child) of grade object i, or null.
    GameObject* pieceAt(int i) const;
    // The HairScript of grade i's piece, or null.
    HairScript* hairAt(int i) const;

private:
    void findMain();
};

}  // namespace quorvel
