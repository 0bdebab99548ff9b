// Music and sounds synthesised in code and written as Ogg Vorbis: the twelve
// system sounds, the title songs, the map and chase songs, the jingle, the
// game-over song, the chapter's sound effects and ambient loops, and three
// short "voices" (a buzz through moving vowel formants).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sample_data/sample_data.h"
#include "support/ogg_writer.h"

namespace sample {

namespace {

// Every sample count and time below uses this rate; frames() turns seconds into indices at it, so
// 0.5 s is 22050 samples.
constexpr int kRate = 44100;
constexpr double kTau = 2 * std::numbers::pi;
using Samples = std::vector<float>;

// Each voice picks both an envelope and a waveform in add_note; Bell and Pluck decay exponentially
// and get a long release, the others hold and then fade linearly.
enum class Voice { Sine, Bell, Pluck, Pad, Organ, Buzz };

// Equal-tempered pitch with note 69 at 440 Hz; for example note 33, the bass of the hall and chase
// songs, gives 440 * 2^(-3) = 55 Hz.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Negative durations count as zero and fractions are truncated, so callers can pass computed
// lengths without checks.
std::size_t frames(double seconds) { return std::size_t(std::max(0.0, seconds) * kRate); }

// Grows the buffer with silence and never shrinks it, so overlapping notes can be added in any
// order.
void ensure(Samples& s, std::size_t n) {
  if (s.size() < n) s.resize(n, 0.0f);
}

// One note: a waveform under an attack-decay-release envelope.
void add_note(Samples& out, double start, double length, double hz, double amp, Voice voice) {
  // Bell and Pluck keep sounding past their nominal length while their exponential decay dies out;
  // the others fade out linearly over 0.25 s after length.
  const double release = voice == Voice::Bell || voice == Voice::Pluck ? 1.2 : 0.25;
  // A Pad note of length 1 s therefore writes frames(1.25) = 55125 samples, starting at
  // frames(start).
  const std::size_t first = frames(start), n = frames(length + release);
  ensure(out, first + n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    double env = 1.0;
    switch (voice) {
      case Voice::Bell: env = std::exp(-t * 2.6); break;
      case Voice::Pluck: env = std::exp(-t * 5.0); break;
      case Voice::Pad: env = std::min(1.0, t / 0.4); break;
      default: env = std::min(1.0, t / 0.01); break;
    }
    // The linear release only applies to the sustained voices; a Bell's exp(-2.6 t) is already
    // near 4% by 1.2 s.
    if (t > length && voice != Voice::Bell && voice != Voice::Pluck)
      env *= std::max(0.0, 1.0 - (t - length) / release);
    // Phase is computed from t directly, which is fine because the pitch of a note is constant;
    // add_sweep accumulates phase instead.
    const double ph = kTau * hz * t;
    double v = 0;
    switch (voice) {
      case Voice::Sine: v = std::sin(ph); break;
      case Voice::Bell:
        v = std::sin(ph) + 0.45 * std::sin(ph * 2.76) * std::exp(-t * 3) + 0.25 * std::sin(ph * 5.4) * std::exp(-t * 6);
        v *= 0.6;
        break;
      case Voice::Pluck: v = std::sin(ph) + 0.5 * std::sin(2 * ph) * std::exp(-t * 8) + 0.2 * std::sin(3 * ph); v *= 0.6; break;
      case Voice::Pad:
        v = std::sin(ph) + 0.5 * std::sin(ph * 1.005 + 1) + 0.35 * std::sin(2 * ph * 0.997) + 0.2 * std::sin(3 * ph);
        v *= 0.45 * (1 + 0.08 * std::sin(kTau * 0.3 * t));
        break;
      case Voice::Organ: v = 0.6 * std::sin(ph) + 0.3 * std::sin(2 * ph) + 0.2 * std::sin(4 * ph); break;
      case Voice::Buzz: {
        double saw = 0;
        for (int h = 1; h <= 8; ++h) saw += std::sin(h * ph) / h;
        v = 0.5 * saw;
        break;
      }
    }
    // Mixing is additive, so loud chords can exceed 1; ogg() normalises the whole buffer before
    // encoding.
    out[first + i] += float(amp * env * v);
  }
}

// Shared generator state: only thunder() reseeds it, so the noise in every other sound depends on
// which sounds were made before it in add_sounds.
std::uint32_t g_noise = 0x1234567u;
double noise() {
  g_noise = g_noise * 1664525u + 1013904223u;
  // Takes the top 24 bits of the linear congruential state and maps them to [-1, 1).
  return (g_noise >> 8) / double(1u << 24) * 2 - 1;
}

// Noise through a one-pole low-pass at cutoff, shaped by an envelope that rises
// over attack seconds and falls exponentially at decay per second.
void add_noise(Samples& out, double start, double length, double amp, double cutoff, double attack,
               double decay) {
  const std::size_t first = frames(start), n = frames(length);
  ensure(out, first + n);
  // One-pole coefficient; at cutoff 200 Hz it is about 1 - exp(-0.0285) ≈ 0.028, so each step
  // moves y only slightly towards the new noise value.
  const double a = 1 - std::exp(-kTau * cutoff / kRate);
  double y = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    y += a * (noise() - y);
    // The last factor ramps the envelope to zero over the final 50 ms; a decay of 0 gives a flat
    // envelope and an attack of 0 starts at full level.
    const double env = std::min(1.0, attack > 0 ? t / attack : 1.0) * std::exp(-t * decay) *
                       std::min(1.0, (length - t) / 0.05);
    // Low cutoffs are boosted threefold because filtered noise is much quieter than raw noise.
    out[first + i] += float(amp * env * y * (cutoff < 2000 ? 3.0 : 1.0));
  }
}

// A pitch sweep from hz0 to hz1 (exponential), with vibrato.
void add_sweep(Samples& out, double start, double length, double hz0, double hz1, double amp,
               double vibrato) {
  const std::size_t first = frames(start), n = frames(length);
  ensure(out, first + n);
  double ph = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate, u = t / length;
    // Exponential glide: for 880 to 420 Hz, halfway through the pitch is 880 * sqrt(420 / 880) ≈
    // 608 Hz, then scaled by a 6 Hz vibrato.
    const double hz = hz0 * std::pow(hz1 / hz0, u) * (1 + vibrato * std::sin(kTau * 6 * t));
    // Accumulating phase per sample keeps the waveform continuous while the frequency changes.
    ph += kTau * hz / kRate;
    const double env = std::min(1.0, t / 0.02) * std::min(1.0, (length - t) / 0.08);
    out[first + i] += float(amp * env * (std::sin(ph) + 0.3 * std::sin(2 * ph)));
  }
}

