#pragma once
// Reads the length of a sound file from its headers, without decoding it, so that a device
// with no mixer still knows how long each clip plays.
//
// Supported: RIFF/WAVE (PCM, float, extensible; other codecs through their "fact" chunk) and
// Ogg Vorbis (length from the last page's granule position).

#include "engine/core/DataError.h"

#include <string>

namespace quorvel {

struct AudioFileInfo {
    int sampleRate = 0;
    int channels = 0;
    long long frames = 0;  // samples per channel
    bool cut = false;      // a WAV chunk claims more bytes than the file holds
    double duration() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
};

// On failure returns false and says why in `error`, naming the file.
bool readAudioFileInfo(const std::string& filePath, AudioFileInfo& info, DataError& error);

}  // namespace quorvel
