#pragma once
// What the item popups ask of the scene they sit in (the salon's controller implements it),
// so the hair folder needs nothing above it.

#include <string>

namespace quorvel {

class GameObject;

class KitPopupHost {
public:
    // The customer's hair object now, or null.
    virtual GameObject* hairObject() const = 0;
    // Whether presses on `handler` belong to a tool, which answers them itself.
    virtual bool isTool(const GameObject& handler) const = 0;
    // The customer reacts to what the popup did (a new accessory delights her).
    virtual void customerReacts(const std::string& reaction) = 0;

protected:
    ~KitPopupHost() = default;
};

}  // namespace quorvel
