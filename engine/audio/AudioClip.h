#pragma once
// A loaded sound. Shared ownership: a source keeps the clips it plays alive, so a caller may
// drop its pointer while the clip still sounds. A clip itself is small (its name and length);
// the device decodes its samples when it is first played and may free them again.

#include <memory>
#include <string>

namespace quorvel {

// What the loading device keeps for a clip. Only that device reads it.
class AudioClipData {
public:
    virtual ~AudioClipData() = default;
};

struct AudioClip {
    std::string name;
    std::string file;
    double duration = 0;    // seconds, at pitch 1
    bool streamed = false;  // long enough to play from its file instead of being decoded whole
    std::unique_ptr<AudioClipData> data;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace quorvel
