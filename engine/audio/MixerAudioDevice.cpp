#include "engine/audio/MixerAudioDevice.h"

#include "engine/core/DataFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

#include "engine/audio/Resample.h"

namespace quorvel {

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

void haltChannelsPlaying(const Mix_Chunk* chunk) {
    const int n = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < n; ++ch) {
        if (Mix_GetChunk(ch) == chunk) Mix_HaltChannel(ch);
    }
}

struct PitchedChunk {
    std::vector<uint8_t> samples;
    Mix_Chunk chunk{};  // points into `samples`; never given to Mix_FreeChunk
};

class MixerClipData : public AudioClipData {
public:
    explicit MixerClipData(Mix_Chunk* c) : chunk(c) {}
    ~MixerClipData() override { release(); }

    // Frees the samples (halting any channel still reading them); the clip then plays nothing.
    void release() {
        for (auto& [key, p] : pitched)
            haltChannelsPlaying(&p->chunk);
        pitched.clear();
        if (chunk) Mix_FreeChunk(chunk);
        chunk = nullptr;
    }

    Mix_Chunk* chunk;
    std::map<long, std::unique_ptr<PitchedChunk>> pitched;  // by pitch in thousandths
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

MixerAudioDevice::MixerAudioDevice(Key, int rate, unsigned format, int channels)
    : rate_(rate), format_(format), outChannels_(channels) {
    allocatedChannels_ = Mix_AllocateChannels(-1);
}

MixerAudioDevice::~MixerAudioDevice() {
    // Channels stop before their samples are freed; clips that outlive us then play nothing.
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& weak : clips_) {
        if (auto clip = weak.lock()) {
            if (auto* data = dynamic_cast<MixerClipData*>(clip->data.get())) data->release();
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

AudioClipPtr MixerAudioDevice::loadClip(const std::string& filePath, const std::string& name,
                                        std::string& error) {
    std::string bytes;
    if (!readDataFile(filePath, FileKind::Sound, bytes, error)) return nullptr;
    clampWaveChunks(bytes);
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        error = filePath + ": " + Mix_GetError();
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->file = filePath;
    const int frameBytes = int(SDL_AUDIO_BITSIZE(format_) / 8) * outChannels_;
    if (frameBytes > 0 && rate_ > 0) clip->duration = double(chunk->alen / frameBytes) / rate_;
    clip->data = std::make_unique<MixerClipData>(chunk);
    std::erase_if(clips_, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
    clips_.push_back(clip);
    return clip;
}

int MixerAudioDevice::firstChannel(SourceId id) const {
    auto it = groupOf_.find(id);
    return it == groupOf_.end() ? -1 : it->second * kGroupSize;
}

Mix_Chunk* MixerAudioDevice::chunkFor(const AudioClip& clip, float pitch) {
    auto* data = dynamic_cast<MixerClipData*>(clip.data.get());
    if (!data || !data->chunk) return nullptr;
    const long key = std::lround(double(pitch) * 1000.0);
    const auto sampleFormat = sampleFormatOf(format_);
    if (key == 1000 || !sampleFormat) return data->chunk;
    auto& slot = data->pitched[key];
    if (!slot) {
        slot = std::make_unique<PitchedChunk>();
        slot->samples = resamplePcm(data->chunk->abuf, data->chunk->alen, *sampleFormat,
                                    outChannels_, double(key) / 1000.0);
        slot->chunk.allocated = 0;
        slot->chunk.abuf = slot->samples.data();
        slot->chunk.alen = Uint32(slot->samples.size());
        slot->chunk.volume = MIX_MAX_VOLUME;
    }
    return slot->samples.empty() ? data->chunk : &slot->chunk;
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
    for (int ch = first; ch < needed; ++ch) {
        Mix_HaltChannel(ch);
        Mix_Volume(ch, MIX_MAX_VOLUME);
    }
}

void MixerAudioDevice::backendDestroy(SourceId id) {
    auto it = groupOf_.find(id);
    if (it == groupOf_.end()) return;
    Mix_HaltGroup(it->second);
    groupUsed_[size_t(it->second)] = false;
    groupOf_.erase(it);
}

void MixerAudioDevice::backendPlay(SourceId id, const AudioSourceState& s) {
    const int main = firstChannel(id);
    if (main < 0) return;
    Mix_HaltChannel(main);
    Mix_Chunk* chunk = chunkFor(*s.clip, s.pitch);
    if (!chunk || chunk->alen == 0) return;  // an empty looping chunk would never end
    Mix_PlayChannel(main, chunk, s.loop ? -1 : 0);
}

void MixerAudioDevice::backendPlayOneShot(SourceId id, const AudioSourceState& s,
                                          const OneShotState& shot) {
    const int first = firstChannel(id);
    if (first < 0) return;
    const int ch = first + 1 + shot.slot;
    Mix_HaltChannel(ch);
    if (Mix_Chunk* chunk = chunkFor(*shot.clip, s.pitch)) Mix_PlayChannel(ch, chunk, 0);
}

void MixerAudioDevice::backendStop(SourceId id) {
    auto it = groupOf_.find(id);
    if (it != groupOf_.end()) Mix_HaltGroup(it->second);
}

void MixerAudioDevice::backendPause(SourceId id) {
    const int main = firstChannel(id);
    if (main >= 0) Mix_Pause(main);
}

void MixerAudioDevice::backendResume(SourceId id) {
    const int main = firstChannel(id);
    if (main >= 0) Mix_Resume(main);
}

void MixerAudioDevice::backendSetVolume(SourceId id, float volume) {
    const int first = firstChannel(id);
    if (first < 0) return;
    const int v = int(std::lround(double(volume) * MIX_MAX_VOLUME));
    for (int ch = first; ch < first + kGroupSize; ++ch)
        Mix_Volume(ch, v);
}

int MixerAudioDevice::soundingChannels(SourceId id) const {
    const int first = firstChannel(id);
    int n = 0;
    for (int ch = first; first >= 0 && ch < first + kGroupSize; ++ch)
        n += Mix_Playing(ch);
    return n;
}

bool MixerAudioDevice::backendClipActive(SourceId id, const AudioSourceState&) const {
    const int main = firstChannel(id);
    return main >= 0 && Mix_Playing(main) != 0;
}

bool MixerAudioDevice::backendOneShotActive(SourceId id, const OneShotState& shot) const {
    const int first = firstChannel(id);
    return first >= 0 && Mix_Playing(first + 1 + shot.slot) != 0;
}

}  // namespace quorvel
