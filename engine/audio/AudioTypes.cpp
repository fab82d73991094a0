/*
 * Registers AudioSource under the names that data files use: its five settings as fields, and Play
 * and Stop as methods. Changing a string here breaks files that use it.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"

namespace quorvel {

void registerAudioTypes(Registry& r) {
    r.type<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop);
}

}  // namespace quorvel
