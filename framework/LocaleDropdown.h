#pragma once
// Fills a drop-down list with the names of the available languages, shows the selected one,
// and switches the game's language when the child picks another. The choice is stored as
// "LanguageIdx", so the next start speaks it too.

#include "engine/scene/Behaviour.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace quorvel {

class LocaleDropdown : public Behaviour {
public:
    Handle<Dropdown> dropdown;
    Handle<Text> textLabel;  // not read

    // Selects the locale at `index` of the available list.
    void LocaleSelected(int index);
    // Nothing: a control may be bound to it.
    void ClickDropdown() {}

protected:
    void Start() override;

private:
    void fill();
    Routine fillWhenReady();
};

}  // namespace quorvel
