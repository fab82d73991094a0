// Sound effects. Loops (foam, dryer, shower) are built around a circular buffer, so they join
// seamlessly; one-shots get short fades at their ends.

#include "Context.h"
#include "Synth.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {

using namespace synth;

constexpr float kPeakDb = -1.5f;
// Loops play for as long as a tool is dragged, so they sit at the loudness of the music as
// heard (its files at about -18 dBFS RMS on a channel at 0.7), not at the peak ceiling.
constexpr float kLoopRmsDb = -20.0f;
constexpr float kSoftRmsDb = -21.0f;

// Takes no random draws, so changing it leaves the noise in the other sounds as it was.
Buffer button() {
    Buffer b(0.2, false);
    chirp(b, 0, 0.16, 720, 320, 0.8f, 28);
    chirp(b, 0, 0.08, 1500, 700, 0.22f, 50);
    return b;
}

// Two clicks 0.15 s apart, joined by a quiet whirr. The falling 190 to 80 Hz chirp gives the
// second click its thump.
Buffer camera(Rng& rng) {
    Buffer b(0.5, false);
    noiseBurst(b, 0.0, 0.035, 3200, 0.7f, 1.0f, 0.0005f, 130, rng);
    chirp(b, 0.0, 0.025, 2300, 900, 0.35f, 90);
    noiseBurst(b, 0.03, 0.1, 1100, 2.0f, 0.12f, 0.01f, 20, rng);  // the shutter's whirr
    noiseBurst(b, 0.15, 0.05, 2400, 0.7f, 0.9f, 0.0005f, 90, rng);
    chirp(b, 0.15, 0.07, 190, 80, 0.5f, 40);
    return b;
}

Buffer sparkle(Rng& rng) {
    Buffer b(1.1, false);
    // play() receives these lowered by 12, so 96 sounds as MIDI 84, about 1047 Hz. A bell rings
    // for 1.65 s here, longer than the 1.1 s buffer; the excess is dropped and the fade in save()
    // covers the cut.
    const float notes[] = {96, 100, 103, 100, 105, 108};  // C7 E7 G7 E7 A7 C8
    for (int i = 0; i < 6; ++i)
        play(b, Voice::Bell, {0.055 * i, 0.05, midiToHz(notes[i] - 12), 0.55f - 0.05f * float(i)});
    sweptNoise(b, 0, 0.7, 5000, 9000, 3, 0.08f, rng);
    return b;
}

Buffer foamLoop(Rng& rng) {
    Buffer b(1.5, true);
    // A soft wet bed that breathes twice per loop.
    Buffer bed(b.size(), true);
    whiteNoise(bed, 1.0f, rng);
    lowpass(bed, 900);
    lowpass(bed, 1400);
    std::vector<float>& s = bed.data();
    for (size_t i = 0; i < s.size(); ++i) {
        // Two whole sine periods fit in the loop, so the gain at the end meets the gain at the
        // start. It peaks at 1.0 for u = 0.125 and dips to 0.10 for u = 0.375.
        double u = double(i) / double(s.size());
        s[i] *= float(0.55 + 0.45 * std::sin(2 * 3.14159265 * 2 * u));
    }
    b.mixIn(bed, 0.9f);
    // Squelches and little bubble pops scattered around the loop (wrapping at the end).
    for (int i = 0; i < 9; ++i) {
        // One squelch per slot of 1.5 / 9 s, jittered within the slot so they spread evenly
        // without sounding regular. For i = 8 and a draw of 0.9 it starts at 1.408 s and its last
        // 28 ms land at the start of the loop.
        double t = 1.5 * (double(i) + 0.5 * rng.uniform()) / 9.0;
        noiseBurst(b, t, 0.12, 700 + 500 * rng.uniform(), 2.5f, 0.35f, 0.02f, 22, rng);
    }
    for (int i = 0; i < 14; ++i) {
        double t = 1.5 * rng.uniform();
        // A draw of 0.5 gives 600 Hz gliding up to 1320 Hz; the upward glide is what makes it read
        // as a bubble.
        float f = 350 + 500 * rng.uniform();
        chirp(b, t, 0.035, f, f * 2.2f, 0.18f + 0.12f * rng.uniform(), 40);
    }
    return b;
}

Buffer click(Rng& rng) {
    Buffer b(0.07, false);
    chirp(b, 0, 0.03, 2500, 1700, 0.7f, 160);
    noiseBurst(b, 0, 0.008, 4500, 1, 0.4f, 0.0003f, 400, rng);
    return b;
}

