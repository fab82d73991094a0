/*
 * Keeps the index of the chosen option, shows it in the caption and builds the open list from
 * ordinary UI objects. Opening puts a blocker over the whole root canvas, then a panel with one
 * button per option. A tap on a row chooses it and closes the list, while a tap on the blocker
 * only closes it. Closing destroys these objects, so each opening builds the list anew from the
 * current options and value.
 */
#include "engine/ui/Dropdown.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace quorvel {

namespace {

// Lies over the whole canvas under an open list: a tap beside the list closes it.
class ListBlocker : public Behaviour, public PointerClickHandler {
public:
    Handle<Dropdown> owner;
    bool handlesPointer() const override { return true; }
    void OnPointerClick(PointerEventData&) override {
        if (Dropdown* d = owner.get()) d->hide();
    }
};

// The cast is unchecked: it relies on createObject having given the object a RectTransform.
RectTransform* makeRect(World& e, const std::string& name, Transform& parent) {
    GameObject* go = e.createObject(name, true);
    go->transform().setParent(&parent, false);
    return static_cast<RectTransform*>(&go->transform());
}

void stretch(RectTransform& rt) {
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {0, 0};
}

}  // namespace

// The empty case must return first: the upper bound would be -1, and std::clamp is undefined when
// it lies below the lower one. With three options, 7 becomes 2 and -4 becomes 0.
int Dropdown::clampValue(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValueWithoutNotify(int v) {
    value_ = clampValue(v);
    refreshShownValue();
}

// Compares after clamping: with three options and value 2, setValue(9) ends at 2 again and
// notifies nobody.
void Dropdown::setValue(int v) {
    int old = value_;
    setValueWithoutNotify(v);
    if (value_ == old) return;
    // A local copy, so the bindings and all listeners get the same number even if one of them
    // changes the value meanwhile.
    int now = value_;
    onValueChanged.invoke(MethodArg::of(now));
    std::vector<std::function<void(int)>> calls = listeners;
    for (auto& f : calls)
        if (f) f(now);
}

// The value falls back to 0 without notifying anyone, and the caption goes blank.
void Dropdown::clearOptions() {
    options.clear();
    value_ = 0;
    refreshShownValue();
}

// Appending leaves existing indices valid, so the value needs no clamping. After clearOptions the
// first option added becomes the chosen one.
void Dropdown::addOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
    caption->text = valid ? options[static_cast<size_t>(value_)] : std::string();
}

