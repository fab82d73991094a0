/*
 * Builds the world the framework tests run in and gives them short ways to look into it.
 * FrameworkTest::SetUp registers the engine, framework and test types, writes generated sounds
 * under the temporary root, points dataRoots at the framework test data and then starts the host.
 * Tests drive that host, then read the calls a TestManager recorded and the sound device's log as
 * plain lines.
 */
#pragma once
// A small game world for framework tests: the services, a scene manager and a target with an
// animator, on a temporary resource folder in front of the game's own resources.

#include "engine/audio/AudioDevice.h"
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "framework/BaseManagerScript.h"
#include "framework/FrameworkTypes.h"

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quorvel::testing {

// Records each call's text instead of acting on it, so a test can check which calls came and in
// what order.
class TestManager : public BaseManagerScript {
public:
    std::vector<std::string> calls;
    int inits = 0;
    void init() override { ++inits; }
    void callFunction(const std::string& f) override { calls.push_back(f); }
};

// Writes a mono 16-bit PCM file: 0.3 s at 8000 Hz is 2400 samples, so 4800 data bytes. Numbers go
// out in the machine's own byte order, which must be little-endian for a WAV.
inline void writeWav(const std::filesystem::path& p, float seconds) {
    const int rate = 8000;
    int n = int(seconds * rate);
    std::vector<int16_t> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        s[size_t(i)] = int16_t((i % 40 < 20) ? 3000 : -3000);
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::filesystem::create_directories(p.parent_path());
    std::ofstream o(p, std::ios::binary);
    o.write("RIFF", 4);
    // The 36 bytes are the header after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the
    // data chunk's head.
    u32(o, 36 + uint32_t(n) * 2);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, uint32_t(n) * 2);
    o.write(reinterpret_cast<const char*>(s.data()), std::streamsize(n * 2));
}

class FrameworkTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerEngineTypes(registry);
        registerFrameworkTypes(registry);
        registry.type<TestManager>("TestManager").base<BaseManagerScript>();
        for (const char* n : {"fx", "loop", "loop2", "ingame", "menu"})
            writeWav(root / "sounds" / (std::string(n) + ".wav"), 0.3f);
        dataRoots = {testData("framework")};
        // Comes last, so types, sounds and data roots are in place when the host starts.
        startHost();
    }
    // Looks the object up anew on each call, so after a scene change it gives the new scene's
    // manager, or null if there is none.
    TestManager* manager() {
        GameObject* m = find("Manager");
        return m ? m->getComponent<TestManager>() : nullptr;
    }
    const std::vector<AudioLogEntry>& audioLog() { return engine().audio()->log(); }
    std::vector<std::string> audioLines() {
        std::vector<std::string> out;
        // Channel settings are noise here; plays name their clip.
        for (auto& e : audioLog()) {
            if (e.action == AudioAction::Play || e.action == AudioAction::PlayOneShot)
                out.push_back(e.source + " " + toString(e.action) + " " + e.clip);
            else if (e.action == AudioAction::Stop || e.action == AudioAction::Pause ||
                     e.action == AudioAction::Resume)
                out.push_back(e.source + " " + toString(e.action));
        }
        return out;
    }
};

}  // namespace quorvel::testing
