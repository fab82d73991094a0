#include "engine/audio/MixerAudioDevice.h"

#include "engine/audio/AudioFileInfo.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

#include "engine/audio/Resample.h"

namespace quorvel {

// One decoding of a clip; the channels playing it share it with the clip.
struct MixerSamples {
    struct Pitched {
        std::vector<uint8_t> samples;
        Mix_Chunk chunk{};  // points into `samples`; never given to Mix_FreeChunk
    };
    Mix_Chunk* chunk = nullptr;
    std::map<long, std::unique_ptr<Pitched>> pitched;  // by pitch in thousandths
    size_t bytes() const {
        size_t n = chunk ? chunk->alen : 0;
        for (auto& [key, p] : pitched)
            n += p->samples.size();
        return n;
    }
    ~MixerSamples() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

namespace {

bool gDeviceOpen = false;

std::optional<SampleFormat> sampleFormatOf(unsigned format) {
    switch (format) {
        case AUDIO_U8:
            return SampleFormat::U8;
        case AUDIO_S8:
            return SampleFormat::S8;
        case AUDIO_S16SYS:
            return SampleFormat::S16;
        case AUDIO_S32SYS:
            return SampleFormat::S32;
        case AUDIO_F32SYS:
            return SampleFormat::F32;
        default:
            return std::nullopt;
    }
}

class MixerClipData : public AudioClipData {
public:
    explicit MixerClipData(const MixerAudioDevice* d) : device(d) {}
    const MixerAudioDevice* device;         // null once that device has closed
    std::shared_ptr<MixerSamples> samples;  // null until played, and again once released
    bool broken = false;                    // its decoding failed: it plays nothing
};

bool openMixer(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Float mixing sums without clamping, so the limiter after it sees the true peaks.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(DataError& error) {
    if (gDeviceOpen) {
        error = {"", "", "the mixer is already open"};
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    std::string why;
    if (!openMixer(why)) {
        // No sound card: the dummy driver keeps the mixer (and its timing) running.
        std::string dummyError;
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!openMixer(dummyError)) {
            error = {"", "", why + "; dummy driver: " + dummyError};
            Mix_Quit();
            return nullptr;
        }
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    gDeviceOpen = true;
    auto device = std::make_unique<MixerAudioDevice>(Key{}, rate, format, channels);
    if (format == AUDIO_F32SYS) {
        device->limiter_ = std::make_unique<Limiter>(rate);
        device->channelSum_.samples.assign(size_t(4096) * size_t(std::max(channels, 1)), 0.0f);
        Mix_SetPostMix(&MixerAudioDevice::limitMix, device.get());
    }
    return device;
}

void MixerAudioDevice::limitMix(void* device, uint8_t* stream, int bytes) {
    // The mixer's own thread: only the music's gain, the channel sum and the limiter change here.
    auto* self = static_cast<MixerAudioDevice*>(device);
    const int channels = std::max(self->outChannels_, 1);
    const size_t frames = size_t(bytes) / (sizeof(float) * size_t(channels));
    auto* out = reinterpret_cast<float*>(stream);
    ChannelSum& sum = self->channelSum_;
    const size_t n = frames * size_t(channels);
    if (sum.samples.size() < n) sum.samples.resize(n, 0.0f);
    MusicRamp& music = self->musicRamp_;
    float gain = music.restart.exchange(false) ? 0.0f : music.gain.load(std::memory_order_relaxed);
    const float target = music.target.load(std::memory_order_relaxed);
    const float step = music.step.load(std::memory_order_relaxed);
    if (gain != 1 || target != 1) {
        // The channels mixed at full volume over the music, so what is left of the mix is it.
        const float* under = sum.samples.data();
        for (size_t f = 0; f < frames; ++f) {
            if (gain < target)
                gain = std::min(target, gain + step);
            else if (gain > target)
                gain = std::max(target, gain - step);
            for (size_t c = 0; c < size_t(channels); ++c) {
                const size_t i = f * size_t(channels) + c;
                out[i] = under[i] + (out[i] - under[i]) * gain;
            }
        }
    }
    music.gain.store(gain, std::memory_order_relaxed);
    std::fill_n(sum.samples.begin(), n, 0.0f);
    ++sum.buffer;
    self->limiter_->process(out, frames, channels);
}

MixerAudioDevice::MixerAudioDevice(Key, int rate, unsigned format, int channels)
    : format_(format), outChannels_(channels), rate_(rate > 0 ? rate : 44100) {}

void MixerAudioDevice::quieten() {
    if (!ramps()) return;
    std::vector<int> heard;  // channels
    for (size_t ch = 0; ch < voices_.size(); ++ch) {
        if (Mix_Playing(int(ch)) == 0 || Mix_Paused(int(ch))) continue;
        voices_[ch].ramp->target = 0;
        heard.push_back(int(ch));
    }
    const bool music = musicRamps() && Mix_PlayingMusic() && !Mix_PausedMusic();
    if (music) slideMusic(0, kEffectFadeOutMs);
    if (heard.empty() && !music) return;
    auto silent = [&] {
        for (int ch : heard)  // turned down, or ended by itself meanwhile
            if (voices_[size_t(ch)].ramp->gain != 0 && Mix_Playing(ch)) return false;
        return !music || musicRamp_.gain == 0;
    };
    // Then one more buffer, so the device has silence queued when it closes.
    const int buffer = int(1024 * 1000 / rate_) + 1;
    for (int t = 0; t < 4 * kEffectFadeOutMs && !silent(); t += 5)
        SDL_Delay(5);
    SDL_Delay(Uint32(buffer));
}

MixerAudioDevice::~MixerAudioDevice() {
    quieten();
    // Channels stop before their samples are freed; clips that outlive us then play nothing.
    Mix_HaltChannel(-1);
    stopStream(false);
    Mix_HaltMusic();
    if (fading_) Mix_FreeMusic(fading_);
    Mix_SetPostMix(nullptr, nullptr);
    for (Voice& v : voices_)
        v.keep.reset();
    for (auto& weak : clips_) {
        if (auto clip = weak.lock()) {
            if (auto* data = dynamic_cast<MixerClipData*>(clip->data.get())) {
                data->samples.reset();
                data->device = nullptr;
            }
        }
    }
    forgetSources();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceOpen = false;
}

namespace {
// The mixer allocates what a WAV chunk claims before it reads it: a few bytes claiming 4 GB
// would ask for 4 GB. Chunks that run past the end are cut to what the file holds, which is
// also what a short last chunk plays on the silent device.
void clampWaveChunks(std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return;
    auto at = [&](size_t p) { return reinterpret_cast<unsigned char*>(&bytes[p]); };
    auto get32 = [&](size_t p) {
        const unsigned char* b = at(p);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    };
    auto set32 = [&](size_t p, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            at(p)[i] = static_cast<unsigned char>(v >> (8 * i));
    };
    const uint64_t size = bytes.size();
    set32(4, uint32_t(std::min<uint64_t>(get32(4), size - 8)));
    for (uint64_t pos = 12; pos + 8 <= size;) {
        const uint64_t body = pos + 8;
        uint64_t len = get32(size_t(pos) + 4);
        if (body + len > size) {
            len = size - body;
            set32(size_t(pos) + 4, uint32_t(len));
        }
        pos = body + len + (len & 1);
    }
}
}  // namespace

namespace {
Mix_Music* openMusic(const std::string& filePath, DataError& error) {
    char magic[4] = {};
    std::ifstream(filePath, std::ios::binary).read(magic, 4);
    const Mix_MusicType type = std::string(magic, 4) == "OggS" ? MUS_OGG : MUS_WAV;
    SDL_RWops* file = SDL_RWFromFile(filePath.c_str(), "rb");
    Mix_Music* music = file ? Mix_LoadMUSType_RW(file, type, 1) : nullptr;
    if (!music) error = {filePath, "", Mix_GetError(), DataError::Kind::Malformed};
    return music;
}
}  // namespace

AudioClipPtr MixerAudioDevice::loadClip(const std::string& filePath, const std::string& name,
                                        DataError& error) {
    // Only the headers are read here: the samples wait for the first play.
    AudioFileInfo info;
    if (!readAudioFileInfo(filePath, info, error)) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->file = filePath;
    clip->duration = info.duration();
    // A cut chunk would make the stream reader ask for what the file claims; decoding whole
    // cuts it to what is there.
    if (clip->duration >= kStreamSeconds && !info.cut) {
        Mix_Music* music = openMusic(filePath, error);
        if (!music) return nullptr;
        Mix_FreeMusic(music);
        clip->streamed = true;
    }
    clip->data = std::make_unique<MixerClipData>(this);
    std::erase_if(clips_, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
    clips_.push_back(clip);
    return clip;
}

std::shared_ptr<MixerSamples> MixerAudioDevice::decode(const AudioClip& clip) {
    std::string bytes;
    DataError error;
    Mix_Chunk* chunk = nullptr;
    if (readDataFile(clip.file, FileKind::Sound, bytes, error)) {
        clampWaveChunks(bytes);
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        if (!chunk) error = {clip.file, "", Mix_GetError(), DataError::Kind::Malformed};
    }
    if (!chunk) {
        reportOnce(clip.file, error.str() + "; it plays nothing");
        return nullptr;
    }
    auto samples = std::make_shared<MixerSamples>();
    samples->chunk = chunk;
    decodedBytes_ += chunk->alen;
    std::erase_if(decoded_, [](const std::weak_ptr<MixerSamples>& w) { return w.expired(); });
    decoded_.push_back(samples);
    return samples;
}

void MixerAudioDevice::reportOnce(const std::string& file, const std::string& line) {
    if (std::find(reported_.begin(), reported_.end(), file) != reported_.end()) return;
    reported_.push_back(file);
    log::error(line);
}

size_t MixerAudioDevice::residentBytes() const {
    size_t n = 0;
    for (auto& weak : decoded_)
        if (auto samples = weak.lock()) n += samples->bytes();
    return n;
}

int MixerAudioDevice::voiceOf(SourceId id, int role) const {
    for (size_t ch = 0; ch < voices_.size(); ++ch)
        if (voices_[ch].owner == id && voices_[ch].role == role && !voices_[ch].releasing)
            return int(ch);
    return -1;
}

int MixerAudioDevice::freeChannel() {
    for (size_t ch = 0; ch < voices_.size(); ++ch) {
        const Voice& v = voices_[ch];
        if (v.owner == kNoSource && !v.releasing && Mix_Playing(int(ch)) == 0) return int(ch);
    }
    const int ch = int(voices_.size());
    if (Mix_AllocateChannels(ch + 1) < ch + 1) return -1;
    // Keep our channels away from anyone playing on "any free channel".
    Mix_ReserveChannels(ch + 1);
    Mix_Volume(ch, MIX_MAX_VOLUME);  // the ramp carries the volume
    Voice& v = voices_.emplace_back();
    v.ramp = std::make_unique<Ramp>();
    v.ramp->up = float(1000.0 / (double(kEffectFadeInMs) * rate_));
    v.ramp->down = float(1000.0 / (double(kEffectFadeOutMs) * rate_));
    v.ramp->format = format_;
    v.ramp->channels = outChannels_;
    if (musicRamps()) v.ramp->sum = &channelSum_;
    return ch;
}

bool MixerAudioDevice::ramps() const {
    return format_ == AUDIO_F32SYS || format_ == AUDIO_S16SYS;
}

// The mixer's thread, on a channel's samples before they are mixed.
void MixerAudioDevice::rampChannel(int, void* stream, int bytes, void* data) {
    auto* ramp = static_cast<Ramp*>(data);
    const float target = ramp->target.load(std::memory_order_relaxed);
    float gain = ramp->gain.load(std::memory_order_relaxed);
    const size_t channels = size_t(std::max(ramp->channels, 1));
    // At full volume, the usual case, the samples stay as they are.
    if (gain != 1 || target != 1) {
        auto apply = [&](auto* x, size_t frames, auto scale) {
            for (size_t f = 0; f < frames; ++f) {
                if (gain < target)
                    gain = std::min(target, gain + ramp->up);
                else if (gain > target)
                    gain = std::max(target, gain - ramp->down);
                for (size_t c = 0; c < channels; ++c)
                    scale(x[f * channels + c]);
            }
        };
        if (ramp->format == AUDIO_F32SYS) {
            apply(static_cast<float*>(stream), size_t(bytes) / (sizeof(float) * channels),
                  [&](float& v) { v *= gain; });
        } else if (ramp->format == AUDIO_S16SYS) {
            apply(static_cast<int16_t*>(stream), size_t(bytes) / (sizeof(int16_t) * channels),
                  [&](int16_t& v) { v = int16_t(std::lround(float(v) * gain)); });
        }
        ramp->gain.store(gain, std::memory_order_relaxed);
    }
    if (!ramp->sum || ramp->format != AUDIO_F32SYS) return;
    // What the mixer adds next (the channel's volume is full), at its place in the buffer: the
    // mixer goes through a channel's part of each buffer in order, from its start.
    ChannelSum& sum = *ramp->sum;
    if (ramp->buffer != sum.buffer) {
        ramp->buffer = sum.buffer;
        ramp->offset = 0;
    }
    const size_t n = size_t(bytes) / sizeof(float);
    if (sum.samples.size() < ramp->offset + n) sum.samples.resize(ramp->offset + n, 0.0f);
    const auto* x = static_cast<const float*>(stream);
    float* to = sum.samples.data() + ramp->offset;
    for (size_t i = 0; i < n; ++i)
        to[i] += x[i];
    ramp->offset += n;
}

Mix_Chunk* MixerAudioDevice::chunkFor(const AudioClip& clip, float pitch,
                                      std::shared_ptr<MixerSamples>& keep) {
    auto* data = dynamic_cast<MixerClipData*>(clip.data.get());
    if (!data || data->device != this || data->broken) return nullptr;
    if (!data->samples) data->samples = decode(clip);
    if (!data->samples) {
        data->broken = true;
        return nullptr;
    }
    keep = data->samples;
    MixerSamples& decoded = *data->samples;
    const long key = std::lround(double(pitch) * 1000.0);
    const auto sampleFormat = sampleFormatOf(format_);
    if (key == 1000 || !sampleFormat) return decoded.chunk;
    auto& slot = decoded.pitched[key];
    if (!slot) {
        slot = std::make_unique<MixerSamples::Pitched>();
        slot->samples = resamplePcm(decoded.chunk->abuf, decoded.chunk->alen, *sampleFormat,
                                    outChannels_, double(key) / 1000.0);
        slot->chunk.allocated = 0;
        slot->chunk.abuf = slot->samples.data();
        slot->chunk.alen = Uint32(slot->samples.size());
        slot->chunk.volume = MIX_MAX_VOLUME;
        decodedBytes_ += slot->samples.size();
    }
    return slot->samples.empty() ? decoded.chunk : &slot->chunk;
}

void MixerAudioDevice::playVoice(SourceId id, int role, Mix_Chunk* chunk, int loops, float volume,
                                 std::shared_ptr<MixerSamples> keep) {
    const int ch = freeChannel();
    if (ch < 0) return;
    Voice& v = voices_[size_t(ch)];
    Mix_UnregisterAllEffects(ch);
    v.ramp->gain = ramps() ? 0.0f : 1.0f;
    v.ramp->target = ramps() ? volume : 1.0f;
    // Registered before the play, so the very first samples already fade in.
    if (ramps()) Mix_RegisterEffect(ch, &MixerAudioDevice::rampChannel, nullptr, v.ramp.get());
    Mix_Volume(ch, ramps() ? MIX_MAX_VOLUME : int(std::lround(double(volume) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, chunk, loops) < 0) return;
    Mix_GroupChannel(ch, id);
    v.owner = id;
    v.role = role;
    v.releasing = false;
    v.pausing = false;
    v.keep = std::move(keep);
}

void MixerAudioDevice::release(int ch) {
    Voice& v = voices_[size_t(ch)];
    v.owner = kNoSource;
    v.role = -1;
    v.pausing = false;
    Mix_GroupChannel(ch, -1);
    // A sound paused at silence, or one the mixer cannot ramp, has nothing left to fade.
    if (!ramps() || Mix_Paused(ch) || Mix_Playing(ch) == 0) {
        freeVoice(ch);
        return;
    }
    v.releasing = true;
    v.ramp->target = 0;
}

void MixerAudioDevice::freeVoice(int ch) {
    Voice& v = voices_[size_t(ch)];
    Mix_HaltChannel(ch);  // halted at once, so nothing reads the samples any more
    v.owner = kNoSource;
    v.role = -1;
    v.releasing = false;
    v.pausing = false;
    v.keep.reset();
}

bool MixerAudioDevice::playStream(SourceId id, const AudioSourceState& s) {
    stopStream(true);
    DataError error;
    music_ = openMusic(s.clip->file, error);
    if (!music_) return false;
    musicOwner_ = id;
    musicVolume_ = s.volume;
    musicLoops_ = s.loop ? -1 : 0;
    musicWaits_ = true;
    musicPaused_ = false;
    startWaitingMusic();
    return true;
}

void MixerAudioDevice::slideMusic(float target, int ms) {
    musicRamp_.step.store(float(1000.0 / (double(ms) * rate_)), std::memory_order_relaxed);
    musicRamp_.target.store(target, std::memory_order_relaxed);
}

bool MixerAudioDevice::musicSilent() const {
    return musicRamp_.gain.load(std::memory_order_relaxed) == 0 &&
           musicRamp_.target.load(std::memory_order_relaxed) == 0;
}

float MixerAudioDevice::musicGain() const {
    return musicRamps() ? musicRamp_.gain.load(std::memory_order_relaxed)
                        : float(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME;
}

float MixerAudioDevice::musicTarget() const {
    return musicRamps() ? musicRamp_.target.load(std::memory_order_relaxed) : musicGain();
}

void MixerAudioDevice::startWaitingMusic() {
    // The one before plays on, silent, until halted here.
    const bool fadedOut = fading_ && musicRamps() && musicSilent();
    if (Mix_PlayingMusic() && !fadedOut) return;  // the one before is still fading out
    if (fadedOut) Mix_HaltMusic();
    if (fading_) Mix_FreeMusic(fading_);
    fading_ = nullptr;
    if (!musicWaits_ || !music_) return;
    musicWaits_ = false;
    if (!musicRamps()) {
        Mix_VolumeMusic(int(std::lround(double(musicVolume_) * MIX_MAX_VOLUME)));
        // A failed start leaves the stream idle, so the clip counts as ended.
        if (Mix_FadeInMusic(music_, musicLoops_, kFadeInMs) == 0 && musicPaused_) Mix_PauseMusic();
        return;
    }
    // Held at silence until it plays, so its first samples already fade in.
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    slideMusic(0, kFadeInMs);
    musicRamp_.restart.store(true);
    if (Mix_PlayMusic(music_, musicLoops_) != 0) return;
    if (musicPaused_)
        Mix_PauseMusic();
    else
        slideMusic(musicVolume_, kFadeInMs);
}

void MixerAudioDevice::stopStream(bool fade) {
    if (!Mix_PlayingMusic() && fading_) {
        Mix_FreeMusic(fading_);
        fading_ = nullptr;
    }
    if (!music_) return;
    const bool sounding = !fading_ && !Mix_PausedMusic();
    if (musicWaits_) {
        Mix_FreeMusic(music_);  // never started
    } else if (fade && sounding && musicRamps()) {
        fading_ = music_;  // halted and freed once silent
        slideMusic(0, kFadeOutMs);
    } else if (fade && sounding && Mix_FadeOutMusic(kFadeOutMs)) {
        fading_ = music_;  // freed once it has ended: freeing it now would wait for the fade
    } else {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    music_ = nullptr;
    musicOwner_ = kNoSource;
    musicWaits_ = false;
}

void MixerAudioDevice::backendUpdate() {
    startWaitingMusic();
    if (music_ && !musicWaits_ && musicPaused_ && musicSilent() && !Mix_PausedMusic())
        Mix_PauseMusic();  // turned down first
    for (size_t i = 0; i < voices_.size(); ++i) {
        const int ch = int(i);
        Voice& v = voices_[i];
        const bool silent = v.ramp->gain == 0 && v.ramp->target == 0;
        if (Mix_Playing(ch) == 0) {
            // Ended by itself: its samples go now, unless their clip still keeps them.
            if (v.owner != kNoSource || v.keep || v.releasing) freeVoice(ch);
        } else if (v.releasing && silent) {
            freeVoice(ch);
        } else if (v.pausing && silent && !Mix_Paused(ch)) {
            Mix_Pause(ch);
        }
    }
}

void MixerAudioDevice::backendReleaseSamples() {
    for (auto& weak : clips_)
        if (auto clip = weak.lock())
            if (auto* data = dynamic_cast<MixerClipData*>(clip->data.get())) data->samples.reset();
    std::erase_if(clips_, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
}

void MixerAudioDevice::backendCreate(SourceId id) {
    volumeOf_[id] = 1;
}

void MixerAudioDevice::backendDestroy(SourceId id) {
    // Its sounds fade out on their own: a tool taken away mid-use does not click.
    backendStop(id);
    volumeOf_.erase(id);
}

void MixerAudioDevice::backendPlay(SourceId id, const AudioSourceState& s) {
    if (!volumeOf_.count(id)) return;
    // The clip before fades out while the new one fades in.
    if (int main = voiceOf(id, 0); main >= 0) release(main);
    if (streaming(id)) stopStream(true);
    const bool unpitched = std::lround(double(s.pitch) * 1000.0) == 1000;
    // One music stream: a second long clip sounding at once is decoded instead.
    const bool streamFree = musicOwner_ == kNoSource || (!musicWaits_ && Mix_PlayingMusic() == 0);
    if (s.clip->streamed && unpitched && streamFree && playStream(id, s)) return;
    std::shared_ptr<MixerSamples> keep;
    Mix_Chunk* chunk = chunkFor(*s.clip, s.pitch, keep);
    if (!chunk || chunk->alen == 0) return;  // an empty looping chunk would never end
    playVoice(id, 0, chunk, s.loop ? -1 : 0, s.volume, std::move(keep));
}

void MixerAudioDevice::backendPlayOneShot(SourceId id, const AudioSourceState& s,
                                          const OneShotState& shot) {
    if (!volumeOf_.count(id)) return;
    const int role = 1 + shot.slot;
    if (int replaced = voiceOf(id, role); replaced >= 0) release(replaced);
    std::shared_ptr<MixerSamples> keep;
    if (Mix_Chunk* chunk = chunkFor(*shot.clip, s.pitch, keep))
        playVoice(id, role, chunk, 0, s.volume, std::move(keep));
}

void MixerAudioDevice::backendStop(SourceId id) {
    for (size_t ch = 0; ch < voices_.size(); ++ch)
        if (voices_[ch].owner == id && !voices_[ch].releasing) release(int(ch));
    if (streaming(id)) stopStream(true);
}

void MixerAudioDevice::backendPause(SourceId id) {
    if (streaming(id)) {
        musicPaused_ = true;
        if (musicWaits_) return;
        if (musicRamps())
            slideMusic(0, kMusicSlideMs);  // paused once silent
        else
            Mix_PauseMusic();
    } else if (int main = voiceOf(id, 0); main >= 0) {
        // Turned down first; paused once silent.
        Voice& v = voices_[size_t(main)];
        v.pausing = true;
        if (ramps())
            v.ramp->target = 0;
        else
            Mix_Pause(main);
    }
}

void MixerAudioDevice::backendResume(SourceId id) {
    if (streaming(id)) {
        musicPaused_ = false;
        if (musicWaits_) return;
        Mix_ResumeMusic();
        if (musicRamps()) slideMusic(musicVolume_, kMusicSlideMs);
    } else if (int main = voiceOf(id, 0); main >= 0) {
        Voice& v = voices_[size_t(main)];
        v.pausing = false;
        if (ramps()) v.ramp->target = volumeOf_[id];
        Mix_Resume(main);
    }
}

void MixerAudioDevice::backendSetVolume(SourceId id, float volume) {
    auto it = volumeOf_.find(id);
    if (it == volumeOf_.end()) return;
    it->second = volume;
    for (size_t ch = 0; ch < voices_.size(); ++ch) {
        Voice& v = voices_[ch];
        if (v.owner != id || v.releasing) continue;
        if (!ramps())
            Mix_Volume(int(ch), int(std::lround(double(volume) * MIX_MAX_VOLUME)));
        else if (!v.pausing)
            v.ramp->target = volume;  // slides there, so a mute does not click either
    }
    if (streaming(id)) {
        musicVolume_ = volume;
        if (musicWaits_) return;  // it takes the volume when it starts
        if (!musicRamps())
            Mix_VolumeMusic(int(std::lround(double(volume) * MIX_MAX_VOLUME)));
        else if (!musicPaused_)
            slideMusic(volume, kMusicSlideMs);  // a paused one takes it when it resumes
    }
}

int MixerAudioDevice::soundingChannels(SourceId id) const {
    int n = streaming(id) && (musicWaits_ || Mix_PlayingMusic()) ? 1 : 0;
    for (size_t ch = 0; ch < voices_.size(); ++ch)
        if (voices_[ch].owner == id && !voices_[ch].releasing) n += Mix_Playing(int(ch));
    return n;
}

int MixerAudioDevice::fadingChannels() const {
    int n = 0;
    for (size_t ch = 0; ch < voices_.size(); ++ch)
        if (voices_[ch].releasing) n += Mix_Playing(int(ch));
    return n;
}

bool MixerAudioDevice::backendClipActive(SourceId id, const AudioSourceState&) const {
    if (streaming(id)) return musicWaits_ || Mix_PlayingMusic() != 0;
    const int main = voiceOf(id, 0);
    return main >= 0 && Mix_Playing(main) != 0;
}

bool MixerAudioDevice::backendOneShotActive(SourceId id, const OneShotState& shot) const {
    const int ch = voiceOf(id, 1 + shot.slot);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace quorvel
