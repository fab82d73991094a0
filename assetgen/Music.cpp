// The four music loops. Each is a whole number of bars rendered into a circular buffer: notes
// and reverb tails that run past the end come back in at the start, so the loop is seamless.
// Melodies are written in C and transposed per tune.

#include "Context.h"
#include "Synth.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen {

namespace {

using namespace synth;

// Turns melody and chord strings into four finished tunes and writes them as WAV files. The
// parsers produce notes and chords that Song converts to seconds and MIDI numbers, and each tune
// function then plays them bar by bar into two buffers: mix for the dry parts and send for those
// that also feed the reverb. finish() must come last, as it joins the two and sets the level.
// Buffer length follows from the chord list alone, so a melody has to fill the same number of
// bars.
struct MelodyNote {
    int midi;      // -1 for a rest
    double start;  // in eighths from the tune's start
    double length;
};

// Expects a capital A to G, then an optional # or b, then the octave. C4 gives 12 * 5 + 0 = 60,
// and Bb4 gives 60 + 11 - 1 = 70.
int noteNumber(const std::string& name) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    int n = base[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') ++n, ++i;
    if (i < name.size() && name[i] == 'b') --n, ++i;
    int octave = std::atoi(name.c_str() + i);
    return 12 * (octave + 1) + n;
}

// "E5:1 G5:1 C6:2 r:2 ..." with lengths in eighths.
std::vector<MelodyNote> parseMelody(const std::string& text) {
    std::vector<MelodyNote> out;
    std::istringstream in(text);
    double at = 0;
    for (std::string tok; in >> tok;) {
        size_t colon = tok.find(':');
        std::string name = tok.substr(0, colon);
        double len = std::atof(tok.c_str() + colon + 1);
        // A rest adds no entry and only moves the position on. For "E5:1 r:1 C6:2" the notes start
        // at 0 and 2, and the next one would start at 4.
        if (name != "r") out.push_back({noteNumber(name), at, len});
        at += len;
    }
    return out;
}

struct Chord {
    int root;  // pitch class
    bool minor;
};

// "C G Am F ..." one chord per bar; "F/G" splits a bar in two.
std::vector<std::vector<Chord>> parseChords(const std::string& text) {
    std::vector<std::vector<Chord>> bars;
    std::istringstream in(text);
    for (std::string tok; in >> tok;) {
        std::vector<Chord> bar;
        std::istringstream parts(tok);
        for (std::string c; std::getline(parts, c, '/');) {
            // Only a trailing m marks a minor chord, and it is cut off before the note is parsed.
            bool minor = c.size() > 1 && c.back() == 'm';
            // The "4" supplies the octave noteNumber() reads, and the modulo removes it again:
            // "Am" becomes A4 = 69, and 69 % 12 = 9.
            bar.push_back(
                {noteNumber(c.substr(0, minor ? c.size() - 1 : c.size()) + "4") % 12, minor});
        }
        bars.push_back(bar);
    }
    return bars;
}

// One tune's score and timing. Melody and chords stay in C here, and transpose is applied only
// when pitches are worked out, in tone() and melodyTrack(), so both have to add it or they would
// clash.
struct Song {
    float bpm;
    int beatsPerBar;
    int transpose;
    std::vector<MelodyNote> melody;
    std::vector<std::vector<Chord>> chords;

