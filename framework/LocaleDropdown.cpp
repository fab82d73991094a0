#include "framework/LocaleDropdown.h"

#include "engine/localization/Localization.h"

namespace quorvel {

void LocaleDropdown::Start() {
    Localization& loc = Localization::instance();
    const Locale* selected = loc.selectedLocale();
    std::vector<std::string> names;
    int chosen = 0;
    for (size_t i = 0; i < loc.availableLocales().size(); ++i) {
        const Locale& l = loc.availableLocales()[i];
        names.push_back(l.name);
        if (selected && l.code == selected->code) chosen = int(i);
    }
    Dropdown* d = dropdown.get();
    if (!d) return;
    d->options = std::move(names);
    d->setValue(chosen);
    Handle<LocaleDropdown> self(this);
    d->listeners.push_back([self](int index) {
        if (LocaleDropdown* ld = self.get()) ld->LocaleSelected(index);
    });
}

void LocaleDropdown::LocaleSelected(int index) {
    Localization::instance().selectLocale(index);
}

}  // namespace quorvel
