#pragma once
// Whether the data a scene needs is here yet: one seam, two implementations. The desktop has
// the game's data installed whole; the browser downloads it in packages and fetches a scene's
// packages when the scene is first asked for (the page shows its progress while a child
// waits). The engine starts no scene before ready() says its data is here, and after an
// arrival the resources look again for files they found missing.

#include <memory>
#include <string>

namespace quorvel {

class DataPackages {
public:
    virtual ~DataPackages();
    // True when every file scene `scene` needs is here; otherwise asks for them (once) and
    // answers false until they have arrived.
    virtual bool ready(const std::string& scene) = 0;
    // Goes up each time a package has arrived.
    virtual unsigned arrivals() const = 0;
};

// The data packages of this build.
std::unique_ptr<DataPackages> makeDataPackages();

}  // namespace quorvel
