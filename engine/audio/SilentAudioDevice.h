#pragma once
// The device used headless or without a sound card: no sound, the same state and log as the
// mixer, with clips timed by the clock that update() advances.

#include "engine/audio/AudioDevice.h"

namespace quorvel {

class SilentAudioDevice : public AudioDevice {
public:
    bool isSilent() const override { return true; }
    // Reads only the file's headers (for the duration).
    AudioClipPtr loadClip(const std::string& filePath, const std::string& name,
                          DataError& error) override;

protected:
    void backendCreate(SourceId) override {}
    void backendDestroy(SourceId) override {}
    void backendPlay(SourceId, const AudioSourceState&) override {}
    void backendPlayOneShot(SourceId, const AudioSourceState&, const OneShotState&) override {}
    void backendStop(SourceId) override {}
    void backendPause(SourceId) override {}
    void backendResume(SourceId) override {}
    void backendSetVolume(SourceId, float) override {}
    bool backendClipActive(SourceId, const AudioSourceState& s) const override {
        return s.position < s.length;
    }
    bool backendOneShotActive(SourceId, const OneShotState& shot) const override {
        return clock() < shot.end;
    }
};

}  // namespace quorvel
