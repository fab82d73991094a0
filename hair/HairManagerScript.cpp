/*
 * Applies changes of picture, colour, material and length to all grades of one zone, so that a
 * grade not shown now already looks right when selectGrade brings it up. The loops reach a piece
 * through pieceAt and hairAt, which give null for gaps. Picture changes finish later: changeHair
 * and fitPictures start them, and settlePictures must keep being called for them to appear.
 */
#include "hair/HairManagerScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/UtilsScript.h"
#include "hair/HairMainScript.h"
#include "hair/HairScript.h"

namespace quorvel {

void HairManagerScript::Start() {
    findMain();
}

// Without a parent hms keeps its former value; with one it becomes empty if the parent has no
// HairMainScript.
void HairManagerScript::findMain() {
    if (GameObject* p = gameObject().parent()) hms = p->getComponent<HairMainScript>();
}

GameObject* HairManagerScript::getCurHairObject() const {
    if (HairGrade < 0 || HairGrade >= int(HairObjects.size())) return nullptr;
    return HairObjects[size_t(HairGrade)].get();
}

GameObject* HairManagerScript::pieceAt(int i) const {
    if (i < 0 || i >= int(HairObjects.size())) return nullptr;
    GameObject* g = HairObjects[size_t(i)].get();
    if (!g || g->children().empty()) return nullptr;
    return g->children().front().get();
}

HairScript* HairManagerScript::hairAt(int i) const {
    GameObject* piece = pieceAt(i);
    return piece ? piece->getComponent<HairScript>() : nullptr;
}

void HairManagerScript::hairInit() {
    for (int i = 0; i < int(HairObjects.size()); ++i)
        if (HairScript* h = hairAt(i)) h->Init();
}

void HairManagerScript::fitPictures() {
    for (int i = 0; i < int(HairObjects.size()); ++i)
        if (HairScript* h = hairAt(i)) h->fitToPicture();
}

// Asking also settles: fitPending puts a due picture in place before it answers. The loop stops at
// the first grade still waiting, so later grades may not be settled by this call.
bool HairManagerScript::fitting() const {
    for (int i = 0; i < int(HairObjects.size()); ++i)
        if (HairScript* h = hairAt(i); h && h->fitPending()) return true;
    return false;
}

void HairManagerScript::settlePictures() {
    // Goes through every grade without stopping early; the answer of fitPending is dropped because
    // only its settling is wanted.
    for (int i = 0; i < int(HairObjects.size()); ++i)
        if (HairScript* h = hairAt(i)) h->fitPending();
}

void HairManagerScript::changeHair(HAIRSTATE hairState) {
    HairState = hairState;
    // A change can be asked for before Start has run, so the parent is looked up here as well.
    if (!hms) findMain();
    const std::string style = hms ? hms->styleName : std::string();
    // The shown grade first: its picture is wanted soonest.
    const int n = int(HairObjects.size());
    for (int k = 0; k < n; ++k) {
        // Wraps round from the shown grade: with six grades and HairGrade 4 the order is 4, 5, 0,
        // 1, 2, 3. An out-of-range grade gives plain order from 0.
        const int i = (HairGrade >= 0 && HairGrade < n) ? (HairGrade + k) % n : k;
        // Picture numbers start at 1, so grade 4 of a front zone in WAVE1 ends in
        // "/wave1/front/5".
        const std::string path = "MainGame/" + style + "/" + getStringState() + "/" +
                                 getStringKind() + "/" + std::to_string(i + 1);
        // A piece with a HairScript also gets its box and end marker refitted to the new picture.
        if (HairScript* h = hairAt(i))
            h->changePicture(path);
        else
            UtilsScript::ChangeImage(pieceAt(i), path);
    }
}

// The colour also becomes the one each piece returns to after its selection fade.
void HairManagerScript::changeColor(Color c) {
    for (int i = 0; i < int(HairObjects.size()); ++i)
        if (HairScript* h = hairAt(i)) h->changeColor(c);
}

void HairManagerScript::changeMat(int kind) {
    for (int i = 0; i < int(HairObjects.size()); ++i)
        if (HairScript* h = hairAt(i)) h->changeMat(kind);
}

// A grade outside the row hides every piece, and getCurHairObject then returns null.
void HairManagerScript::selectGrade(int grade) {
    HairGrade = grade;
    for (int i = 0; i < int(HairObjects.size()); ++i)
        if (GameObject* piece = pieceAt(i)) piece->setActive(i == grade);
}

// The names returned here and by getStringState are parts of the picture path, so they must match
// the resource folders.
std::string HairManagerScript::getStringKind() const {
    switch (HairKind) {
        case HAIRKIND::FRONT:
            return "front";
        case HAIRKIND::MIDDLE:
            return "middle";
        case HAIRKIND::BACK:
            return "back";
    }
    return "";
}

std::string HairManagerScript::getStringState() const {
    switch (HairState) {
        case HAIRSTATE::NORMAL:
            return "normal";
        case HAIRSTATE::STRAIGHT:
            return "straight";
        case HAIRSTATE::WAVE1:
            return "wave1";
        case HAIRSTATE::WAVE2:
            return "wave2";
    }
    return "";
}

}  // namespace quorvel