Buffer snip(Rng& rng) {
    Buffer b(0.32, false);
    // Two closings of the blades. The duller burst trails the bright one by 4 ms, which thickens
    // the hit without a separate echo.
    for (double t : {0.0, 0.12}) {
        noiseBurst(b, t, 0.06, 6500, 1.8f, 0.9f, 0.0005f, 85, rng);
        noiseBurst(b, t + 0.004, 0.04, 1800, 1.5f, 0.3f, 0.0005f, 110, rng);
        chirp(b, t, 0.07, 3900, 3500, 0.22f, 55);
    }
    return b;
}

Buffer dryerLoop(Rng& rng) {
    Buffer b(2.0, true);
    // Motor: harmonics of 120 Hz, a whole number of cycles per loop, with a gentle wobble.
    std::vector<float>& s = b.data();
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // 3 Hz over 2 s is 6 whole cycles. If the loop length or a frequency here changes, their
        // product must stay whole or the seam will click.
        double wob = 1 + 0.08 * std::sin(2 * 3.14159265 * 3 * t);
        double m = 0;
        for (int k = 1; k <= 8; ++k)
            m += std::sin(2 * 3.14159265 * 120 * k * t) / double(k);
        // 840 Hz is the 7th harmonic again, raising its weight from 1/7 to about 0.44 for a whine.
        m += 0.3 * std::sin(2 * 3.14159265 * 840 * t);
        // This assigns rather than adds, so the motor has to be written before the air is mixed
        // in.
        s[i] = float(0.16 * m * wob);
    }
    // Air rushing through.
    Buffer air(b.size(), true);
    whiteNoise(air, 1.0f, rng);
    lowpass(air, 2600);
    highpass(air, 250);
    b.mixIn(air, 1.1f);
    return b;
}

Buffer swish(Rng& rng) {
    Buffer b(0.45, false);
    // The second, narrower layer runs from 0.03 to 0.38 s, inside the first, so it adds brightness
    // without lengthening the sound.
    sweptNoise(b, 0, 0.42, 1200, 5200, 1.6f, 0.9f, rng);
    sweptNoise(b, 0.03, 0.35, 2500, 7000, 3.0f, 0.3f, rng);
    return b;
}

Buffer magicGrow(Rng& rng) {
    Buffer b(1.6, false);
    Buffer rise(b.size(), false);
    // Both glides climb two octaves and stay a fifth apart all the way, for example 660 and 990 Hz
    // at the midpoint. They have their own buffer so that the 11 Hz tremolo below leaves the bells
    // alone.
    chirp(rise, 0, 1.3, 330, 1320, 0.3f, 0.6f, 0.15f);
    chirp(rise, 0, 1.3, 495, 1980, 0.2f, 0.6f, 0.15f);
    std::vector<float>& s = rise.data();
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= float(0.7 + 0.3 * std::sin(2 * 3.14159265 * 11 * double(i) / kRate));
    b.mixIn(rise, 1.0f);
    const float notes[] = {72, 76, 79, 84, 88, 91, 96};
    for (int i = 0; i < 7; ++i)
        play(b, Voice::Bell, {0.14 * i, 0.1, midiToHz(notes[i]), 0.3f + 0.04f * float(i)});
    sweptNoise(b, 0.2, 1.2, 2500, 9000, 4, 0.12f, rng);
    return b;
}

Buffer success() {
    Buffer b(1.5, false);
    const float notes[] = {84, 88, 91};
    for (int i = 0; i < 3; ++i)
        play(b, Voice::Bell, {0.09 * i, 0.1, midiToHz(notes[i]), 0.5f});
    // The closing chord starts together at 0.3 s, after the run of three notes has begun at 0,
    // 0.09 and 0.18 s.
    play(b, Voice::Bell, {0.3, 0.5, midiToHz(96), 0.6f});
    play(b, Voice::MusicBox, {0.3, 0.5, midiToHz(84), 0.5f});
    play(b, Voice::MusicBox, {0.3, 0.5, midiToHz(88), 0.4f});
    return b;
}

Buffer showerLoop(Rng& rng) {
    Buffer b(2.0, true);
    Buffer hiss(b.size(), true);
    whiteNoise(hiss, 1.0f, rng);
    highpass(hiss, 700);
    lowpass(hiss, 6500);
    std::vector<float>& s = hiss.data();
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;  // flutter with whole cycles per loop
        s[i] *= float(0.8 + 0.1 * std::sin(2 * 3.14159265 * 5 * t) +
                      0.1 * std::sin(2 * 3.14159265 * 13 * t + 1));
    }
    b.mixIn(hiss, 1.0f);
    for (int i = 0; i < 70; ++i) {
        double t = 2.0 * rng.uniform();
        // A draw of 0.5 gives a droplet falling from 3400 to 2380 Hz in 20 ms.
        float f = 1800 + 3200 * rng.uniform();
        chirp(b, t, 0.02, f, f * 0.7f, 0.08f + 0.08f * rng.uniform(), 120);
    }
    return b;
}