// Folds everything past loop_seconds back onto the start, so that the sound
// loops without a seam, and cuts it there.
void fold_loop(Samples& s, double loop_seconds) {
  const std::size_t n = frames(loop_seconds);
  ensure(s, n);
  // Tails past the loop point, such as note releases, are added at i % n, so they sound at the
  // loop's start when it repeats; a buffer shorter than n is padded with silence instead.
  for (std::size_t i = n; i < s.size(); ++i) s[i % n] += s[i];
  s.resize(n);
}

// Scales so the largest magnitude equals peak; an all-silent buffer is left as it is.
void normalise(Samples& s, double peak) {
  float top = 0;
  for (float v : s) top = std::max(top, std::abs(v));
  if (top > 0)
    for (float& v : s) v = float(v * peak / top);
}

// A short fade at the end so that a sound played once stops cleanly.
void fade_tail(Samples& s, double seconds) {
  // The sample i from the end is multiplied by i / n, so the very last sample becomes zero.
  const std::size_t n = std::min(s.size(), frames(seconds));
  for (std::size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= float(double(i) / n);
}

// The buffer is taken by value, so normalising does not touch the caller's samples; output is mono
// at kRate.
std::string ogg(Samples s, double peak, float quality = 0.1f) {
  normalise(s, peak);
  return support::EncodeOggSamples(s, 1, kRate, quality);
}

// beat is the start and beats the length, both in beats; midi is the note number passed to
// midi_hz.
struct Note {
  double beat, midi, beats;
};

// offset is in seconds and is added after converting beats to seconds.
void add_melody(Samples& out, const std::vector<Note>& notes, double beat_s, double amp, Voice voice,
                double offset = 0) {
  for (const Note& n : notes)
    add_note(out, offset + n.beat * beat_s, n.beats * beat_s, midi_hz(n.midi), amp, voice);
}

// Chords as (beat, beats, notes...).
void add_chords(Samples& out, const std::vector<std::vector<double>>& chords, double beat_s, double amp,
                Voice voice) {
  // Each chord is {start beat, length in beats, notes...}, so the notes begin at index 2.
  for (const auto& c : chords)
    for (std::size_t k = 2; k < c.size(); ++k)
      add_note(out, c[0] * beat_s, c[1] * beat_s, midi_hz(c[k]), amp, voice);
}

// ---- songs

std::string title_song() {  // played once after the logo
  // The last melody note starts at beat 16 and lasts 3, so the song is 19 beats (14.25 s) plus the
  // Bell release.
  const double beat = 0.75;
  Samples s;
  add_melody(s, {{0, 76, 1}, {1, 72, 1}, {2, 69, 1}, {3, 71, 1}, {4, 72, 2}, {6, 71, 1}, {7, 68, 1},
                 {8, 64, 2}, {10, 69, 1}, {11, 72, 1}, {12, 76, 1.5}, {13.5, 74, 0.5}, {14, 72, 1},
                 {15, 71, 1}, {16, 69, 3}},
             beat, 0.5, Voice::Bell);
  // Low pad chords under the Bell melody at less than half its amplitude.
  add_chords(s, {{0, 8, 45, 57, 64}, {8, 4, 41, 57, 60}, {12, 4, 40, 56, 59}, {16, 3, 45, 57, 64}}, beat, 0.22,
             Voice::Pad);
  // Played once rather than looped, so the release tail is faded instead of folded.
  fade_tail(s, 1.0);
  return ogg(s, 0.7);
}

std::string title_loop() {  // looped after the first song
  // A 16-beat loop at 70 beats per minute is about 13.7 s long.
  const double beat = 60.0 / 70;
  Samples s;
  add_chords(s, {{0, 4, 45, 52, 60}, {4, 4, 41, 53, 57}, {8, 4, 38, 53, 57}, {12, 4, 40, 52, 56}}, beat, 0.25,
             Voice::Pad);
  add_melody(s, {{0, 81, 1}, {1.5, 79, 0.5}, {2, 76, 2}, {4, 77, 1}, {5, 76, 1}, {6, 72, 2},
                 {8, 74, 1}, {9, 72, 1}, {10, 69, 2}, {12, 71, 1}, {13, 68, 1}, {14, 64, 2}},
             beat, 0.35, Voice::Bell);
  // The Bell releases after the last melody note fold back onto the loop's start.
  fold_loop(s, 16 * beat);
  return ogg(s, 0.65);
}

std::string hall_song() {  // the map song of the courtyard and the hall
  const double beat = 60.0 / 72;
  Samples s;
  add_chords(s, {{0, 4, 45, 57, 60, 64}, {4, 4, 41, 57, 60, 65}, {8, 4, 38, 57, 62, 65}, {12, 4, 40, 56, 59, 64}},
             beat, 0.16, Voice::Organ);
  add_melody(s, {{1, 76, 1}, {3, 74, 1}, {5, 72, 1}, {7, 77, 1}, {9, 74, 1}, {11, 72, 1}, {13, 71, 1.5},
                 {14.5, 68, 1.5}},
             beat, 0.3, Voice::Pluck);
  // A short 55 Hz sine every second beat gives a pulse under the organ chords.
  for (int b = 0; b < 16; b += 2) add_note(s, b * beat, 0.2, midi_hz(33), 0.25, Voice::Sine);
  fold_loop(s, 16 * beat);
  return ogg(s, 0.6);
}

std::string chase_song() {
  const double beat = 60.0 / 140;
  Samples s;
  for (int e = 0; e < 32; ++e) {
    // The bass alternates between notes 33 and 34 every eight eighth notes, that is every four
    // beats.
    const double note = (e / 8) % 2 ? 34 : 33;
    add_note(s, e * beat / 2, beat / 2 * 0.8, midi_hz(note), 0.45, Voice::Organ);
    // Low-passed noise on each beat acts as a kick drum; the 6000 Hz noise on the off-beats acts
    // as a hi-hat.
    if (e % 4 == 0) add_noise(s, e * beat / 2, 0.12, 0.35, 200, 0, 25);
    if (e % 4 == 2) add_noise(s, e * beat / 2, 0.08, 0.15, 6000, 0, 40);
  }
  add_melody(s, {{0, 81, 0.5}, {0.5, 82, 0.5}, {4, 81, 0.5}, {4.5, 82, 0.5}, {8, 84, 0.5}, {8.5, 85, 0.5},
                 {12, 81, 0.5}, {12.5, 82, 0.5}, {14, 76, 2}},
             beat, 0.28, Voice::Pluck);
  // Thirty-two eighth notes fill exactly the 16-beat loop.
  fold_loop(s, 16 * beat);
  return ogg(s, 0.7);
}

std::string music_box() {  // the hall's positional music
  // Sixteen beats at 0.5 s give an 8-second loop.
  const double beat = 0.5;
  Samples s;
  add_melody(s, {{0, 84, 1}, {1, 88, 1}, {2, 91, 1}, {3, 88, 1}, {4, 89, 1}, {5, 86, 1}, {6, 83, 2},
                 {8, 84, 1}, {9, 88, 1}, {10, 91, 1}, {11, 93, 1}, {12, 91, 2}, {14, 86, 2}},
             beat, 0.4, Voice::Bell);
  fold_loop(s, 16 * beat);
  return ogg(s, 0.6);
}

std::string ending_song() {
  const double beat = 60.0 / 66;
  Samples s;
  add_chords(s, {{0, 4, 48, 55, 64}, {4, 4, 45, 52, 60}, {8, 4, 41, 53, 57}, {12, 4, 43, 55, 62}}, beat, 0.22,
             Voice::Pad);
  add_melody(s, {{0, 72, 1}, {1, 76, 1}, {2, 79, 2}, {4, 76, 1}, {5, 72, 1}, {6, 69, 2}, {8, 65, 1},
                 {9, 69, 1}, {10, 72, 2}, {12, 74, 1.5}, {13.5, 72, 0.5}, {14, 71, 2}},
             beat, 0.32, Voice::Bell);
  fold_loop(s, 16 * beat);
  return ogg(s, 0.6);
}

std::string item_jingle() {
  Samples s;
  // A rising arpeggio at 0.16 s per beat, its last note held for three beats over a pad chord.
  add_melody(s, {{0, 69, 1}, {1, 72, 1}, {2, 76, 1}, {3, 81, 3}}, 0.16, 0.5, Voice::Bell);
  add_chords(s, {{3, 6, 57, 64, 69}}, 0.16, 0.2, Voice::Pad);
  fade_tail(s, 0.4);
  return ogg(s, 0.7);
}

std::string game_over_song() {
  Samples s;
  // Three falling chords 0.7 s per beat, with a bell every 2.1 s stepping down by a whole tone.
  add_chords(s, {{0, 3, 45, 48, 52}, {3, 3, 44, 47, 50}, {6, 4, 43, 46, 50}}, 0.7, 0.3, Voice::Pad);
  for (int k = 0; k < 3; ++k) add_note(s, 2.1 * k, 1.0, midi_hz(57 - 2 * k), 0.4, Voice::Bell);
  fade_tail(s, 1.5);
  return ogg(s, 0.7);
}

// ---- sound effects

std::string blip(double hz0, double hz1, double length, double amp) {
  Samples s;
  // No vibrato; the sweep has its own 20 ms attack and 80 ms release.
  add_sweep(s, 0, length, hz0, hz1, amp, 0);
  return ogg(s, 0.5, 0.3f);
}

std::string chime(const std::vector<double>& notes, double step, double amp) {
  Samples s;
  for (std::size_t k = 0; k < notes.size(); ++k) add_note(s, k * step, 0.1, midi_hz(notes[k]), amp, Voice::Bell);
  // Cuts off the Bell releases: {76, 83} with step 0.06 keeps 0.62 s, then fades the last 0.15 s.
  s.resize(std::min(s.size(), frames(0.5 + notes.size() * step)));
  fade_tail(s, 0.15);
  return ogg(s, 0.5, 0.3f);
}

std::string thunder(double length, std::uint32_t seed) {
  // Reseeding makes each thunder depend only on its seed, so the three thunders differ but are
  // reproducible.
  g_noise = seed;
  Samples s;
  add_noise(s, 0, 0.35, 0.8, 5000, 0, 9);
  // A sharp high crack, then a low rumble with a slow attack, then a deeper rumble from 0.6 s.
  add_noise(s, 0.05, length, 1.0, 180, 0.15, 1.6);
  add_noise(s, 0.6, length - 0.6, 0.6, 90, 0.3, 1.2);
  return ogg(s, 0.85, 0.1f);
}

std::string typing() {
  Samples s;
  add_noise(s, 0, 0.02, 0.5, 8000, 0, 120);
  add_note(s, 0, 0.01, 1900, 0.2, Voice::Sine);
  // Only 30 ms are kept; without the cut the Sine note's 0.25 s release would remain.
  s.resize(frames(0.03));
  fade_tail(s, 0.01);
  return ogg(s, 0.35, 0.3f);
}

// A root with a fifth above (hz * 1.5) and low noise; a loop folds its release onto the start, a
// one-shot fades out instead.
std::string drone(double length, double hz, bool loop) {
  Samples s;
  add_note(s, 0, length, hz, 0.5, Voice::Pad);
  add_note(s, 0, length, hz * 1.5, 0.2, Voice::Pad);
  add_noise(s, 0, length, 0.15, 300, 0.5, 0);
  if (loop) fold_loop(s, length);
  else fade_tail(s, 0.6);
  return ogg(s, 0.6);
}

std::string door_creak() {
  Samples s;
  add_sweep(s, 0, 0.7, 320, 170, 0.5, 0.04);
  add_noise(s, 0.0, 0.7, 0.2, 1200, 0.1, 2);
  add_noise(s, 0.68, 0.3, 0.8, 160, 0, 14);
  return ogg(s, 0.7, 0.2f);
}

std::string lever_clank() {
  Samples s;
  add_noise(s, 0, 0.1, 0.8, 7000, 0, 40);
  add_note(s, 0, 0.05, 910, 0.5, Voice::Bell);
  add_note(s, 0.18, 0.05, 640, 0.4, Voice::Bell);
  add_noise(s, 0.18, 0.1, 0.5, 3000, 0, 40);
  // The second Bell note would ring until about 1.43 s, so the sound is cut at 1 s and faded.
  s.resize(frames(1.0));
  fade_tail(s, 0.2);
  return ogg(s, 0.7, 0.2f);
}

std::string scream() {
  Samples s;
  // Two falling sweeps a fifth apart (a 3:2 ratio) with vibrato, plus breathy noise.
  add_sweep(s, 0, 1.3, 880, 420, 0.5, 0.05);
  add_sweep(s, 0, 1.3, 1320, 630, 0.2, 0.05);
  add_noise(s, 0, 1.3, 0.3, 2500, 0.05, 1.5);
  return ogg(s, 0.75, 0.2f);
}

std::string ambient(double length, double cutoff, double wobble) {
  Samples s;
  // One extra second of noise is made so that fold_loop has a tail to overlap with the start.
  add_noise(s, 0, length + 1, 0.8, cutoff, 0, 0);
  // The level wobble completes exactly two cycles per loop, so it joins at the seam.
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] *= float(0.7 + wobble * std::sin(kTau * double(i) / kRate / length * 2));
  fold_loop(s, length);
  return ogg(s, 0.45, 0.1f);
}

