#pragma once
// A small synthesiser: note voices, drums, filters and a reverb, writing into sample buffers.
// A looping buffer wraps every write and runs its filters around the loop twice, so tails
// spill over the end into the start and the last sample flows into the first.

#include "Rng.h"

#include <cstddef>
#include <vector>

namespace assetgen::synth {

constexpr int kRate = 44100;

class Buffer {
public:
    Buffer(double seconds, bool loop) : Buffer(size_t(seconds * kRate + 0.5), loop) {}
    Buffer(size_t samples, bool loop) : s_(samples, 0.0f), loop_(loop) {}

    size_t size() const { return s_.size(); }
    bool loop() const { return loop_; }
    void add(long i, float v) {
        long n = long(s_.size());
        if (loop_) {
            if (i >= n || i < 0) {
                i %= n;
                if (i < 0) i += n;
            }
        } else if (i < 0 || i >= n) {
            return;
        }
        s_[size_t(i)] += v;
    }
    void mixIn(const Buffer& o, float gain);
    std::vector<float>& data() { return s_; }
    const std::vector<float>& data() const { return s_; }

private:
    std::vector<float> s_;
    bool loop_;
};

enum class Voice { Bell, MusicBox, Marimba, Pluck, Lead, Piano, Brass, Bass };

struct Note {
    double start;  // seconds
    double length;
    float freq;
    float velocity = 1;
};

float midiToHz(float midi);
void play(Buffer& b, Voice v, const Note& n);

// A sine that slides from f0 to f1 with an exponential fade: chirps, pops, chimes.
void chirp(Buffer& b, double start, double length, float f0, float f1, float amp, float decay,
           float attack = 0.002f);

// Drums and noise; noise draws from `rng` so runs repeat.
void kick(Buffer& b, double t, float vel);
void snare(Buffer& b, double t, float vel, Rng& rng);
void clap(Buffer& b, double t, float vel, Rng& rng);
void hat(Buffer& b, double t, float vel, bool open, Rng& rng);
void shaker(Buffer& b, double t, float vel, Rng& rng);
void crash(Buffer& b, double t, float vel, Rng& rng);
// Band-passed noise burst with a linear attack and exponential decay.
void noiseBurst(Buffer& b, double t, double length, float centreHz, float q, float amp,
                float attack, float decay, Rng& rng);

// Noise through a band-pass whose centre glides from f0 to f1, swelling in and out: swishes.
void sweptNoise(Buffer& b, double t, double length, float f0, float f1, float q, float amp,
                Rng& rng);
// Fills a buffer with white noise (for looping beds that are filtered afterwards).
void whiteNoise(Buffer& b, float amp, Rng& rng);

// Filters in place (around the loop for looping buffers).
void lowpass(Buffer& b, float hz);
void highpass(Buffer& b, float hz);
// Returns the wet signal of a small room/hall reverb.
Buffer reverb(const Buffer& in, float roomSize, float damping);
// Scales so the peak sits at `peakDb` dBFS (never above).
void normalize(std::vector<float>& s, float peakDb);
// Scales so the root mean square sits at `rmsDb` dBFS, or lower where the peak would pass
// `peakDb`: what a steady loop needs to sit beside the music.
void normalizeRms(std::vector<float>& s, float rmsDb, float peakDb);
float rmsDb(const std::vector<float>& s);

// A child's voiced syllable without words ("mm", "hee", "oh", "wow"): a buzz whose pitch
// glides from f0 to f1 (with a little vibrato) through three formants that morph from
// vowel `from` to vowel `to`, with a breath of noise.
struct Vowel {
    float f1, f2, f3;
};
namespace vowels {
constexpr Vowel kA{900, 1500, 3000}, kE{650, 2300, 3300}, kI{380, 3000, 3700}, kO{560, 1000, 3000},
    kU{420, 1050, 2900}, kM{300, 1250, 2700};
}  // namespace vowels
void syllable(Buffer& b, double start, double length, float f0, float f1, Vowel from, Vowel to,
              float amp, Rng& rng, float breath = 0.08f);
// Short fades against clicks at the ends of one-shot sounds.
void fadeEdges(std::vector<float>& s, double fadeIn, double fadeOut);

}  // namespace assetgen::synth