Buffer fanfare(Rng& rng) {
    Buffer b(3.2, false);
    Buffer brass(b.size(), false);
    // Pick-up triplet, a leap up, then the big chord.
    const float lead[] = {67, 67, 67, 72};
    const double at[] = {0.0, 0.12, 0.24, 0.36};
    const double len[] = {0.1, 0.1, 0.1, 0.5};
    for (int i = 0; i < 4; ++i)
        play(brass, Voice::Brass, {at[i], len[i], midiToHz(lead[i]), 0.8f});
    play(brass, Voice::Brass, {0.9, 0.12, midiToHz(76), 0.8f});
    play(brass, Voice::Brass, {1.05, 0.12, midiToHz(74), 0.8f});
    for (float m : {60.0f, 64.0f, 67.0f, 72.0f, 79.0f})
        play(brass, Voice::Brass, {1.2, 1.3, midiToHz(m), 0.55f});
    b.mixIn(brass, 0.9f);
    // A roll of ten overlapping kicks, growing from 0.15 to 0.42 in strength, that leads into the
    // hit at 1.2 s.
    for (int i = 0; i < 10; ++i)
        kick(b, 0.9 + 0.03 * i, 0.15f + 0.03f * float(i));
    kick(b, 1.2, 0.9f);
    crash(b, 1.2, 0.7f, rng);
    const float sparkle[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i)
        play(b, Voice::Bell, {1.25 + 0.08 * i, 0.1, midiToHz(sparkle[i]), 0.25f});
    // The reverb is taken from the mix as it stands, so layers added after this line would stay
    // dry.
    Buffer wet = reverb(b, 0.6f, 0.3f);
    b.mixIn(wet, 0.25f);
    return b;
}

Buffer splashChime(Rng& rng) {
    Buffer b(1.6, false);
    const float notes[] = {88, 91, 96};
    for (int i = 0; i < 3; ++i)
        play(b, Voice::Bell, {0.07 * i, 0.1, midiToHz(notes[i]), 0.5f});
    play(b, Voice::Bell, {0.24, 0.6, midiToHz(100), 0.45f});
    play(b, Voice::MusicBox, {0.24, 0.6, midiToHz(84), 0.5f});
    sweptNoise(b, 0.05, 0.9, 4000, 9000, 4, 0.07f, rng);
    Buffer wet = reverb(b, 0.5f, 0.4f);
    b.mixIn(wet, 0.3f);
    return b;
}

// The straightener gliding down the hair: a warm sizzle that settles, over a smooth tone.
Buffer straighten(Rng& rng) {
    Buffer b(0.8, false);
    sweptNoise(b, 0, 0.7, 6000, 2500, 2.5f, 0.5f, rng);
    noiseBurst(b, 0.05, 0.55, 8000, 0.8f, 0.12f, 0.05f, 5, rng);
    chirp(b, 0, 0.7, 880, 660, 0.28f, 2.5f, 0.06f);
    chirp(b, 0, 0.7, 1320, 990, 0.12f, 3.0f, 0.06f);
    return b;
}

// The wave iron: a springy boing that wobbles up and down, like a curl bouncing.
Buffer waveBoing() {
    Buffer b(0.9, false);
    std::vector<float>& s = b.data();
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double f = 330 + 140 * std::sin(2 * 3.14159265 * 6 * t) * std::exp(-t * 2.5) + 90 * t;
        phase += f / kRate;
        float env = std::exp(-float(t) * 3.2f) * std::min(1.0f, float(t / 0.004));
        s[i] = 0.7f * env *
               float(std::sin(2 * 3.14159265 * phase) + 0.3 * std::sin(4 * 3.14159265 * phase));
    }
    return b;
}

// A washing step done: a bubbly rising run of marimba notes with little pops.
Buffer stepDone(Rng& rng) {
    Buffer b(1.0, false);
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        play(b, Voice::Marimba, {0.08 * i, 0.1, midiToHz(notes[i]), 0.6f});
    play(b, Voice::Marimba, {0.32, 0.3, midiToHz(88), 0.7f});
    for (int i = 0; i < 8; ++i) {
        double t = 0.05 + 0.6 * rng.uniform();
        float f = 600 + 900 * rng.uniform();
        chirp(b, t, 0.04, f, f * 2.4f, 0.15f, 35);
    }
    return b;
}