void Dropdown::show() {
    // A second list would overwrite the handles to the first, and hide could no longer remove it.
    if (expanded_ || !isInteractable() || !isActiveAndEnabled()) return;
    World* e = World::current();
    Canvas* canvas = Canvas::of(gameObject());
    RectTransform* root = canvas ? canvas->rect() : nullptr;
    auto* self = dynamic_cast<RectTransform*>(&transform());
    // Nothing has been created yet, so leaving here needs no cleanup.
    if (!e || !root || !self) return;

    // Where the caption lies in the canvas root's units.
    Affine2 toRoot = root->worldToLocal() * self->localToWorld();
    Vec2 mn = self->rectMin(), sz = self->rectSize();
    Vec2 bottomLeft = toRoot.apply(mn);
    Vec2 bottomRight = toRoot.apply({mn.x + sz.x, mn.y});
    Vec2 topLeft = toRoot.apply({mn.x, mn.y + sz.y});
    // Measured between transformed corners, so scaling between caption and root counts: a 200 unit
    // wide caption at half scale gives a 100 unit wide list.
    float width = (bottomRight - bottomLeft).length();
    float rowHeight = itemHeight > 0 ? itemHeight : (topLeft - bottomLeft).length();
    float height = rowHeight * static_cast<float>(options.size());

    // Last children of the root: drawn above, and hit before, everything else on the canvas.
    RectTransform* blocker = makeRect(*e, "Blocker", *root);
    stretch(*blocker);
    blocker->gameObject().addComponent<Image>()->color = Color::clear();
    blocker->gameObject().addComponent<ListBlocker>()->owner = Handle<Dropdown>(this);
    blocker_ = Handle<GameObject>(&blocker->gameObject());

    RectTransform* list = makeRect(*e, "Dropdown List", *root);
    // Canvas::layout centres the root's pivot, so its local origin lies at this anchor and the
    // corners computed above can serve directly as anchoredPosition.
    list->anchorMin = list->anchorMax = {0.5f, 0.5f};
    list->sizeDelta = {width, height};
    // Below the caption, or above it when the list would leave the canvas at the bottom.
    float rootBottom = root->rectMin().y;
    // On a root reaching from -960 to 960, a caption from -800 to -760 with a 200 high list would
    // reach -1000 below but only -560 above, so it opens above. If it fits neither way, it stays
    // below.
    bool above =
        bottomLeft.y - height < rootBottom && topLeft.y + height <= rootBottom + root->rectSize().y;
    // The pivot is the list corner that touches the caption: its lower left on the caption's top
    // left, or its upper left on the caption's bottom left.
    list->pivot = above ? Vec2{0, 0} : Vec2{0, 1};
    list->anchoredPosition = above ? topLeft : bottomLeft;
    auto* panel = list->gameObject().addComponent<Image>();
    panel->sprite = listSprite;
    panel->color = listColor;
    list_ = Handle<GameObject>(&list->gameObject());

    Text* caption = captionText.get();
    for (size_t i = 0; i < options.size(); ++i) {
        RectTransform* row = makeRect(*e, "Item " + std::to_string(i), *list);
        row->anchorMin = {0, 1};
        row->anchorMax = {1, 1};
        row->pivot = {0.5f, 1};
        row->sizeDelta = {0, rowHeight};
        // Rows hang from the panel's top edge in option order: at a height of 40, row 2 starts at
        // -80.
        row->anchoredPosition = {0, -rowHeight * static_cast<float>(i)};
        auto* back = row->gameObject().addComponent<Image>();
        back->sprite = itemSprite;
        bool chosen = static_cast<int>(i) == value_;
        back->color = chosen ? Color{itemColor.r * 0.85f, itemColor.g * 0.85f, itemColor.b * 0.85f,
                                     itemColor.a}
                             : itemColor;
        auto* button = row->gameObject().addComponent<Button>();
        button->targetGraphic = Handle<Graphic>(back);
        int index = static_cast<int>(i);
        // The row's listener holds a handle instead of a plain pointer, so a tap finds null and
        // does nothing once the drop-down is gone.
        Handle<Dropdown> owner(this);
        button->listeners.push_back([owner, index] {
            if (Dropdown* d = owner.get()) d->choose(index);
        });

        RectTransform* label = makeRect(*e, "Text", *row);
        stretch(*label);
        auto* text = label->gameObject().addComponent<Text>();
        text->text = options[i];
        text->color = itemTextColor;
        text->alignment = TextAnchor::MiddleCenter;
        if (caption) {
            text->fontSize = caption->fontSize;
            text->bold = caption->bold;
        }
    }
    expanded_ = true;
}

// Harmless when no list is open, since the handles are then empty.
void Dropdown::hide() {
    expanded_ = false;
    for (Handle<GameObject>* h : {&list_, &blocker_}) {
        if (GameObject* o = h->get()) {
            // Gone from raycasts and drawing now; freed at the end of the update phase.
            o->setActive(false);
            destroy(o);
        }
        h->reset();
    }
}

// Closes the list even when the chosen row was already the current one. Listeners run while the
// list is still open.
void Dropdown::choose(int index) {
    setValue(index);
    hide();
}

// Brings a loaded value into range and fills the caption without notifying.
void Dropdown::Awake() {
    setValueWithoutNotify(value_);
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and blocker hang under the canvas root, not under this object, so they would stay
    // on screen if not closed here.
    hide();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (isInteractable()) show();
}

}  // namespace quorvel
