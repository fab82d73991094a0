/*
 * Turns a JSON file holding a "clips" object into a table of audio clips by name, and lets a
 * component field name such a file by its path. A malformed file gives no container and an error
 * naming the place, while a clip that cannot be had costs only its own entry.
 */
#include "framework/SoundContainer.h"

#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

namespace quorvel {

std::shared_ptr<SoundContainer> SoundContainer::load(const std::string& path, DataError& err) {
    World* e = World::current();
    if (!e) return nullptr;
    auto doc = e->resources().json(path, err);
    if (!doc) return nullptr;
    JsonReader r(path);
    // An extra or misspelt top-level key fails the whole load instead of being passed over.
    if (!r.expectObject(*doc, "") || !r.onlyKeys(*doc, "", {"clips"})) {
        err = r.error();
        return nullptr;
    }
    auto clips = doc->find("clips");
    if (clips == doc->end() || !clips->is_object()) {
        err = {path, "/clips", "expected an object of clip name to audio file"};
        return nullptr;
    }
    auto c = std::make_shared<SoundContainer>();
    c->path = path;
    for (auto it = clips->begin(); it != clips->end(); ++it) {
        std::string p = JsonReader::child("/clips", it.key());
        if (!it->is_string()) {
            err = {path, p, "expected an audio file path"};
            return nullptr;
        }
        // A clip that cannot be had is left out: playing its name plays nothing.
        if (AudioClipPtr clip = loadAudioClipOrSilence(it->get<std::string>(), path + ": " + p))
            c->audios[it.key()] = clip;
    }
    return c;
}

bool FieldCodec<SoundContainerPtr>::read(SoundContainerPtr& out, const Json& j, LoadContext& ctx,
                                         const std::string& path) {
    // Null is a valid value: it clears the field and succeeds.
    if (j.is_null()) return out.reset(), true;
    if (!j.is_string()) return ctx.fail(path, "expected a sound container path");
    DataError err;
    // A failed load also leaves the field empty.
    out = SoundContainer::load(j.get<std::string>(), err);
    if (!out)
        return ctx.fail(path, "sound container \"" + j.get<std::string>() + "\": " + err.str());
    return true;
}

}  // namespace quorvel