    double beat() const { return 60.0 / bpm; }
    double eighth() const { return beat() / 2; }
    double bar() const { return beat() * beatsPerBar; }
    int bars() const { return int(chords.size()); }
    // Chord sounding at a beat of a bar.
    Chord chordAt(int barIndex, double beatInBar) const {
        const std::vector<Chord>& c = chords[size_t(barIndex)];
        // Chords share the bar equally. For "F/G" in four beats, beat 1.5 gives 0.75 and picks F,
        // while beat 2 gives 1 and picks G. The min() keeps a position at the very end of the bar
        // on the last chord; a bar must hold at least one chord.
        size_t k = std::min(c.size() - 1, size_t(beatInBar / beatsPerBar * double(c.size())));
        return c[k];
    }
    // Chord tones near a register: degree 0 root, 1 third, 2 fifth, 3 octave.
    int tone(const Chord& c, int degree, int baseMidi) const {
        static const int major[] = {0, 4, 7, 12, 16, 19};
        static const int minor[] = {0, 3, 7, 12, 15, 19};
        // The second modulo brings a negative remainder back into 0 to 11. C transposed by -5
        // gives 7, so from base 36 the root is 43.
        int root = baseMidi + ((c.root + transpose) % 12 + 12) % 12;
        // Both tables have six entries, so degree must be from 0 to 5.
        return root + (c.minor ? minor : major)[degree];
    }
    // Rounded once for the whole loop, so errors don't build up from bar to bar. The 16 bars of
    // three beats at 100 bpm last 28.8 seconds.
    size_t samples() const { return size_t(std::lround(bar() * bars() * kRate)); }
};

void melodyTrack(Buffer& b, const Song& s, Voice v, int octaveShift, float vel, float gate) {
    for (const MelodyNote& n : s.melody) {
        float f = midiToHz(float(n.midi + s.transpose + 12 * octaveShift));
        play(b, v, {n.start * s.eighth(), n.length * s.eighth() * gate, f, vel});
    }
}

void finish(Buffer& mix, Buffer& send, float room, float wet) {
    // The reverb is computed from send alone, so the bass and drums played into mix stay dry. send
    // itself is then added at full level, with wet setting how much reverb sits behind it.
    Buffer r = reverb(send, room, 0.35f);
    mix.mixIn(send, 1.0f);
    mix.mixIn(r, wet);
    // Filtering changes the peaks, so the level is set after it.
    highpass(mix, 25);
    normalize(mix.data(), -1.5f);
}

// Bouncy and bright: a pulse lead with a bell on top, oom-pah bass, off-beat piano stabs.
Buffer intro(Rng& rng) {
    Song s{132, 4, -5,
           parseMelody("E5:1 G5:1 C6:2 B5:1 G5:1 E5:2  D5:1 G5:1 B5:2 A5:1 G5:1 D5:2 "
                       "C5:1 E5:1 A5:2 G5:1 E5:1 C5:1 E5:1  F5:2 A5:2 G5:3 r:1 "
                       "E5:1 G5:1 C6:2 D6:1 C6:1 G5:2  B5:1 A5:1 G5:1 A5:1 B5:2 D6:2 "
                       "C6:1 A5:1 F5:2 D5:1 G5:1 B5:2  C6:4 r:2 G5:1 A5:1 "
                       "A5:2 F5:1 A5:1 C6:2 A5:2  B5:2 G5:1 B5:1 D6:2 B5:2 "
                       "G5:1 E5:1 G5:1 B5:1 E6:2 D6:2  C6:1 B5:1 A5:1 G5:1 A5:2 E5:2 "
                       "F5:1 G5:1 A5:1 C6:1 F6:2 E6:1 D6:1  D6:2 B5:1 G5:1 A5:1 B5:1 D6:2 "
                       "C6:3 G5:1 E5:2 G5:2  D5:1 E5:1 F5:1 G5:1 A5:1 B5:1 D6:2"),
           parseChords("C G Am F C G F/G C F G Em Am F G C G")};
    Buffer mix(s.samples(), true), send(s.samples(), true);
    melodyTrack(send, s, Voice::Lead, 0, 0.34f, 0.85f);
    melodyTrack(send, s, Voice::Bell, 1, 0.08f, 0.5f);
    for (int bar = 0; bar < s.bars(); ++bar) {
        double t0 = bar * s.bar();
        for (int beat = 0; beat < 4; ++beat) {
            Chord c = s.chordAt(bar, beat);
            double t = t0 + beat * s.beat();
            // Bass: root on 1 and 3, fifth on 2 and 4, with a skip before the next bar.
            int deg = beat % 2 == 0 ? 0 : 2;
            play(mix, Voice::Bass, {t, s.beat() * 0.6, midiToHz(float(s.tone(c, deg, 36))), 0.55f});
            if (beat == 3)
                play(mix, Voice::Bass,
                     {t + s.eighth(), s.eighth() * 0.6, midiToHz(float(s.tone(c, 1, 36))), 0.4f});
            // Stabs on the off-beats.
            for (int d = 0; d < 3; ++d)
                play(send, Voice::Piano,
                     {t + s.eighth(), s.eighth() * 0.5, midiToHz(float(s.tone(c, d, 60))), 0.09f});
            // Drums.
            if (beat % 2 == 0) kick(mix, t, 0.7f);
            // A softer kick an eighth ahead of beat 3 pushes into the one that falls on it.
            if (beat == 2) kick(mix, t - s.eighth(), 0.35f);
            if (beat % 2 == 1) clap(mix, t, 0.32f, rng);
            hat(mix, t, 0.14f, false, rng);
            hat(mix, t + s.eighth(), 0.22f, false, rng);
            // The shakers fall halfway between the hats, on the second and fourth sixteenths of
            // the beat.
            shaker(mix, t + s.eighth() * 0.5, 0.07f, rng);
            shaker(mix, t + s.eighth() * 1.5, 0.07f, rng);
        }
    }
    finish(mix, send, 0.45f, 0.22f);
    return mix;
}

// Gentle and playful: a music-box waltz with marimba chords.
Buffer menu(Rng& rng) {
    Song s{100, 3, 5,
           parseMelody("E5:2 G5:1 E5:1 C5:2  D5:1 E5:1 G5:2 E5:2  D5:2 B4:1 D5:1 G5:2 "
                       "F5:3 E5:1 D5:2  C5:2 E5:1 A5:1 G5:2  A5:2 G5:1 F5:1 E5:1 D5:1 "
                       "D5:2 E5:1 F5:1 B4:2  C5:4 r:2  G5:2 E5:1 G5:1 C6:2 "
                       "B5:2 G5:1 E5:1 G5:2  A5:2 C6:1 A5:1 F5:2  G5:3 E5:1 C5:2 "
                       "F5:2 A5:1 F5:1 D5:2  B4:1 D5:1 G5:2 F5:2  E5:2 D5:1 C5:1 D5:1 E5:1 "
                       "D5:4 G4:2"),
           parseChords("C C G G Am F G C C Em F C Dm G C G")};
    Buffer mix(s.samples(), true), send(s.samples(), true);
    melodyTrack(send, s, Voice::MusicBox, 0, 0.4f, 0.9f);
    // The marimba quietly doubles the tune an octave lower.
    melodyTrack(send, s, Voice::Marimba, -1, 0.1f, 0.9f);
    for (int bar = 0; bar < s.bars(); ++bar) {
        double t0 = bar * s.bar();
        // One chord per bar is enough here, since no bar of this tune is split.
        Chord c = s.chordAt(bar, 0);
        // The waltz pattern: a strong root on beat 1 and a light fifth on beat 3, with chords on
        // beats 2 and 3.
        play(mix, Voice::Pluck, {t0, s.beat() * 0.9, midiToHz(float(s.tone(c, 0, 36))), 0.75f});
        play(mix, Voice::Pluck,
             {t0 + 2 * s.beat(), s.beat() * 0.5, midiToHz(float(s.tone(c, 2, 36))), 0.3f});
        for (int beat = 1; beat < 3; ++beat)
            for (int d = 0; d < 3; ++d)
                play(send, Voice::Marimba,
                     {t0 + beat * s.beat(), s.beat() * 0.5, midiToHz(float(s.tone(c, d, 60))),
                      0.12f});
        for (int e = 0; e < 6; ++e)
            shaker(mix, t0 + e * s.eighth(), e % 2 ? 0.05f : 0.08f, rng);
        // Falls on the last eighth of every fourth bar, as a lead into the next phrase.
        if (bar % 4 == 3) hat(mix, t0 + 2.5 * s.beat(), 0.08f, true, rng);
    }
    finish(mix, send, 0.6f, 0.3f);
    return mix;
}

// Light and steady: soft marimba melody over a plucked arpeggio and an easy groove.
Buffer ingame(Rng& rng) {
    Song s{108, 4, 2,
           parseMelody("r:1 E5:1 G5:1 E5:1 r:1 C5:1 D5:2  r:1 C5:1 E5:1 C5:1 A4:2 r:2 "
                       "r:1 A4:1 C5:1 F5:1 E5:1 D5:1 C5:2  D5:3 r:1 B4:1 C5:1 D5:2 "
                       "r:1 E5:1 G5:1 C6:1 r:1 B5:1 G5:2  r:1 A5:1 G5:1 E5:1 C5:2 r:2 "
                       "r:1 F5:1 A5:1 F5:1 E5:1 F5:1 G5:2  G5:4 r:4 "
                       "A5:2 G5:1 F5:1 E5:2 F5:2  G5:2 F5:1 E5:1 D5:2 B4:2 "
                       "r:1 E5:1 G5:1 B5:1 A5:2 G5:2  E5:3 r:1 C5:1 D5:1 E5:2 "
                       "F5:2 E5:1 D5:1 A5:2 F5:2  G5:2 F5:1 E5:1 D5:2 r:2 "
                       "r:1 E5:1 D5:1 C5:1 G5:2 E5:2  D5:4 r:2 G4:1 B4:1"),
           parseChords("C Am F G C Am F G F G Em Am Dm G C G")};
    Buffer mix(s.samples(), true), send(s.samples(), true);
    melodyTrack(send, s, Voice::Marimba, 0, 0.42f, 1.0f);
    melodyTrack(send, s, Voice::Pluck, 0, 0.12f, 0.8f);
    // Chord degrees for the eight eighths of a bar. On a C chord, transposed by 2 from base 48,
    // they give 50, 54, 57, 54, 62, 54, 57, 54.
    const int arp[] = {0, 1, 2, 1, 3, 1, 2, 1};
    for (int bar = 0; bar < s.bars(); ++bar) {
        double t0 = bar * s.bar();
        for (int e = 0; e < 8; ++e) {
            // e counts eighths and chordAt() wants beats; dividing by 2.0 rather than 2 keeps the
            // half beats.
            Chord c = s.chordAt(bar, e / 2.0);
            double t = t0 + e * s.eighth();
            play(send, Voice::Pluck,
                 {t, s.eighth() * 0.8, midiToHz(float(s.tone(c, arp[e], 48))), 0.16f});
            // The bass plays on beat 1, just before beat 3 and on beat 3. The middle note is cut
            // to 0.8 of an eighth so that it ends before the next one starts.
            if (e == 0 || e == 3 || e == 4)
                play(mix, Voice::Bass,
                     {t, s.eighth() * (e == 3 ? 0.8 : 1.6), midiToHz(float(s.tone(c, 0, 36))),
                      0.5f});
            if (e % 2 == 1) hat(mix, t, 0.13f, false, rng);
        }
        kick(mix, t0, 0.5f);
        kick(mix, t0 + 2 * s.beat(), 0.45f);
        clap(mix, t0 + s.beat(), 0.16f, rng);
        clap(mix, t0 + 3 * s.beat(), 0.16f, rng);
        shaker(mix, t0 + 3.5 * s.beat(), 0.06f, rng);
    }
    finish(mix, send, 0.4f, 0.2f);
    return mix;
}

// Celebratory: brass lead with bells, pumping bass, four-on-the-floor with crashes.
Buffer ending(Rng& rng) {
    Song s{128, 4, -5,
           parseMelody("G5:1 G5:1 C6:2 E6:2 C6:2  A5:1 C6:1 F6:2 E6:1 D6:1 C6:2 "
                       "B5:1 D6:1 G6:2 F6:1 E6:1 D6:2  E6:2 C6:2 G5:2 C6:2 "
                       "A5:1 C6:1 E6:2 D6:1 C6:1 A5:2  F5:1 A5:1 C6:2 A5:1 C6:1 F6:2 "
                       "D6:2 B5:2 G5:2 B5:2  D6:4 r:2 G5:1 A5:1 "
                       "C6:2 E6:1 C6:1 G5:2 E6:2  F6:2 E6:1 D6:1 C6:2 A5:2 "
                       "B5:2 D6:1 B5:1 G5:2 D6:2  E6:2 D6:1 B5:1 G5:2 B5:2 "
                       "A5:1 B5:1 C6:1 D6:1 E6:2 F6:2  G6:3 F6:1 E6:2 D6:2 "
                       "C6:2 G5:1 E5:1 C6:2 E6:2  D6:2 G5:1 A5:1 B5:1 C6:1 D6:2"),
           parseChords("C F G C Am F G G C F G Em F G C G")};
    Buffer mix(s.samples(), true), send(s.samples(), true);
    melodyTrack(send, s, Voice::Brass, -1, 0.3f, 0.85f);
    melodyTrack(send, s, Voice::Bell, 0, 0.1f, 0.5f);
    for (int bar = 0; bar < s.bars(); ++bar) {
        double t0 = bar * s.bar();
        Chord first = s.chordAt(bar, 0);
        for (int d = 0; d < 3; ++d)
            play(send, Voice::Brass,
                 {t0, s.bar() * 0.95, midiToHz(float(s.tone(first, d, 55))), 0.06f});
        for (int e = 0; e < 8; ++e) {
            Chord c = s.chordAt(bar, e / 2.0);
            double t = t0 + e * s.eighth();
            // The bass repeats the root on every eighth, jumping up an octave on the off-beats,
            // which gives the pumping feel between the kicks.
            play(mix, Voice::Bass,
                 {t, s.eighth() * 0.6, midiToHz(float(s.tone(c, 0, e % 2 ? 48 : 36))), 0.45f});
            if (e % 2 == 1) {
                // The last hat of the bar is quieter and passes true for the flag that is false on
                // the others.
                hat(mix, t, e == 7 ? 0.1f : 0.16f, e == 7, rng);
                for (int d = 0; d < 3; ++d)
                    play(send, Voice::Piano,
                         {t, s.eighth() * 0.4, midiToHz(float(s.tone(c, d, 60))), 0.07f});
            }
        }
        for (int beat = 0; beat < 4; ++beat)
            kick(mix, t0 + beat * s.beat(), 0.75f);
        clap(mix, t0 + s.beat(), 0.35f, rng);
        clap(mix, t0 + 3 * s.beat(), 0.35f, rng);
        // The crash marks bars 0 and 8, the starts of the two halves.
        if (bar % 8 == 0) crash(mix, t0, 0.45f, rng);
        // Four sixteenths on beat 4 grow from 0.2 to 0.38 and lead into the next crash. The fill
        // in bar 15 does the same for the crash in bar 0 when the loop restarts.
        if (bar % 8 == 7)
            for (int k = 0; k < 4; ++k)
                snare(mix, t0 + 3 * s.beat() + k * s.eighth() / 2, 0.2f + 0.06f * float(k), rng);
    }
    finish(mix, send, 0.5f, 0.22f);
    return mix;
}

}  // namespace

bool makeMusic(Context& ctx) {
    // One generator with a fixed seed serves the tunes in turn, so repeated runs draw the same
    // sequence. Reordering the tunes, or adding a random hit to one, can therefore change the drum
    // noise in those after it.
    Rng rng(0x3E1D1E5ull);
    struct T {
        const char* name;
        Buffer (*make)(Rng&);
    };
    const T tunes[] = {{"intro", intro}, {"menu", menu}, {"ingame", ingame}, {"ending", ending}};
    for (const T& t : tunes) {
        Buffer b = t.make(rng);
        // The first failed write ends the run; tunes handled before it have already been written.
        if (!ctx.wav(b.data(), std::string("sounds/music/") + t.name + ".wav")) return false;
    }
    return true;
}

}  // namespace assetgen
