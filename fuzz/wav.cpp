// Sound files: the header reader of the silent device and the mixer's decoder.
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/MixerAudioDevice.h"
#include "fuzz/FuzzWorld.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld& w = fuzz::FuzzWorld::get(false);
    std::string path = w.write("sounds/fuzz.wav", data, size);
    AudioFileInfo info;
    std::string error;
    readAudioFileInfo(path, info, error);
    static std::unique_ptr<MixerAudioDevice> mixer = MixerAudioDevice::open(error);
    if (mixer) mixer->loadClip(path, "fuzz", error);
    return 0;
}
