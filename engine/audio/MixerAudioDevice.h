#pragma once
// Sound through the mixer library. Each source owns a group of channels: one for its current
// clip and kOneShotsPerSource for its one-shots, so stopping the source halts the group.
// Pitched clips play from a resampled copy, made once per clip and pitch. The mix is summed in
// float and limited last, so sounds played together never clip.
//
// Only one mixer device can be open at a time (the mixer is process-wide).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Limiter.h"

#include <cstdint>

struct Mix_Chunk;

namespace quorvel {

class MixerAudioDevice : public AudioDevice {
    struct Key {};

public:
    // Opens 44.1 kHz stereo output; without a sound card, the dummy driver (which mixes and
    // plays nothing). Null with `error` set when neither opens or a device is already open.
    static std::unique_ptr<MixerAudioDevice> open(std::string& error);

    MixerAudioDevice(Key, int rate, unsigned format, int channels);
    ~MixerAudioDevice() override;

    bool isSilent() const override { return false; }
    AudioClipPtr loadClip(const std::string& filePath, const std::string& name,
                          std::string& error) override;

    // The limiter on the summed output (null when the output is not float).
    const Limiter* limiter() const { return limiter_.get(); }

    // Channels of the source's group the mixer is playing right now (paused ones count).
    int soundingChannels(SourceId id) const;

protected:
    void backendCreate(SourceId id) override;
    void backendDestroy(SourceId id) override;
    void backendPlay(SourceId id, const AudioSourceState& s) override;
    void backendPlayOneShot(SourceId id, const AudioSourceState& s,
                            const OneShotState& shot) override;
    void backendStop(SourceId id) override;
    void backendPause(SourceId id) override;
    void backendResume(SourceId id) override;
    void backendSetVolume(SourceId id, float volume) override;
    bool backendClipActive(SourceId id, const AudioSourceState& s) const override;
    bool backendOneShotActive(SourceId id, const OneShotState& shot) const override;

private:
    int firstChannel(SourceId id) const;  // -1 when unknown
    Mix_Chunk* chunkFor(const AudioClip& clip, float pitch);
    static void limitMix(void* device, uint8_t* stream, int bytes);

    std::unique_ptr<Limiter> limiter_;
    int rate_;
    unsigned format_;
    int outChannels_;
    int allocatedChannels_ = 0;
    std::map<SourceId, int> groupOf_;  // group index; its channels start at index * group size
    std::vector<bool> groupUsed_;
    std::vector<std::weak_ptr<AudioClip>> clips_;  // to free their samples before closing
};

}  // namespace quorvel
