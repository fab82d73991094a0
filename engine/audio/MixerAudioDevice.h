#pragma once
// Sound through the mixer library. A source plays on channels taken from a shared pool: one for
// its current clip and one per one-shot. Effects never cut: every channel starts with a short
// fade-in, and a stop, a replacement, a destroyed source or a pause turns it down over
// kEffectFadeOutMs first (a volume change, mute included, slides the same way). A stopped
// sound leaves its source at once and fades out on its channel alone; the channel goes back to
// the pool once silent, so the source can play again meanwhile.
// Short clips are decoded whole when first played; the samples stay while the clip is loaded
// and are freed by releaseUnused() unless a channel is still playing them (then when it ends).
// Long clips (music) stream from their file through the mixer's one music stream; when another
// source holds that stream, or the clip is pitched, they are decoded like short ones. Streamed
// music fades out over kFadeOutMs when stopped or replaced and fades in over kFadeInMs; a
// volume change, mute included, and a pause or resume slide over kMusicSlideMs. The mixer only
// scales its music stream a whole buffer at a time, so the stream plays at full volume and its
// gain is slid sample by sample after the mix: every channel adds what it mixed into a sum, and
// the rest of the mix is the music. That holds while the channels mix at full channel volume
// (the ramp carries an effect's level) and the float mix is not clamped.
// Pitched clips play from a resampled copy, made once per clip and pitch. The mix (music
// included) is summed in float and limited last, so sounds played together never clip.
//
// Closing the device turns everything down first, so quitting mid-sound does not click.
//
// Only one mixer device can be open at a time (the mixer is process-wide).

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Limiter.h"

#include <cstdint>

struct Mix_Chunk;
struct _Mix_Music;

namespace quorvel {

struct MixerSamples;

class MixerAudioDevice : public AudioDevice {
    struct Key {};

public:
    // Opens 44.1 kHz stereo output; without a sound card, the dummy driver (which mixes and
    // plays nothing). Null with `error` set when neither opens or a device is already open.
    static std::unique_ptr<MixerAudioDevice> open(DataError& error);

    MixerAudioDevice(Key, int rate, unsigned format, int channels);
    ~MixerAudioDevice() override;

    bool isSilent() const override { return false; }
    AudioClipPtr loadClip(const std::string& filePath, const std::string& name,
                          DataError& error) override;

    // The limiter on the summed output (null when the output is not float).
    const Limiter* limiter() const { return limiter_.get(); }

    // Channels of the source the mixer is playing right now (paused ones count), and the music
    // stream when the source plays on it.
    int soundingChannels(SourceId id) const;
    // Channels still fading out what a source stopped (no source owns them any more).
    int fadingChannels() const;
    // Channels the device has taken from the mixer; they grow only while sounds overlap.
    int channelCount() const { return int(voices_.size()); }
    bool streaming(SourceId id) const { return id != kNoSource && id == musicOwner_; }
    // The gain the music stream is heard at now, and the one it slides to.
    float musicGain() const;
    float musicTarget() const;

    // Clips at least this long stream from their file.
    static constexpr double kStreamSeconds = 8.0;
    static constexpr int kFadeOutMs = 200;
    static constexpr int kFadeInMs = 200;
    static constexpr int kEffectFadeOutMs = 60;
    static constexpr int kEffectFadeInMs = 8;
    static constexpr int kMusicSlideMs = 60;
    // Bytes of samples decoded into memory since the device opened (pitched copies included),
    // and those held now.
    size_t decodedBytes() const { return decodedBytes_; }
    size_t residentBytes() const;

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
    void backendUpdate() override;
    void backendReleaseSamples() override;

private:
    // What the channels mixed into the current output buffer (mixer's thread only).
    struct ChannelSum {
        std::vector<float> samples;
        unsigned buffer = 0;  // counts the output buffers
    };
    // A channel's gain, slid sample by sample towards its target on the mixer's thread.
    struct Ramp {
        std::atomic<float> gain{0};
        std::atomic<float> target{0};
        float up = 1, down = 1;  // per sample frame
        unsigned format = 0;
        int channels = 2;
        ChannelSum* sum = nullptr;  // set when the music's gain is slid after the mix
        unsigned buffer = 0;        // the output buffer `offset` is in
        size_t offset = 0;          // samples of it this channel has mixed
    };
    // The music stream's gain; `step` is per sample frame, set with each new target.
    struct MusicRamp {
        std::atomic<float> gain{0};
        std::atomic<float> target{0};
        std::atomic<float> step{1};
        std::atomic<bool> restart{false};  // a new stream starts: from silence
    };
    // The music stream's gain is slid after the mix (float output only).
    bool musicRamps() const { return limiter_ != nullptr; }
    void slideMusic(float target, int ms);
    bool musicSilent() const;
    // The ramp handles these sample formats (the device asks for float).
    bool ramps() const;
    // A channel of the pool: free, playing for a source, or fading out what one stopped.
    struct Voice {
        SourceId owner = kNoSource;
        int role = -1;  // 0 the current clip, 1 + slot a one-shot
        bool releasing = false;
        bool pausing = false;                // turned down to be paused, or paused
        std::shared_ptr<MixerSamples> keep;  // the samples it reads
        std::unique_ptr<Ramp> ramp;          // read by the mixer's thread
    };
    int voiceOf(SourceId id, int role) const;  // the channel, or -1
    int freeChannel();
    // The chunk to play for the clip at the pitch, decoding it if needed; `keep` is set to what
    // must stay alive while a channel plays it. Null when the clip cannot be played.
    Mix_Chunk* chunkFor(const AudioClip& clip, float pitch, std::shared_ptr<MixerSamples>& keep);
    std::shared_ptr<MixerSamples> decode(const AudioClip& clip);
    bool playStream(SourceId id, const AudioSourceState& s);
    void stopStream(bool fade);
    void startWaitingMusic();
    void playVoice(SourceId id, int role, Mix_Chunk* chunk, int loops, float volume,
                   std::shared_ptr<MixerSamples> keep);
    void release(int channel);  // fades it out, away from its source
    void freeVoice(int channel);
    void reportOnce(const std::string& file, const std::string& line);
    // Turns down whatever is heard and waits (briefly) until the output is silent.
    void quieten();
    static void limitMix(void* device, uint8_t* stream, int bytes);
    static void rampChannel(int channel, void* stream, int bytes, void* ramp);

    std::unique_ptr<Limiter> limiter_;
    unsigned format_;
    int outChannels_;
    int rate_;
    std::map<SourceId, float> volumeOf_;                // the sources, with their volume
    std::vector<Voice> voices_;                         // by channel
    std::vector<std::weak_ptr<AudioClip>> clips_;       // to free their samples before closing
    std::vector<std::weak_ptr<MixerSamples>> decoded_;  // every decode still alive
    size_t decodedBytes_ = 0;
    // Music fades out when stopped, and the next starts (fading in) once that has ended, so
    // neither a switch nor a stop clicks.
    _Mix_Music* music_ = nullptr;   // the open music stream, if any
    _Mix_Music* fading_ = nullptr;  // the one before it, fading out
    SourceId musicOwner_ = kNoSource;
    bool musicWaits_ = false;   // music_ starts once the fading one has ended
    bool musicPaused_ = false;  // paused, or turned down to be paused
    ChannelSum channelSum_;
    MusicRamp musicRamp_;
    int musicLoops_ = 0;
    float musicVolume_ = 1;
    std::vector<std::string> reported_;  // files whose decoding failed, said once
};

}  // namespace quorvel
