/*
 * Builds a clip from a file's name, path and header-derived duration; when the headers cannot be
 * read, the caller gets a null clip.
 */
#include "engine/audio/SilentAudioDevice.h"

#include "engine/audio/AudioFileInfo.h"

namespace quorvel {

AudioClipPtr SilentAudioDevice::loadClip(const std::string& filePath, const std::string& name,
                                         DataError& error) {
    AudioFileInfo info;
    if (!readAudioFileInfo(filePath, info, error)) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->file = filePath;
    clip->duration = info.duration();
    return clip;
}

}  // namespace quorvel