// A few syllables of a voice: a buzz at pitch hz through two vowel formants.
std::string voice(double hz, int syllables, std::uint32_t seed) {
  // Each row is one vowel's pair of formant frequencies in Hz; a hash picks one per syllable.
  const double formants[5][2] = {{730, 1090}, {270, 2290}, {300, 870}, {530, 1840}, {570, 840}};
  Samples s;
  double t0 = 0;
  for (int k = 0; k < syllables; ++k) {
    // Syllables last 0.16 to 0.259 s; their notes also carry a 0.25 s release, so each overlaps
    // the next.
    const double len = 0.16 + (hash32(k, seed) % 100) / 1000.0;
    const auto& f = formants[hash32(k, seed, 1) % 5];
    Samples syl;
    add_note(syl, 0, len, hz * (1 + 0.06 * std::sin(k * 1.7)), 0.6, Voice::Buzz);
    // Two resonators (band-passes) pick out the vowel.
    Samples shaped(syl.size(), 0.0f);
    for (int r = 0; r < 2; ++r) {
      // Band-pass resonator with a Q of 6 centred on the formant; normalising by a0 keeps the peak
      // gain near one.
      const double w = kTau * f[r] / kRate, q = 6.0, alpha = std::sin(w) / (2 * q);
      const double b0 = alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
      double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
      for (std::size_t i = 0; i < syl.size(); ++i) {
        const double x = syl[i];
        const double y = (b0 * x - b0 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        shaped[i] += float(y * (r ? 0.6 : 1.0));
      }
    }
    ensure(s, frames(t0) + shaped.size());
    for (std::size_t i = 0; i < shaped.size(); ++i) s[frames(t0) + i] += shaped[i];
    // Every third syllable is followed by a longer 0.12 s pause, like a break between words.
    t0 += len + (k % 3 == 2 ? 0.12 : 0.03);
  }
  fade_tail(s, 0.05);
  return ogg(s, 0.7, 0.2f);
}

}  // namespace

