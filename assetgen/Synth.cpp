/*
 * Renders notes, drums, noise and vowel-like voices into sample buffers, and supplies the filters,
 * reverb and level tools that finish them. The timed generators turn seconds into a start sample,
 * then run a per-sample loop with their own phase, filter and envelope state, and hand the result
 * to Buffer::add, so sounds can be layered. Filters rewrite a whole buffer in place, so a layer
 * that needs its own tone is built and filtered separately before mixIn joins it. Noise is drawn
 * from the caller's Rng one value per sample, so changing a burst's length or the call order
 * changes the noise in later sounds. Levelling belongs last, since further mixing would move the
 * level again.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Runs a stateful per-sample filter over a buffer; around a loop the first pass only settles
// the state so the result is seamless.
template <class F>
void process(Buffer& b, F&& step) {
    std::vector<float>& s = b.data();
    // This pass writes nothing, so it matters only because step keeps its state outside the call.
    // The second pass then starts with the history left by the end of the loop.
    if (b.loop())
        for (float v : s)
            (void)step(v);
    for (float& v : s)
        v = step(v);
}

// sin(2 pi x) from a table with linear interpolation (error below 1e-6).
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        // Runs to kSize inclusive: the extra entry closes the cycle, so interpolation from cell
        // 4095 can read v_[i + 1].
        for (int i = 0; i <= kSize; ++i)
            v_[i] = float(std::sin(kTwoPi * i / kSize));
    }
    float operator()(double cycles) const {
        // floor, unlike truncation, folds negative phases forward: -0.25 becomes 0.75, which is
        // table position 3072. The modulated phase of the Bell voice does go below zero.
        double f = cycles - std::floor(cycles);
        double x = f * kSize;
        int i = int(x);
        float t = float(x - i);
        return v_[i] + (v_[i + 1] - v_[i]) * t;
    }

private:
    float v_[kSize + 1];
};
const SineTable sine;

// exp(-rate * t) stepped per sample.
struct Decay {
    float v = 1, k;
    explicit Decay(float rate) : k(std::exp(-rate / float(kRate))) {}
    float next() {
        // Returns the value before stepping it, so the first call gives exactly 1. It must be
        // called once per sample for the rate to hold.
        float r = v;
        v *= k;
        return r;
    }
};

// Correction that rounds off the jump of a naive saw or pulse to reduce aliasing. t is the phase
// in 0..1 and dt its step per sample; the result is non-zero only within one step of the wrap.
// With dt = 0.01, t = 0.005 gives -0.25 and t = 0.995 gives +0.25.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Svf {  // state-variable band-pass
    // q holds the reciprocal of the Q passed in, so a larger qq means less damping and a narrower
    // band. bp and hp advance the same low and band, so use one of them, once per sample.
    float f, q, low = 0, band = 0;
    Svf(float hz, float qq) : f(2.0f * std::sin(float(3.14159265 * hz / kRate))), q(1.0f / qq) {}
    float bp(float x) {
        low += f * band;
        float high = x - low - q * band;
        band += f * high;
        return band;
    }
    float hp(float x) {
        low += f * band;
        float high = x - low - q * band;
        band += f * high;
        return high;
    }
};

// Attack, decay to sustain, release after `length`.
float adsr(double t, double length, float a, float d, float s, float r) {
    if (t < a) return float(t / a);
    float v;
    if (t < a + d)
        v = 1.0f - (1.0f - s) * float((t - a) / d);
    else
        v = s;
    // Release scales whatever level the earlier stages give, so there is no jump when it begins.
    // With length 0.1, sustain 0.7 and release 0.1, t = 0.15 gives 0.7 * 0.5 = 0.35.
    if (t > length) {
        double u = (t - length) / r;
        if (u >= 1) return 0;
        v *= float(1 - u);
    }
    return v;
}

}  // namespace

void Buffer::mixIn(const Buffer& o, float gain) {
    // The shorter buffer sets the range; there is no wrapping, even for loops.
    size_t n = std::min(size(), o.size());
    for (size_t i = 0; i < n; ++i)
        s_[i] += o.s_[i] * gain;
}

float midiToHz(float midi) {
    // Note 69 is 440 Hz and every 12 steps double it, so 81 gives 880.
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

void play(Buffer& b, Voice v, const Note& n) {
    long start = long(std::lround(n.start * kRate));
    double f = n.freq;
    // Extra seconds rendered after the note's length. For Lead, Brass and Bass it must outlast the
    // release given to adsr below (0.12 against 0.1 for Lead), or the note would be cut off.
    double tail = 0;
    switch (v) {
        case Voice::Bell:
            tail = 1.6;
            break;
        case Voice::MusicBox:
            tail = 1.2;
            break;
        case Voice::Marimba:
            tail = 0.6;
            break;
        case Voice::Pluck:
            tail = 0.45;
            break;
        case Voice::Lead:
            tail = 0.12;
            break;
        case Voice::Piano:
            tail = 0.4;
            break;
        case Voice::Brass:
            tail = 0.15;
            break;
        case Voice::Bass:
            tail = 0.08;
            break;
    }
    long count = long((n.length + tail) * kRate);
    long offAt = long(n.length * kRate);
    double phase = 0, phase2 = 0;
    float lp1 = 0, lp2 = 0;
    // A shared pool of envelopes: each voice steps just the ones it uses, and the overrides below
    // must come before the first sample.
    Decay d1(2.6f), d2(5.0f), d3(9.0f), d4(22.0f), rel(14.0f);
    // One decay per Pluck harmonic; the higher ones die faster, so the string mellows as it rings.
    Decay pk[6] = {Decay(5.5f),  Decay(8.0f),  Decay(10.5f),
                   Decay(13.0f), Decay(15.5f), Decay(18.0f)};
    if (v == Voice::MusicBox) d1 = Decay(3.4f);
    if (v == Voice::Marimba) d1 = Decay(6.5f);
    if (v == Voice::Piano) {
        d1 = Decay(2.2f);
        d2 = Decay(6.0f);
    }
    if (v == Voice::Pluck) rel = Decay(12.0f);
    const double dtSample = 1.0 / kRate;
    for (long i = 0; i < count; ++i) {
        double t = double(i) * dtSample;
        // Enough for voices of fixed pitch. Lead and Bass bend their pitch and Brass needs wrapped
        // phases for polyBlep, so those accumulate phase instead.
        double c = f * t;  // cycles of the fundamental
        float y = 0;
        switch (v) {
            case Voice::Bell: {
                float env = d1.next() * std::min(1.0f, float(i) * (1.0f / (0.002f * kRate)));
                // Modulation depth fades faster than loudness (rate 5 against 2.6), so the strike
                // is bright and the ring purer. The depth is in radians, hence the division by
                // kTwoPi before it is added to a phase in cycles.
                float idx = 2.2f * d2.next();
                y = env * sine(c + idx * sine(c * 3.5) / float(kTwoPi));
                break;
            }
            case Voice::MusicBox: {
                float env = d1.next() * std::min(1.0f, float(i) * (1.0f / (0.0015f * kRate)));
                float hi = d3.next();
                y = env * (sine(c) + 0.35f * hi * sine(c * 3) + 0.15f * hi * sine(c * 5.02));
                break;
            }
            case Voice::Marimba: {
                float env = d1.next() * std::min(1.0f, float(i) * (1.0f / (0.002f * kRate)));
                float hi = d4.next();
                y = env * (sine(c) + 0.45f * hi * sine(c * 4));
                break;
            }
            case Voice::Pluck: {
                // rel is first stepped after the note ends, so the release starts from 1 without a
                // jump.
                float on = i > offAt ? rel.next() : 1.0f;
                float acc = 0;
                for (int k = 1; k <= 6; ++k)
                    acc += pk[k - 1].next() / float(k * k) * sine(c * k);
                y = acc * on * std::min(1.0f, float(i) * (1.0f / (0.002f * kRate)));
                break;
            }
            case Voice::Lead: {
                double vib = t > 0.15 ? 0.004 * sine(5.5 * t) : 0.0;
                double dt = f * (1 + vib) / kRate;
                phase += dt;
                if (phase >= 1) phase -= 1;
                double duty = 0.32;
                // The pulse rises at phase 0 and falls at duty. The second correction shifts the
                // phase so that its wrap lands on the falling edge: phase 0.32 becomes 0.
                double sq = (phase < duty ? 1.0 : -1.0) + polyBlep(phase, dt) -
                            polyBlep(std::fmod(phase + 1 - duty, 1.0), dt);
                float tri = float(1 - 4 * std::fabs(phase - 0.5));
                float raw = 0.45f * float(sq) + 0.55f * tri;
                lp1 += 0.35f * (raw - lp1);
                y = lp1 * adsr(t, n.length, 0.008f, 0.12f, 0.7f, 0.1f);
                break;
            }
            case Voice::Piano: {
                float env = d1.next() * std::min(1.0f, float(i) * (1.0f / (0.003f * kRate)));
                if (i > offAt) env *= rel.next();
                float idx = 0.9f * d2.next();
                y = env * (sine(c + idx * sine(c) / float(kTwoPi)) + 0.25f * sine(c * 2));
                break;
            }
            case Voice::Brass: {
                double dt = f / kRate;
                phase += dt;
                if (phase >= 1) phase -= 1;
                // The second saw runs 0.4% sharp, so the pair beats slowly: about 1.8 times a
                // second at 440 Hz. Its polyBlep needs the same scaled step.
                phase2 += dt * 1.004;
                if (phase2 >= 1) phase2 -= 1;
                double saw = (2 * phase - 1) - polyBlep(phase, dt) + (2 * phase2 - 1) -
                             polyBlep(phase2, dt * 1.004);
                // The filter opens from 700 Hz over the first 50 ms, then eases down towards 2650
                // Hz as d3 fades.
                float cutoff =
                    700 + 2600 * std::min(1.0f, float(t / 0.05)) * (0.75f + 0.25f * d3.next());
                float a = float(kTwoPi) * cutoff / kRate;
                // Keeps the coefficient below 1 however high the cutoff goes.
                a = a / (1 + a);
                lp1 += a * (float(saw) * 0.5f - lp1);
                lp2 += a * (lp1 - lp2);
                y = lp2 * adsr(t, n.length, 0.025f, 0.15f, 0.8f, 0.12f);
                break;
            }
            case Voice::Bass: {
                // Pitch starts at 1.6 times the note and drops to it within a few hundredths of a
                // second, giving the attack a thump.
                double drop = 1 + 0.6 * std::exp(-t * 120);
                phase += f * drop / kRate;
                if (phase >= 1) phase -= 1;
                float tri = float(1 - 4 * std::fabs(phase - 0.5));
                float env = adsr(t, n.length, 0.004f, 0.25f, 0.55f, 0.06f);
                y = (0.7f * sine(phase) + 0.4f * tri) * env;
                break;
            }
        }
        b.add(start + i, y * n.velocity);
    }
}

void chirp(Buffer& b, double start, double length, float f0, float f1, float amp, float decay,
           float attack) {
    long s = long(std::lround(start * kRate));
    long count = long(length * kRate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double u = t / length;
        // The glide covers equal ratios in equal times: 720 to 320 Hz passes 480 at its midpoint.
        // Both frequencies must be positive. The phase is summed because the frequency changes at
        // each sample.
        double f = f0 * std::pow(double(f1) / f0, u);
        phase += f / kRate;
        // The last factor closes the sound over its final 4 ms, so a slow decay still ends without
        // a click.
        float env = std::exp(-float(t) * decay) * std::min(1.0f, float(t / attack)) *
                    std::min(1.0f, float((length - t) / 0.004));
        b.add(s + i, amp * env * sine(phase));
    }
}

void kick(Buffer& b, double t, float vel) {
    long s = long(std::lround(t * kRate));
    double phase = 0;
    for (long i = 0; i < long(0.4 * kRate); ++i) {
        double u = double(i) / kRate;
        // Falls from 168 Hz towards 48 Hz; after 0.05 s it is near 72.
        double f = 48 + 120 * std::exp(-u * 32);
        phase += f / kRate;
        float env = std::exp(-float(u) * 8.5f) * std::min(1.0f, float(u / 0.001));
        b.add(s + i, vel * env * sine(phase));
    }
}

void noiseBurst(Buffer& b, double t, double length, float centreHz, float q, float amp,
                float attack, float decay, Rng& rng) {
    long s = long(std::lround(t * kRate));
    Svf f(centreHz, q);
    long count = long(length * kRate);
    for (long i = 0; i < count; ++i) {
        double u = double(i) / kRate;
        // The floor on attack avoids dividing by zero, and the last 3 ms fade out so that short
        // bursts don't click.
        float env = std::min(1.0f, float(u / std::max(attack, 0.0005f))) *
                    std::exp(-float(u) * decay) * std::min(1.0f, float((length - u) / 0.003));
        b.add(s + i, amp * env * f.bp(rng.bipolar()));
    }
}

void snare(Buffer& b, double t, float vel, Rng& rng) {
    chirp(b, t, 0.18, 210, 180, 0.5f * vel, 22);
    noiseBurst(b, t, 0.22, 3500, 0.8f, 0.9f * vel, 0.001f, 16, rng);
}

void clap(Buffer& b, double t, float vel, Rng& rng) {
    // Three short bursts 9 ms apart imitate hands that don't quite meet together; the longer burst
    // after them is the tail.
    for (int k = 0; k < 3; ++k)
        noiseBurst(b, t + 0.009 * k, 0.02, 1400, 1.2f, 0.8f * vel, 0.0008f, 120, rng);
    noiseBurst(b, t + 0.027, 0.22, 1400, 1.0f, 0.9f * vel, 0.001f, 16, rng);
}

void hat(Buffer& b, double t, float vel, bool open, Rng& rng) {
    long s = long(std::lround(t * kRate));
    Svf f(8000, 0.9f);
    double len = open ? 0.35 : 0.06;
    float decay = open ? 9.0f : 70.0f;
    for (long i = 0; i < long(len * kRate); ++i) {
        double u = double(i) / kRate;
        float env = std::exp(-float(u) * decay) * std::min(1.0f, float((len - u) / 0.004));
        b.add(s + i, vel * 0.6f * env * f.hp(rng.bipolar()));
    }
}

void shaker(Buffer& b, double t, float vel, Rng& rng) {
    noiseBurst(b, t, 0.08, 6500, 1.4f, 0.7f * vel, 0.012f, 45, rng);
}

void crash(Buffer& b, double t, float vel, Rng& rng) {
    long s = long(std::lround(t * kRate));
    Svf f(6000, 0.6f);
    for (long i = 0; i < long(2.0 * kRate); ++i) {
        double u = double(i) / kRate;
        float env = std::exp(-float(u) * 2.4f) * std::min(1.0f, float(u / 0.002)) *
                    std::min(1.0f, float((2.0 - u) / 0.05));
        // Three fixed tones without a common low fundamental add a metallic ring under the noise.
        float metal = 0.25f * (sine(3170 * u) + sine(4410 * u) + sine(5930 * u));
        b.add(s + i, vel * 0.5f * env * (f.hp(rng.bipolar()) + 0.3f * metal));
    }
}

void sweptNoise(Buffer& b, double t, double length, float f0, float f1, float q, float amp,
                Rng& rng) {
    long s = long(std::lround(t * kRate));
    long count = long(length * kRate);
    float low = 0, band = 0;
    for (long i = 0; i < count; ++i) {
        double u = double(i) / double(count);
        float hz = f0 * std::pow(f1 / f0, float(u));
        // The coefficient is recomputed per sample while low and band carry on, so the band sweeps
        // without breaks.
        float f = 2.0f * std::sin(float(3.14159265 * hz / kRate));
        low += f * band;
        float high = rng.bipolar() - low - band / q;
        band += f * high;
        // Squared below, this half sine is zero at the start and close to zero at the end, so no
        // separate fades are needed.
        float env = float(std::sin(3.14159265 * u));
        b.add(s + i, amp * env * env * band);
    }
}

void whiteNoise(Buffer& b, float amp, Rng& rng) {
    for (float& v : b.data())
        v += amp * rng.bipolar();
}

void lowpass(Buffer& b, float hz) {
    float a = 1 - std::exp(-float(kTwoPi) * hz / kRate);
    float z = 0;
    // z is captured by reference, so it survives both passes of process on a loop. A single pole
    // is a gentle slope; calling this twice makes it steeper.
    process(b, [&](float x) { return z += a * (x - z); });
}

void highpass(Buffer& b, float hz) {
    float a = 1 - std::exp(-float(kTwoPi) * hz / kRate);
    float z = 0;
    // What remains after subtracting the lowpassed signal is the high part.
    process(b, [&](float x) {
        z += a * (x - z);
        return x - z;
    });
}

// Returns just the wet signal, which the caller mixes back in. It is as long as the input, so a
// one-shot needs room at its end for the tail.
Buffer reverb(const Buffer& in, float roomSize, float damping) {
    // Four damped combs in parallel, then two all-passes.
    const int combLen[4] = {1116, 1188, 1277, 1356};
    const int apLen[2] = {556, 441};
    std::vector<std::vector<float>> comb(4), ap(2);
    for (int i = 0; i < 4; ++i)
        comb[size_t(i)].assign(size_t(combLen[i]), 0.0f);
    for (int i = 0; i < 2; ++i)
        ap[size_t(i)].assign(size_t(apLen[i]), 0.0f);
    size_t ci[4] = {0, 0, 0, 0}, ai[2] = {0, 0};
    float store[4] = {0, 0, 0, 0};
    // A roomSize of 0 to 1 gives feedback of 0.7 to 0.98. It must stay below 1 or the echoes would
    // never die away.
    float fb = 0.7f + 0.28f * roomSize;
    Buffer out = in;
    process(out, [&](float x) {
        float acc = 0;
        for (int k = 0; k < 4; ++k) {
            std::vector<float>& c = comb[size_t(k)];
            // Read before the slot is overwritten: it holds what was stored one full comb length
            // ago.
            float y = c[ci[k]];
            // A lowpass inside the feedback path, so each repeat is duller than the last; higher
            // damping darkens it faster.
            store[k] = y * (1 - damping) + store[k] * damping;
            c[ci[k]] = x * 0.25f + store[k] * fb;
            ci[k] = (ci[k] + 1) % c.size();
            acc += y;
        }
        for (int k = 0; k < 2; ++k) {
            std::vector<float>& a = ap[size_t(k)];
            float bo = a[ai[k]];
            a[ai[k]] = acc + bo * 0.5f;
            ai[k] = (ai[k] + 1) % a.size();
            acc = bo - acc;
        }
        return acc;
    });
    return out;
}

void normalize(std::vector<float>& s, float peakDb) {
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    // Silence has no peak to scale from, so it is left as it is.
    if (peak <= 0) return;
    float target = std::pow(10.0f, peakDb / 20.0f);
    float k = target / peak;
    for (float& v : s)
        v *= k;
}

float rmsDb(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s)
        sum += double(v) * v;
    // A floor for empty or silent input, where the logarithm has no finite value; normalizeRms
    // tests for it.
    if (s.empty() || sum <= 0) return -200;
    return float(10 * std::log10(sum / double(s.size())));
}

void normalizeRms(std::vector<float>& s, float targetDb, float peakDb) {
    float now = rmsDb(s);
    if (now <= -199) return;
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    float k = std::pow(10.0f, (targetDb - now) / 20.0f);
    // The peak ceiling wins over the loudness target. At -30 dB with peak 0.5, a -20 dB target
    // asks for a gain of 3.16, but a -1.5 dB ceiling allows 1.68, so the result lands near -25.5
    // dB.
    k = std::min(k, std::pow(10.0f, peakDb / 20.0f) / peak);
    for (float& v : s)
        v *= k;
}

void syllable(Buffer& b, double start, double length, float f0, float f1, Vowel from, Vowel to,
              float amp, Rng& rng, float breath) {
    long s = long(std::lround(start * kRate));
    long count = long(length * kRate);
    double phase = 0;
    Svf fa(from.f1, 6), fb(from.f2, 10), fc(from.f3, 14);
    for (long i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double u = t / length;
        double f = f0 * std::pow(double(f1) / f0, u) * (1 + 0.012 * std::sin(kTwoPi * 5.5 * t));
        phase += f / kRate;
        // A band-limited buzz: harmonics up to 5 kHz, falling off like a throat's pulses.
        float buzz = 0;
        // At 340 Hz this gives 14 harmonics; the minimum of 1 keeps a tone when f exceeds 5000.
        int harmonics = std::max(1, int(5000 / f));
        for (int k = 1; k <= harmonics; ++k)
            buzz += sine(phase * k) / float(k);
        // Breath joins before the filters, so it takes on the vowel's colour too.
        buzz += breath * rng.bipolar() * 4;
        auto mix = [u](float x, float y) { return x + (y - x) * float(u); };
        auto tune = [](Svf& flt, float hz) {
            // Changes just the tuning and keeps the filter's state, so the vowel glides without
            // clicks.
            flt.f = 2.0f * std::sin(float(3.14159265 * hz / kRate));
        };
        tune(fa, mix(from.f1, to.f1));
        tune(fb, mix(from.f2, to.f2));
        tune(fc, mix(from.f3, to.f3));
        float y = fa.bp(buzz) + 0.5f * fb.bp(buzz) + 0.22f * fc.bp(buzz);
        // Squared below for softer edges: halfway through the 25 ms rise, 0.5 becomes 0.25.
        float env = std::min(1.0f, float(t / 0.025)) * std::min(1.0f, float((length - t) / 0.07));
        b.add(s + i, amp * 0.25f * env * env * y);
    }
}

void fadeEdges(std::vector<float>& s, double fadeIn, double fadeOut) {
    size_t n = s.size();
    // Fades are limited to the buffer's length. Run this before normalising, as save does, so the
    // level is measured on the faded sound.
    size_t fi = std::min(n, size_t(fadeIn * kRate)), fo = std::min(n, size_t(fadeOut * kRate));
    for (size_t i = 0; i < fi; ++i)
        s[i] *= float(i) / float(fi);
    for (size_t i = 0; i < fo; ++i)
        s[n - 1 - i] *= float(i) / float(fo);
}

}  // namespace assetgen::synth
