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

constexpr int kGroupSize = 1 + AudioDevice::kOneShotsPerSource;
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

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(std::string& error) {
    if (gDeviceOpen) {
        error = "the mixer is already open";
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (!openMixer(error)) {
        // No sound card: the dummy driver keeps the mixer (and its timing) running.
        std::string dummyError;
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!openMixer(dummyError)) {
            error += "; dummy driver: " + dummyError;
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
        Mix_SetPostMix(&MixerAudioDevice::limitMix, device.get());
    }
    return device;
}

void MixerAudioDevice::limitMix(void* device, uint8_t* stream, int bytes) {
    // The mixer's own thread: only the limiter's state changes here.
    auto* self = static_cast<MixerAudioDevice*>(device);
    const int channels = std::max(self->outChannels_, 1);
    const size_t frames = size_t(bytes) / (sizeof(float) * size_t(channels));
    self->limiter_->process(reinterpret_cast<float*>(stream), frames, channels);
}

MixerAudioDevice::MixerAudioDevice(Key, int /*rate*/, unsigned format, int channels)
    : format_(format), outChannels_(channels) {
    allocatedChannels_ = Mix_AllocateChannels(-1);
}

MixerAudioDevice::~MixerAudioDevice() {
    // Channels stop before their samples are freed; clips that outlive us then play nothing.
    Mix_HaltChannel(-1);
    stopStream(false);
    Mix_HaltMusic();
    if (fading_) Mix_FreeMusic(fading_);
    Mix_SetPostMix(nullptr, nullptr);
    playing_.clear();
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
Mix_Music* openMusic(const std::string& filePath, std::string& error) {
    char magic[4] = {};
    std::ifstream(filePath, std::ios::binary).read(magic, 4);
    const Mix_MusicType type = std::string(magic, 4) == "OggS" ? MUS_OGG : MUS_WAV;
    SDL_RWops* file = SDL_RWFromFile(filePath.c_str(), "rb");
    Mix_Music* music = file ? Mix_LoadMUSType_RW(file, type, 1) : nullptr;
    if (!music) error = filePath + ": " + Mix_GetError();
    return music;
}
}  // namespace

AudioClipPtr MixerAudioDevice::loadClip(const std::string& filePath, const std::string& name,
                                        std::string& error) {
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
    std::string bytes, error;
    Mix_Chunk* chunk = nullptr;
    if (readDataFile(clip.file, FileKind::Sound, bytes, error)) {
        clampWaveChunks(bytes);
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        if (!chunk) error = clip.file + ": " + Mix_GetError();
    }
    if (!chunk) {
        reportOnce(clip.file, error + "; it plays nothing");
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

int MixerAudioDevice::firstChannel(SourceId id) const {
    auto it = groupOf_.find(id);
    return it == groupOf_.end() ? -1 : it->second * kGroupSize;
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

void MixerAudioDevice::playChannel(int channel, Mix_Chunk* chunk, int loops,
                                   std::shared_ptr<MixerSamples> keep) {
    if (Mix_PlayChannel(channel, chunk, loops) < 0) return;
    if (playing_.size() <= size_t(channel)) playing_.resize(size_t(channel) + 1);
    playing_[size_t(channel)] = std::move(keep);
}

void MixerAudioDevice::haltChannels(int first, int count) {
    for (int ch = first; ch < first + count; ++ch) {
        Mix_HaltChannel(ch);
        // Halted at once, so nothing reads the samples any more.
        if (size_t(ch) < playing_.size()) playing_[size_t(ch)].reset();
    }
}

bool MixerAudioDevice::playStream(SourceId id, const AudioSourceState& s) {
    stopStream(true);
    std::string error;
    music_ = openMusic(s.clip->file, error);
    if (!music_) return false;
    musicOwner_ = id;
    musicVolume_ = int(std::lround(double(s.volume) * MIX_MAX_VOLUME));
    musicLoops_ = s.loop ? -1 : 0;
    musicWaits_ = true;
    musicPaused_ = false;
    startWaitingMusic();
    return true;
}

void MixerAudioDevice::startWaitingMusic() {
    if (Mix_PlayingMusic()) return;  // the one before is still fading out
    if (fading_) Mix_FreeMusic(fading_);
    fading_ = nullptr;
    if (!musicWaits_ || !music_) return;
    musicWaits_ = false;
    Mix_VolumeMusic(musicVolume_);
    // A failed start leaves the stream idle, so the clip counts as ended.
    if (Mix_FadeInMusic(music_, musicLoops_, kFadeInMs) == 0 && musicPaused_) Mix_PauseMusic();
}

void MixerAudioDevice::stopStream(bool fade) {
    if (!Mix_PlayingMusic() && fading_) {
        Mix_FreeMusic(fading_);
        fading_ = nullptr;
    }
    if (!music_) return;
    if (musicWaits_) {
        Mix_FreeMusic(music_);  // never started
    } else if (fade && !fading_ && !Mix_PausedMusic() && Mix_FadeOutMusic(kFadeOutMs)) {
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
    // Samples a channel finished with go now, unless their clip still keeps them.
    for (size_t ch = 0; ch < playing_.size(); ++ch)
        if (playing_[ch] && Mix_Playing(int(ch)) == 0) playing_[ch].reset();
}

void MixerAudioDevice::backendReleaseSamples() {
    for (auto& weak : clips_)
        if (auto clip = weak.lock())
            if (auto* data = dynamic_cast<MixerClipData*>(clip->data.get())) data->samples.reset();
    std::erase_if(clips_, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
}

void MixerAudioDevice::backendCreate(SourceId id) {
    int group = 0;
    while (group < int(groupUsed_.size()) && groupUsed_[size_t(group)])
        ++group;
    if (group == int(groupUsed_.size())) groupUsed_.push_back(false);
    groupUsed_[size_t(group)] = true;
    groupOf_[id] = group;
    const int first = group * kGroupSize;
    const int needed = first + kGroupSize;
    if (needed > allocatedChannels_) allocatedChannels_ = Mix_AllocateChannels(needed);
    // Keep our channels away from anyone playing on "any free channel".
    Mix_ReserveChannels(allocatedChannels_);
    Mix_GroupChannels(first, first + kGroupSize - 1, group);
    haltChannels(first, kGroupSize);
    for (int ch = first; ch < needed; ++ch)
        Mix_Volume(ch, MIX_MAX_VOLUME);
}

void MixerAudioDevice::backendDestroy(SourceId id) {
    auto it = groupOf_.find(id);
    if (it == groupOf_.end()) return;
    backendStop(id);
    groupUsed_[size_t(it->second)] = false;
    groupOf_.erase(it);
}

void MixerAudioDevice::backendPlay(SourceId id, const AudioSourceState& s) {
    const int main = firstChannel(id);
    if (main < 0) return;
    haltChannels(main, 1);
    if (streaming(id)) stopStream(true);
    const bool unpitched = std::lround(double(s.pitch) * 1000.0) == 1000;
    // One music stream: a second long clip sounding at once is decoded instead.
    const bool streamFree = musicOwner_ == kNoSource || (!musicWaits_ && Mix_PlayingMusic() == 0);
    if (s.clip->streamed && unpitched && streamFree && playStream(id, s)) return;
    std::shared_ptr<MixerSamples> keep;
    Mix_Chunk* chunk = chunkFor(*s.clip, s.pitch, keep);
    if (!chunk || chunk->alen == 0) return;  // an empty looping chunk would never end
    playChannel(main, chunk, s.loop ? -1 : 0, std::move(keep));
}

void MixerAudioDevice::backendPlayOneShot(SourceId id, const AudioSourceState& s,
                                          const OneShotState& shot) {
    const int first = firstChannel(id);
    if (first < 0) return;
    const int ch = first + 1 + shot.slot;
    haltChannels(ch, 1);
    std::shared_ptr<MixerSamples> keep;
    if (Mix_Chunk* chunk = chunkFor(*shot.clip, s.pitch, keep))
        playChannel(ch, chunk, 0, std::move(keep));
}

void MixerAudioDevice::backendStop(SourceId id) {
    const int first = firstChannel(id);
    if (first < 0) return;
    haltChannels(first, kGroupSize);
    if (streaming(id)) stopStream(true);
}

void MixerAudioDevice::backendPause(SourceId id) {
    const int main = firstChannel(id);
    if (streaming(id)) {
        musicPaused_ = true;
        if (!musicWaits_) Mix_PauseMusic();
    } else if (main >= 0) {
        Mix_Pause(main);
    }
}

void MixerAudioDevice::backendResume(SourceId id) {
    const int main = firstChannel(id);
    if (streaming(id)) {
        musicPaused_ = false;
        if (!musicWaits_) Mix_ResumeMusic();
    } else if (main >= 0) {
        Mix_Resume(main);
    }
}

void MixerAudioDevice::backendSetVolume(SourceId id, float volume) {
    const int first = firstChannel(id);
    if (first < 0) return;
    const int v = int(std::lround(double(volume) * MIX_MAX_VOLUME));
    for (int ch = first; ch < first + kGroupSize; ++ch)
        Mix_Volume(ch, v);
    if (streaming(id)) {
        musicVolume_ = v;
        if (!musicWaits_) Mix_VolumeMusic(v);
    }
}

int MixerAudioDevice::soundingChannels(SourceId id) const {
    const int first = firstChannel(id);
    int n = streaming(id) && (musicWaits_ || Mix_PlayingMusic()) ? 1 : 0;
    for (int ch = first; first >= 0 && ch < first + kGroupSize; ++ch)
        n += Mix_Playing(ch);
    return n;
}

bool MixerAudioDevice::backendClipActive(SourceId id, const AudioSourceState&) const {
    if (streaming(id)) return musicWaits_ || Mix_PlayingMusic() != 0;
    const int main = firstChannel(id);
    return main >= 0 && Mix_Playing(main) != 0;
}

bool MixerAudioDevice::backendOneShotActive(SourceId id, const OneShotState& shot) const {
    const int first = firstChannel(id);
    return first >= 0 && Mix_Playing(first + 1 + shot.slot) != 0;
}

}  // namespace quorvel