// The keys are folder paths in DataFiles; the order of the calls matters because the shared noise
// state carries over between sounds.
void add_sounds(DataFiles& files) {
  // System sounds: slots 1-12 ("SE008" is not used by the game).
  files["SYSSE/MTH-SYS-SE001.ogg"] = blip(1400, 1200, 0.05, 0.5);   // cursor
  files["SYSSE/MTH-SYS-SE002.ogg"] = chime({76, 83}, 0.06, 0.5);     // accept (title)
  files["SYSSE/MTH-SYS-SE003.ogg"] = chime({81, 88}, 0.05, 0.4);     // window opens
  files["SYSSE/MTH-SYS-SE004.ogg"] = blip(700, 380, 0.12, 0.5);     // cancel, close
  files["SYSSE/MTH-SYS-SE005.ogg"] = typing();                       // letters appear
  files["SYSSE/MTH-SYS-SE006.ogg"] = chime({69, 76, 81}, 0.07, 0.4); // choice, save screen
  files["SYSSE/MTH-SYS-SE007.ogg"] = chime({72, 79, 84, 91}, 0.05, 0.4);  // confirmed
  // The thunder sounds use SYSSE names outside the numbered SE series.
  files["SYSSE/MTH-SE_thunder01.ogg"] = thunder(2.0, 101);
  files["SYSSE/MTH-SE_thunder02.ogg"] = thunder(2.6, 202);
  files["SYSSE/MTH-SE_thunder03.ogg"] = thunder(3.0, 303);
  files["SYSSE/MTH-SYS-SE009.ogg"] = drone(2.5, 55, false);         // game over
  // The victims screen drone is looped, so its release is folded rather than faded.
  files["SYSSE/MTH-SYS-SE010.ogg"] = drone(4.0, 73.4, true);        // victims screen, looped

  files["BGM/MOTH-PC-OP01.ogg"] = title_song();
  files["BGM/MOTH-PC-OP06.ogg"] = title_loop();
  files["BGM/MOTH-PC-005.ogg"] = item_jingle();
  files["BGM/MOTH-PC-GAMEOVER.ogg"] = game_over_song();
  files["BGM/MOTH-PC-HALL.ogg"] = hall_song();
  files["BGM/MOTH-PC-CHASE.ogg"] = chase_song();
  files["BGM/MOTH-PC-MUSICBOX.ogg"] = music_box();
  files["BGM/MOTH-PC-ENDING.ogg"] = ending_song();

  files["chap1/SE/door.ogg"] = door_creak();
  files["chap1/SE/lever.ogg"] = lever_clank();
  files["chap1/SE/scream.ogg"] = scream();
  // Wide-band noise for rain, narrow low noise with a stronger wobble for wind.
  files["chap1/SE/rain.ogg"] = ambient(4.0, 5000, 0.1);
  files["chap1/SE/wind.ogg"] = ambient(6.0, 400, 0.3);

  // Pitch in Hz, number of syllables, and a seed that fixes the syllable lengths and vowels.
  files["VOICE/keeper01.ogg"] = voice(110, 7, 11);
  files["VOICE/mina01.ogg"] = voice(240, 6, 22);
  files["VOICE/mina02.ogg"] = voice(250, 8, 33);
}

}  // namespace sample