// The hair appearing: a soft whoosh under a quick harp-like run upwards.
Buffer hairShow(Rng& rng) {
    Buffer b(1.1, false);
    sweptNoise(b, 0, 0.5, 400, 3000, 1.2f, 0.5f, rng);
    const float notes[] = {67, 71, 74, 79, 83, 86};
    for (int i = 0; i < 6; ++i)
        play(b, Voice::Pluck, {0.04 + 0.05 * i, 0.08, midiToHz(notes[i]), 0.45f});
    return b;
}

// "Not yet": two soft, low notes stepping down, gentle rather than a buzzer.
Buffer notYet() {
    Buffer b(0.55, false);
    play(b, Voice::Marimba, {0.0, 0.1, midiToHz(67), 0.5f});
    play(b, Voice::Marimba, {0.16, 0.16, midiToHz(62), 0.45f});
    return b;
}

// A prop answering a tap: a short rubbery boing.
Buffer propTap() {
    Buffer b(0.4, false);
    std::vector<float>& s = b.data();
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double f = 520 * (1 + 0.25 * std::sin(2 * 3.14159265 * 14 * t) * std::exp(-t * 6)) +
                   200 * std::exp(-t * 18);
        phase += f / kRate;
        float env = std::exp(-float(t) * 9.0f) * std::min(1.0f, float(t / 0.003));
        s[i] = 0.7f * env * float(std::sin(2 * 3.14159265 * phase));
    }
    return b;
}

// A picture on its nail: two hollow wooden knocks, the second softer as it settles.
Buffer propKnock(Rng& rng) {
    Buffer b(0.45, false);
    for (int i = 0; i < 2; ++i) {
        double t = 0.16 * i;
        float v = i == 0 ? 1.0f : 0.6f;
        chirp(b, t, 0.09, 420, 300, 0.7f * v, 45);
        noiseBurst(b, t, 0.05, 1300, 3.0f, 0.35f * v, 0.0008f, 70, rng);
    }
    return b;
}

// Leaves shaken: quick bright swishes, one per sway.
Buffer propRustle(Rng& rng) {
    Buffer b(0.7, false);
    for (int i = 0; i < 4; ++i)
        sweptNoise(b, 0.13 * i, 0.16, 5200 - 500 * float(i), 3800 - 400 * float(i), 2.2f,
                   0.5f - 0.09f * float(i), rng);
    return b;
}

// Glass bottles touching: three high, bright pings, one for each bottle as it tips.
Buffer propClink() {
    Buffer b(0.7, false);
    const float notes[] = {100, 103, 98};  // E7 G7 D7
    for (int i = 0; i < 3; ++i) {
        double t = 0.08 * i;
        chirp(b, t, 0.35, midiToHz(notes[i]), midiToHz(notes[i]) * 0.995f, 0.5f, 14);
        chirp(b, t, 0.2, midiToHz(notes[i]) * 2.76f, midiToHz(notes[i]) * 2.75f, 0.18f, 24);
    }
    return b;
}

// The clock: tick, tock and a tiny bell as it rocks.
Buffer propTick(Rng& rng) {
    Buffer b(0.8, false);
    noiseBurst(b, 0.0, 0.03, 3600, 4.0f, 0.6f, 0.0004f, 160, rng);
    chirp(b, 0.0, 0.03, 1900, 1700, 0.3f, 120);
    noiseBurst(b, 0.18, 0.03, 2600, 4.0f, 0.55f, 0.0004f, 160, rng);
    chirp(b, 0.18, 0.03, 1400, 1250, 0.3f, 120);
    play(b, Voice::Bell, {0.34, 0.3, midiToHz(93), 0.45f});
    return b;
}

// Cloth flags in a gust: soft flaps running along the line.
Buffer propFlutter(Rng& rng) {
    Buffer b(0.75, false);
    for (int i = 0; i < 6; ++i)
        noiseBurst(b, 0.09 * i, 0.07, 900 + 120 * float(i % 3), 1.4f, 0.55f - 0.06f * float(i),
                   0.01f, 40, rng);
    sweptNoise(b, 0, 0.6, 700, 1600, 1.2f, 0.15f, rng);
    return b;
}

// A notice popping up: a bubble pop with a bright blip.
Buffer toastPop() {
    Buffer b(0.3, false);
    chirp(b, 0, 0.09, 380, 1100, 0.7f, 18);
    chirp(b, 0.07, 0.12, 1400, 1900, 0.3f, 25);
    return b;
}

