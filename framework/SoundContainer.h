#pragma once
// The clip table: clip names to audio clips, read from a sound container file.

#include "engine/audio/AudioSource.h"
#include "engine/reflect/FieldCodec.h"

#include <map>
#include <memory>
#include <string>

namespace quorvel {

using AudioClipSCDictionary = std::map<std::string, AudioClipPtr>;

class SoundContainer {
public:
    AudioClipSCDictionary audios;
    std::string path;
    // Nullptr when a name is missing.
    AudioClipPtr find(const std::string& name) const {
        auto it = audios.find(name);
        return it == audios.end() ? nullptr : it->second;
    }
    // Reads "sounds/sounds.json" style files; every clip must load.
    static std::shared_ptr<SoundContainer> load(const std::string& path, DataError& err);
};

using SoundContainerPtr = std::shared_ptr<SoundContainer>;

template <>
struct FieldCodec<SoundContainerPtr> {
    static bool read(SoundContainerPtr& out, const Json& j, LoadContext& ctx,
                     const std::string& path);
};

}  // namespace quorvel
