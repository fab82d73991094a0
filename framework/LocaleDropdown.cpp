/*
 * Builds the language list once the localization tables are ready, then passes each later pick on
 * to the localization service and the settings.
 */
#include "framework/LocaleDropdown.h"

#include "engine/localization/Localization.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Dropdown.h"

namespace quorvel {

void LocaleDropdown::Start() {
    // A scene opened straight from the command line may start before the tables are read.
    if (Localization::instance().isInitialized())
        fill();
    else
        startCoroutine(fillWhenReady(), "fillWhenReady");
}

Routine LocaleDropdown::fillWhenReady() {
    WaitUntil ready{[] { return Localization::instance().isInitialized(); }};
    co_await ready;
    fill();
}

void LocaleDropdown::fill() {
    Localization& loc = Localization::instance();
    const Locale* selected = loc.selectedLocale();
    std::vector<std::string> names;
    // The first entry is shown when no locale is selected or its code is not in the list.
    int chosen = 0;
    for (size_t i = 0; i < loc.availableLocales().size(); ++i) {
        const Locale& l = loc.availableLocales()[i];
        names.push_back(l.name);
        if (selected && l.code == selected->code) chosen = int(i);
    }
    Dropdown* d = dropdown.get();
    if (!d) return;
    d->options = std::move(names);
    // Set before the listener is added, so showing the current language does not run
    // LocaleSelected through it.
    d->setValue(chosen);
    // The drop-down keeps the listener, so it holds a handle that is checked on each call instead
    // of a bare pointer.
    Handle<LocaleDropdown> self(this);
    d->listeners.push_back([self](int index) {
        if (LocaleDropdown* ld = self.get()) ld->LocaleSelected(index);
    });
}

void LocaleDropdown::LocaleSelected(int index) {
    Localization& loc = Localization::instance();
    loc.selectLocale(index);
    // Stored only when the selection took effect, so a refused index never reaches the settings.
    if (loc.selectedIndex() == index)
        Localization::kLanguage.write(World::current()->settings(), index);
}

}  // namespace quorvel