// The customer's voice: short non-verbal sounds for her reactions.
Buffer voiceRelax(Rng& rng) {  // a contented "mmm"
    Buffer b(0.8, false);
    syllable(b, 0, 0.75, 340, 300, vowels::kM, vowels::kM, 1.0f, rng, 0.03f);
    return b;
}

Buffer voiceGiggle(Rng& rng) {  // "hee-hee-hee"
    Buffer b(0.7, false);
    for (int i = 0; i < 4; ++i)
        syllable(b, 0.13 * i, 0.1, 620 - 25 * float(i), 540 - 25 * float(i), vowels::kI, vowels::kE,
                 0.9f - 0.1f * float(i), rng, 0.2f);
    return b;
}

Buffer voiceSquint(Rng& rng) {  // a squeezed "oo" against the wind
    Buffer b(0.55, false);
    syllable(b, 0, 0.5, 430, 390, vowels::kU, vowels::kU, 0.9f, rng, 0.15f);
    return b;
}

Buffer voiceSurprise(Rng& rng) {  // a rising "oh!"
    Buffer b(0.4, false);
    syllable(b, 0, 0.34, 360, 600, vowels::kA, vowels::kO, 1.0f, rng, 0.1f);
    return b;
}

Buffer voiceDelight(Rng& rng) {  // "wow!"
    Buffer b(0.65, false);
    syllable(b, 0, 0.6, 380, 520, vowels::kU, vowels::kA, 1.0f, rng, 0.06f);
    return b;
}

Buffer voiceMirror(Rng& rng) {  // an admiring "ooh... aah"
    Buffer b(1.1, false);
    syllable(b, 0, 0.45, 460, 380, vowels::kO, vowels::kU, 0.8f, rng, 0.05f);
    syllable(b, 0.5, 0.55, 400, 560, vowels::kA, vowels::kA, 1.0f, rng, 0.05f);
    return b;
}

bool save(Context& ctx, Buffer b, const std::string& name) {
    if (b.loop())
        normalizeRms(b.data(), kLoopRmsDb, kPeakDb);
    else if (name.starts_with("voice_") || name == "notyet" || name.starts_with("prop")) {
        // Her voice and the gentle answers come often: soft, a little under the music.
        fadeEdges(b.data(), 0.0005, 0.02);
        normalizeRms(b.data(), kSoftRmsDb, kPeakDb);
    } else {
        fadeEdges(b.data(), 0.0005, 0.02);
        normalize(b.data(), kPeakDb);
    }
    return ctx.wav(b.data(), "sounds/sfx/" + name + ".wav");
}

}  // namespace

bool makeSounds(Context& ctx) {
    Rng rng(0x5A10C0DEull);
    return save(ctx, button(), "button") && save(ctx, camera(rng), "camera") &&
           save(ctx, sparkle(rng), "snd01") && save(ctx, foamLoop(rng), "snd02") &&
           save(ctx, click(rng), "snd03") && save(ctx, snip(rng), "snd05") &&
           save(ctx, dryerLoop(rng), "snd06") && save(ctx, swish(rng), "snd07") &&
           save(ctx, magicGrow(rng), "snd08") && save(ctx, success(), "snd10") &&
           save(ctx, showerLoop(rng), "snd11") && save(ctx, fanfare(rng), "snd12") &&
           save(ctx, splashChime(rng), "splash") && save(ctx, straighten(rng), "straight") &&
           save(ctx, waveBoing(), "wave") && save(ctx, stepDone(rng), "stepdone") &&
           save(ctx, hairShow(rng), "hairshow") && save(ctx, notYet(), "notyet") &&
           save(ctx, propTap(), "proptap") && save(ctx, propKnock(rng), "prop_knock") &&
           save(ctx, propRustle(rng), "prop_rustle") && save(ctx, propClink(), "prop_clink") &&
           save(ctx, propTick(rng), "prop_tick") && save(ctx, propFlutter(rng), "prop_flutter") &&
           save(ctx, toastPop(), "toast") && save(ctx, voiceRelax(rng), "voice_relax") &&
           save(ctx, voiceGiggle(rng), "voice_giggle") &&
           save(ctx, voiceSquint(rng), "voice_squint") &&
           save(ctx, voiceSurprise(rng), "voice_surprise") &&
           save(ctx, voiceDelight(rng), "voice_delight") &&
           save(ctx, voiceMirror(rng), "voice_mirror");
}

}  // namespace assetgen
