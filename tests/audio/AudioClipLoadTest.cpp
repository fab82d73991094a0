// Loading clips: lengths from headers, and bad files reported by name on both devices.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include <cstdlib>

#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioFixtures.h"

namespace quorvel {
namespace {

using audiotest::appendText;
using audiotest::Env;
using audiotest::putLe;
using audiotest::TempDir;
using audiotest::wavBytes;

// A real encoder's output: 0.4 s of a mono 22.05 kHz tone in three pages.
const std::string kToneFile = QUORVEL_TEST_DATA_DIR "/Tone.ogg";

// Reads the whole tone file into memory. A file that cannot be opened gives an empty vector, so
// the size check reports it with its path. It is an EXPECT because a gtest ASSERT cannot return
// from a function with a result, so callers still get the short vector.
std::vector<uint8_t> toneBytes() {
    std::ifstream in(kToneFile, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    EXPECT_GT(bytes.size(), 1000u) << kToneFile;
    return bytes;
}

// Takes the bytes by value, so the caller's vector stays whole and can be cut again at another
// place. The min only allows shortening: a plain resize to a larger size would pad the file with
// zeros.
std::vector<uint8_t> cutAt(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(std::min(bytes.size(), size));
    return bytes;
}

// One damaged file for the rejection checks. The name also serves as the clip name and as the
// label of a failed check.
struct BadFile {
    const char* name;  // with the extension it is stored under
    std::vector<uint8_t> bytes;
};

// Builds the damaged files in memory, each from a valid or nearly valid start, so that a different
// stage of reading has to notice the fault. The .ogg entries come from the real tone, except for
// the plain text and the renamed wave.
std::vector<BadFile> badFiles() {
    std::vector<uint8_t> noFmt;
    appendText(noFmt, "RIFF");
    // The RIFF size counts what follows it: "WAVE", "data" and the four-byte data length, 4 + 4 +
    // 4 = 12. The sizes agree with each other, so the absent format chunk is the only fault.
    putLe(noFmt, 12, 4);
    appendText(noFmt, "WAVEdata");
    putLe(noFmt, 4, 4);
    putLe(noFmt, 0, 4);
    std::vector<uint8_t> cut = wavBytes(8000, 1, 100);
    // The RIFF header takes 12 bytes and the chunk header 8, so 22 leaves two of the format
    // chunk's 16 bytes.
    cut.resize(22);  // inside the format chunk
    std::vector<uint8_t> text;
    appendText(text, "this is not a sound at all");
    const std::vector<uint8_t> tone = toneBytes();
    // Cut where the audio page starts, the headers alone claim no length.
    const std::string_view view(reinterpret_cast<const char*>(tone.data()), tone.size());
    // Searching from the back finds the start of the last page. Cutting at that offset keeps every
    // byte before it and drops the page whole.
    const size_t lastPage = view.rfind("OggS");
    std::vector<uint8_t> notOgg = wavBytes(8000, 1, 100);
    // Only the first four bytes change, one letter away from the "OggS" mark, so a check of fewer
    // letters would let this file through.
    std::copy_n("OggX", 4, notOgg.begin());
    return {{"empty.wav", {}},
            {"text.wav", text},
            {"no_format.wav", noFmt},
            {"cut_header.wav", cut},
            {"zero_channels.wav", wavBytes(8000, 1, 100, 0)},
            {"ogg_cut_in_first_page.ogg", cutAt(tone, 40)},
            {"ogg_cut_in_half.ogg", cutAt(tone, tone.size() / 2)},
            {"ogg_cut_in_last_page.ogg", cutAt(tone, tone.size() - 1)},
            {"ogg_without_audio.ogg", cutAt(tone, lastPage)},
            {"text.ogg", text},
            {"not_ogg.ogg", notOgg}};
}

// Runs the same rejections on either device. Each message must begin with the file's path, so a
// bad asset can be found from the log line alone.
void expectBadFilesRejected(AudioDevice& device) {
    TempDir dir;
    DataError error;
    const std::string missing = dir.path("missing.wav");
    EXPECT_FALSE(device.loadClip(missing, "missing", error));
    // rfind with position 0 can match only at the start, which makes it a prefix test. The rest of
    // the message may vary.
    EXPECT_EQ(error.str().rfind(missing + ": cannot open the file", 0), 0u) << error.str();
    // Only regular files are read: a folder or a device would never end.
    for (const std::string& odd : {dir.path("folder.wav"), std::string("/dev/zero")}) {
        // Runs in both passes. The second call finds the folder in place and changes nothing.
        std::filesystem::create_directories(dir.path("folder.wav"));
        // Cleared before each load, so a message left by the previous file cannot satisfy the
        // checks for this one.
        error = {};
        EXPECT_FALSE(device.loadClip(odd, "odd", error));
        EXPECT_EQ(error.str(), odd + ": not a regular file");
    }
    for (const BadFile& bad : badFiles()) {
        const std::string file = dir.write(bad.name, bad.bytes);
        error = {};
        EXPECT_FALSE(device.loadClip(file, bad.name, error)) << bad.name;
        EXPECT_EQ(error.str().rfind(file + ": ", 0), 0u) << bad.name << ": " << error.str();
        // The 2 stands for the ": " after the path, so a message without a reason behind it fails.
        EXPECT_GT(error.str().size(), file.size() + 2) << bad.name;
    }
}

TEST(AudioClipLoadTest, BadFilesAreErrorsNamingTheFileOnTheSilentDevice) {
    SilentAudioDevice device;
    expectBadFilesRejected(device);
}

TEST(AudioClipLoadTest, BadFilesAreErrorsNamingTheFileOnTheMixer) {
    // Must be set before the device opens, since SDL picks its driver then. The dummy driver needs
    // no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    DataError error;
    auto device = MixerAudioDevice::open(error);
    ASSERT_TRUE(device) << error.str();
    expectBadFilesRejected(*device);
}

// Headers the reader accepts (a codec it cannot name, with its length in a "fact" chunk) on
// samples the mixer cannot decode.
std::vector<uint8_t> undecodableWav(int frames) {
    std::vector<uint8_t> bytes = wavBytes(8000, 1, frames);
    // Offset 20 is the low byte of the format tag: 12 bytes of RIFF header and 8 of chunk header
    // come before it. wavBytes wrote 1 for PCM there.
    bytes[20] = 0x55;  // format tag
    std::vector<uint8_t> fact;
    appendText(fact, "fact");
    putLe(fact, 4, 4);
    putLe(fact, uint32_t(frames), 4);
    // Offset 36 is 12 + 8 + 16, the end of the format chunk, so the new chunk lands between the
    // format and the data.
    bytes.insert(bytes.begin() + 36, fact.begin(), fact.end());
    // The file grew by 12 bytes, so the RIFF size has to be written again. It leaves out the first
    // 8 bytes: 800 frames make 44 + 1600 + 12 = 1656 bytes, and the field holds 1648.
    const uint32_t riffSize = uint32_t(bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        bytes[size_t(4 + i)] = uint8_t(riffSize >> (8 * i));
    return bytes;
}

TEST(AudioClipLoadTest, UndecodableMusicFailsToLoadAndAnEffectSaysSoOnceWhenPlayed) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    DataError error;
    auto device = MixerAudioDevice::open(error);
    ASSERT_TRUE(device) << error.str();
    TempDir dir;
    // One frame longer than kStreamSeconds at 8000 frames a second. This length is refused at
    // load, while the 0.1 s effect below loads and fails only once it is played.
    const std::string music =
        dir.write("music.wav", undecodableWav(int(MixerAudioDevice::kStreamSeconds * 8000) + 1));
    EXPECT_FALSE(device->loadClip(music, "music", error));
    EXPECT_EQ(error.str().rfind(music + ": ", 0), 0u) << error.str();

    std::vector<std::string> lines;
    log::setSink([&](const std::string&, const std::string& line) { lines.push_back(line); });
    const std::string effect = dir.write("effect.wav", undecodableWav(800));
    AudioClipPtr clip = device->loadClip(effect, "effect", error);  // its headers are fine
    ASSERT_TRUE(clip) << error.str();
    const SourceId src = device->createSource("effect");
    // The clip is started twice, as the source's clip and as a one-shot, yet one log line is
    // expected for both. Neither start may leave a channel sounding.
    device->play(src, clip, true);
    device->playOneShot(src, clip);
    device->update(0.01);
    log::setSink(nullptr);
    EXPECT_FALSE(device->isPlaying(src));
    EXPECT_EQ(device->soundingChannels(src), 0);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find(effect + ": "), std::string::npos) << lines[0];
}

TEST(AudioFileInfoTest, WaveLengthFromItsChunks) {
    TempDir dir;
    // An odd-sized chunk before the format one must be skipped with its pad byte.
    std::vector<uint8_t> bytes = wavBytes(16000, 2, 8000);
    std::vector<uint8_t> extra;
    appendText(extra, "LIST");
    // The length says 3 while four bytes follow. The length field does not count the pad byte, so
    // a reader that trusts it alone would look for the next chunk one byte early.
    putLe(extra, 3, 4);
    extra.insert(extra.end(), {1, 2, 3, 0});
    // Offset 12 is just behind "WAVE", which puts the extra chunk before the format chunk.
    bytes.insert(bytes.begin() + 12, extra.begin(), extra.end());
    const uint32_t riffSize = uint32_t(bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        bytes[size_t(4 + i)] = uint8_t(riffSize >> (8 * i));

    AudioFileInfo info;
    DataError error;
    ASSERT_TRUE(readAudioFileInfo(dir.write("a.wav", bytes), info, error)) << error.str();
    EXPECT_EQ(info.sampleRate, 16000);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, 8000);
    EXPECT_DOUBLE_EQ(info.duration(), 0.5);
}

// An Ogg page: header, segment table and body (only the fields the reader looks at are real).
std::vector<uint8_t> oggPage(uint64_t granule, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> p;
    appendText(p, "OggS");
    p.push_back(0);
    p.push_back(0);
    // putLe takes 32 bits, so the 64-bit granule is written as its low half and then its high
    // half.
    putLe(p, uint32_t(granule), 4);
    putLe(p, uint32_t(granule >> 32), 4);
    putLe(p, 1, 4);  // serial
    putLe(p, 0, 4);  // sequence
    putLe(p, 0, 4);  // checksum
    p.push_back(1);  // one segment
    // With a single segment the body must stay under 255 bytes, because a segment value of 255
    // means that the packet goes on. The bodies used here have 30 and 40 bytes.
    p.push_back(uint8_t(body.size()));
    p.insert(p.end(), body.begin(), body.end());
    return p;
}

// The pages end at granules 0, 48000 and 72000 with a rate of 48000. The last one gives 72000 /
// 48000 = 1.5 s, while stopping at the middle page would give 1.0 s.
TEST(AudioFileInfoTest, VorbisLengthFromTheLastGranule) {
    std::vector<uint8_t> id{1};
    appendText(id, "vorbis");
    putLe(id, 0, 4);      // version
    id.push_back(2);      // channels
    putLe(id, 48000, 4);  // rate
    // The fields so far take 1 + 6 + 4 + 1 + 4 = 16 bytes. Zeros fill the header up to the 30
    // bytes of a Vorbis identification packet.
    id.resize(30, 0);
    std::vector<uint8_t> file = oggPage(0, id);
    const auto middle = oggPage(48000, std::vector<uint8_t>(40, 7));
    const auto last = oggPage(72000, std::vector<uint8_t>(40, 9));
    file.insert(file.end(), middle.begin(), middle.end());
    file.insert(file.end(), last.begin(), last.end());

    TempDir dir;
    AudioFileInfo info;
    DataError error;
    ASSERT_TRUE(readAudioFileInfo(dir.write("a.ogg", file), info, error)) << error.str();
    EXPECT_EQ(info.channels, 2);
    EXPECT_DOUBLE_EQ(info.duration(), 1.5);

    id[1] = 'x';  // another codec
    EXPECT_FALSE(readAudioFileInfo(dir.write("b.ogg", oggPage(0, id)), info, error));
    EXPECT_NE(error.str().find("b.ogg: "), std::string::npos);
}

TEST(AudioFileInfoTest, EncodedVorbisGivesItsLengthAndPlaysOnTheMixer) {
    AudioFileInfo info;
    DataError error;
    ASSERT_TRUE(readAudioFileInfo(kToneFile, info, error)) << error.str();
    EXPECT_EQ(info.sampleRate, 22050);
    EXPECT_EQ(info.channels, 1);
    // 8820 frames at 22050 a second are the 0.4 s that the loaded clip must report below.
    EXPECT_EQ(info.frames, 8820);

    TempDir dir;
    const std::string raw = dir.path("mix.raw");
    std::vector<std::string> lines;
    // Declared after the vector, so it is destroyed first: the sink is gone before the lines it
    // writes to, also when an ASSERT leaves the test early.
    struct SinkReset {
        ~SinkReset() { log::setSink(nullptr); }
    } sinkReset;
    log::setSink([&](const std::string&, const std::string& line) { lines.push_back(line); });
    {
        // Both variables must be set before the device opens. The block destroys the device first
        // and then restores them, so the recording is finished before it is read.
        Env driver("SDL_AUDIODRIVER", "disk");
        Env file("SDL_DISKAUDIOFILE", raw);
        auto device = MixerAudioDevice::open(error);
        ASSERT_TRUE(device) << error.str();
        AudioClipPtr clip = device->loadClip(kToneFile, "tone", error);
        ASSERT_TRUE(clip) << error.str();
        EXPECT_NEAR(clip->duration, 0.4, 1e-9);
        EXPECT_FALSE(clip->streamed);
        const SourceId src = device->createSource("tone");
        device->play(src, clip, false);
        // Fifteen steps of 10 ms make about 0.15 s, well inside the 0.4 s tone, so the source must
        // still be playing afterwards.
        for (int t = 0; t < 150; t += 10) {
            SDL_Delay(10);
            device->update(0.01);
        }
        EXPECT_TRUE(device->isPlaying(src));
        EXPECT_GT(device->residentBytes(), 0u);
    }
    EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
    // The tone peaks near 0.72 of full scale: decoded samples, not silence.
    float peak = 0;
    for (float v : audiotest::readFloats(raw))
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f);
}

}  // namespace
}  // namespace quorvel
