// Sound files: the header reader of the silent device and the mixer's decoder.
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/MixerAudioDevice.h"
#include "fuzz/FuzzWorld.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld& w = fuzz::FuzzWorld::get(false);
    std::string path = w.write("sounds/fuzz.wav", data, size);
    AudioFileInfo info;
    DataError error;
    readAudioFileInfo(path, info, error);
    static std::unique_ptr<MixerAudioDevice> mixer = MixerAudioDevice::open(error);
    if (!mixer) return 0;
    // Loading reads the headers; the first play decodes (or opens the stream).
    if (AudioClipPtr clip = mixer->loadClip(path, "fuzz", error)) {
        const SourceId source = mixer->createSource("fuzz");
        mixer->play(source, clip, false);
        mixer->destroySource(source);
    }
    return 0;
}
