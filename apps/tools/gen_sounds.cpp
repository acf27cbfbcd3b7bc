// Writes the game's sounds as 16-bit mono WAVE files at 22050 Hz, drawn from tones, bells and
// noise: the twenty-two event effects (pick-up, use, door, success, failure, drawer, switch,
// the music box's low tine, four chime bars, bell, water, winding, the wireless, the cat's bell,
// the refusal rattle, a step, the lullaby and the music box's middle and high tines) and the four
// menu effects into RESOURCES_DIR/MusicFile/, and the two music tracks into MUSIC_DIR, from which
// they are encoded to Ogg Vorbis into RESOURCES_DIR/MusicFile/Bgm/ with the oggenc commands it
// prints. The music masters stay out of the content folder, so that no WAV copy ships next to the
// Ogg file that would be played. The output is the same on every run, so the committed files can
// be checked against it.
//
//   gen_sounds RESOURCES_DIR MUSIC_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

Samples silence(double seconds) {
  return Samples(static_cast<size_t>(std::floor(seconds * kRate + 0.5)), 0.0);
}

double noteHz(int semitonesFromA4) {
  return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

/// Adds a plucked note (a sine with two soft overtones and an exponential decay) at `at`
/// seconds into `out`.
void pluck(Samples& out, double at, double hz, double seconds, double gain, double decay) {
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t count = static_cast<size_t>(seconds * kRate);
  for (size_t i = 0; i < count && start + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.005);
    const double env = attack * std::exp(-t * decay);
    const double v = std::sin(kTau * hz * t) + 0.3 * std::sin(kTau * 2 * hz * t) +
                     0.1 * std::sin(kTau * 3 * hz * t);
    out[start + i] += gain * env * v;
  }
}

/// Adds a slowly swelling pad note (sine pair, slightly detuned) from `at` for `seconds`.
void pad(Samples& out, double at, double hz, double seconds, double gain) {
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t count = static_cast<size_t>(seconds * kRate);
  for (size_t i = 0; i < count && start + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = std::sin(std::numbers::pi * t / seconds);
    const double v = std::sin(kTau * hz * t) + std::sin(kTau * hz * 1.003 * t);
    out[start + i] += gain * env * env * v * 0.5;
  }
}

/// A deterministic noise source (xorshift), so that every run writes the same bytes.
class Noise {
 public:
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_ = 0x2545F491u;
};

/// The shape of one effect.
enum class Shape { Blip, SweepUp, SweepDown, Noise, Chime, Thud };

struct Effect {
  Shape shape;
  double hz;
  double seconds;
};

Samples effect(const Effect& e, Noise& noise) {
  Samples out = silence(e.seconds);
  double phase = 0.0;
  double lowPass = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double u = t / e.seconds;
    double hz = e.hz;
    double v = 0.0;
    switch (e.shape) {
      case Shape::Blip:
        v = std::sin(phase) * (1.0 - u);
        break;
      case Shape::SweepUp:
        hz = e.hz * (1.0 + 2.0 * u);
        v = std::sin(phase) * (1.0 - u);
        break;
      case Shape::SweepDown:
        hz = e.hz * (2.0 - 1.5 * u);
        v = (std::sin(phase) > 0 ? 0.6 : -0.6) * (1.0 - u);
        break;
      case Shape::Noise:
        lowPass += (noise.next() - lowPass) * (e.hz / kRate);
        v = 3.0 * lowPass * std::exp(-u * 5.0);
        break;
      case Shape::Chime:
        v = (std::sin(phase) + 0.5 * std::sin(phase * 2.76)) * std::exp(-u * 4.0) * 0.7;
        break;
      case Shape::Thud:
        hz = e.hz * (1.0 - 0.5 * u);
        v = std::sin(phase) * std::exp(-u * 6.0) + 0.2 * noise.next() * std::exp(-u * 20.0);
        break;
    }
    phase += kTau * hz / kRate;
    out[i] = v;
  }
  return out;
}

/// Adds a bell: inharmonic partials (as a struck bell or a metal bar rings) decaying at
/// `decay` per second, the upper partials faster.
void bell(Samples& out, double at, double hz, double seconds, double gain, double decay) {
  constexpr double kPartials[][2] = {{1.0, 1.0}, {2.0, 0.5}, {2.76, 0.35}, {5.4, 0.2}, {8.9, 0.1}};
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t count = static_cast<size_t>(seconds * kRate);
  for (size_t i = 0; i < count && start + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.002);
    double v = 0.0;
    for (const auto& [ratio, level] : kPartials) {
      v += level * std::sin(kTau * hz * ratio * t) * std::exp(-t * decay * (0.6 + 0.4 * ratio));
    }
    out[start + i] += gain * attack * v;
  }
}

/// Adds a burst of low-passed noise (`brightness` in Hz) that dies away over `seconds`.
void burst(Samples& out, Noise& noise, double at, double seconds, double gain, double brightness) {
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t count = static_cast<size_t>(seconds * kRate);
  double lowPass = 0.0;
  const double k = std::min(1.0, kTau * brightness / kRate);
  for (size_t i = 0; i < count && start + i < out.size(); ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(count);
    lowPass += (noise.next() - lowPass) * k;
    out[start + i] += gain * lowPass * (1.0 - u) * (1.0 - u);
  }
}

/// Adds a sine gliding from `fromHz` to `toHz` with a fall-off envelope.
void glide(Samples& out, double at, double fromHz, double toHz, double seconds, double gain) {
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t count = static_cast<size_t>(seconds * kRate);
  double phase = 0.0;
  for (size_t i = 0; i < count && start + i < out.size(); ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(count);
    phase += kTau * (fromHz + (toHz - fromHz) * u) / kRate;
    out[start + i] += gain * std::sin(phase) * std::min(1.0, u * 40.0) * (1.0 - u);
  }
}

// Pitches by semitones from A4.
constexpr int kC5 = 3;
constexpr int kE5 = 7;
constexpr int kG5 = 10;
constexpr int kC6 = 15;

/// One note of a tune: when (in beats), its pitch (semitones from A4) and how long it rings.
struct Note {
  double beat;
  int pitch;
  double beats;
};

/// The lullaby the story is about, as a music box plays it: eight bars of 3/4 whose first two
/// are do-mi-sol-sol-mi-do, the tines an octave above the theme's melody, a low tine on each bar.
Samples lullaby() {
  constexpr double kBeat = 0.42;
  constexpr Note kTune[] = {
      {0, 3, 1},   {1, 7, 1},  {2, 10, 1}, {3, 10, 1}, {4, 7, 1},   {5, 3, 1},   {6, 12, 2},
      {8, 10, 1},  {9, 8, 1},  {10, 7, 1}, {11, 5, 1}, {12, 3, 1},  {13, 7, 1},  {14, 10, 1},
      {15, 10, 1}, {16, 7, 1}, {17, 3, 1}, {18, 5, 2}, {20, 14, 1}, {21, 15, 3},
  };
  // C, C, F, G, C, C, G, C: the bar's low tine.
  constexpr int kBass[] = {-9, -9, -16, -14, -9, -9, -14, -9};
  Samples out = silence(24 * kBeat + 1.6);
  for (const Note& n : kTune) {
    bell(out, n.beat * kBeat, noteHz(n.pitch + 12), n.beats * kBeat + 1.2, 0.3, 3.0);
  }
  for (int bar = 0; bar < 8; ++bar) {
    bell(out, bar * 3 * kBeat, noteHz(kBass[bar]), 1.6, 0.18, 2.5);
  }
  return out;
}

// The event effects of the game, by number from 1. The chime bars (9 to 12) and the bells of
// the tower are the same four notes: the biggest bell, 2, sounds lowest, then 4, 1 and 3.
Samples eventEffect(int no, Noise& noise) {
  Samples out;
  switch (no) {
    case 1:  // pick-up: two bright rising notes
      out = silence(0.6);
      bell(out, 0.0, noteHz(kC6), 0.5, 0.5, 7.0);
      bell(out, 0.09, noteHz(kG5 + 12), 0.5, 0.5, 6.0);
      break;
    case 2:  // use: a key turning in a lock, a click and a clunk
      out = silence(0.35);
      burst(out, noise, 0.0, 0.03, 0.8, 6000.0);
      pluck(out, 0.06, 180.0, 0.25, 0.7, 18.0);
      burst(out, noise, 0.06, 0.06, 0.4, 1500.0);
      break;
    case 3:  // door and walk: a soft wooden creak, then the door settles
      out = silence(0.9);
      glide(out, 0.0, 310.0, 240.0, 0.45, 0.25);
      glide(out, 0.0, 620.0, 480.0, 0.45, 0.1);
      pluck(out, 0.45, 95.0, 0.4, 0.8, 10.0);
      burst(out, noise, 0.45, 0.15, 0.4, 800.0);
      break;
    case 4:  // success: an arpeggio up to the octave
      out = silence(1.2);
      for (int k = 0; k < 4; ++k) {
        const int notes[] = {kC5, kE5, kG5, kC6};
        pluck(out, k * 0.11, noteHz(notes[k]), 0.9, 0.35, 4.0);
      }
      break;
    case 5:  // failure: two low notes falling
      out = silence(0.6);
      pluck(out, 0.0, noteHz(-14), 0.3, 0.5, 6.0);
      pluck(out, 0.18, noteHz(-16), 0.4, 0.5, 6.0);
      break;
    case 6:  // drawer: a wooden slide, then the stop
      out = silence(0.6);
      burst(out, noise, 0.0, 0.4, 0.5, 900.0);
      pluck(out, 0.38, 130.0, 0.2, 0.6, 20.0);
      break;
    case 7:  // switch: a sharp click and a small tick
      out = silence(0.18);
      burst(out, noise, 0.0, 0.02, 1.0, 9000.0);
      pluck(out, 0.0, 1800.0, 0.08, 0.3, 60.0);
      break;
    case 8:  // music-box key, the low one: do
    case 21:  // the middle one: mi
    case 22:  // the high one: sol
      out = silence(0.8);
      bell(out, 0.0, noteHz((no == 8 ? kC5 : no == 21 ? kE5 : kG5) + 12), 0.8, 0.5, 5.0);
      break;
    case 9:  // chime bar 1 (the third biggest bell)
    case 10:  // chime bar 2 (the biggest)
    case 11:  // chime bar 3 (the smallest)
    case 12: {  // chime bar 4 (the second biggest)
      const int notes[] = {kG5, kC5, kC6, kE5};
      out = silence(1.5);
      bell(out, 0.0, noteHz(notes[no - 9]), 1.5, 0.5, 2.5);
      break;
    }
    case 13:  // the tower bell: low and long
      out = silence(3.0);
      bell(out, 0.0, noteHz(-21), 3.0, 0.6, 1.0);
      break;
    case 14:  // water: a trickle of small bubbles
      out = silence(1.4);
      burst(out, noise, 0.0, 1.4, 0.25, 1200.0);
      for (int k = 0; k < 12; ++k) {
        const double at = 0.05 + 0.1 * k + 0.03 * noise.next();
        glide(out, at, 500.0 + 200.0 * noise.next(), 900.0, 0.06, 0.3);
      }
      break;
    case 15:  // winding up: a ratchet's clicks
      out = silence(1.1);
      for (int k = 0; k < 10; ++k) {
        burst(out, noise, k * 0.1, 0.025, 0.9, 7000.0);
        pluck(out, k * 0.1, 1200.0 + 30.0 * k, 0.05, 0.2, 70.0);
      }
      break;
    case 16: {  // the wireless: static with a voice-like warble, as if a recording played
      out = silence(6.0);
      burst(out, noise, 0.0, 6.0, 0.12, 4000.0);
      for (int k = 0; k < 14; ++k) {
        const double at = 0.3 + k * 0.4;
        glide(out, at, 220.0 + 40.0 * (k % 3), 180.0 + 30.0 * (k % 4), 0.32, 0.35);
        glide(out, at, 660.0 + 80.0 * (k % 3), 540.0, 0.32, 0.1);
      }
      break;
    }
    case 17:  // the cat's bell: a small jingle, shaken
      out = silence(0.9);
      for (int k = 0; k < 4; ++k) {
        bell(out, k * 0.12, 2600.0 + 150.0 * (k % 2), 0.5, 0.25, 10.0);
      }
      break;
    case 18:  // refusal: a locked handle rattled, four dull knocks that do not give
      out = silence(0.5);
      for (int k = 0; k < 4; ++k) {
        const double at = k * 0.075 + (k % 2) * 0.012;
        burst(out, noise, at, 0.035, 0.7, 2200.0);
        pluck(out, at, 150.0 - 12.0 * (k % 2), 0.09, 0.45, 40.0);
      }
      break;
    case 19:  // a step, then the other foot, on a stair, a rung or a stone
      out = silence(0.75);
      for (int k = 0; k < 2; ++k) {
        const double at = k * 0.36;
        pluck(out, at, 85.0 + 10.0 * k, 0.22, 0.8, 22.0);
        burst(out, noise, at, 0.12, 0.5, 700.0 + 200.0 * k);
      }
      break;
    case 20:  // the lullaby on the music box
      out = lullaby();
      break;
    default:
      break;
  }
  return out;
}

constexpr int kEventEffects = 22;

// The menu effects: start, navigation, item picked up, item equipped.
constexpr Effect kMenuEffects[] = {
    {Shape::Chime, 784.0, 0.40},
    {Shape::Blip, 1046.0, 0.07},
    {Shape::SweepUp, 880.0, 0.25},
    {Shape::Blip, 523.0, 0.12},
};

/// The scale tone strictly between two melody notes a third apart (C major, semitones from A4),
/// or `from` itself when there is none.
int passingTone(int from, int to) {
  constexpr int kScale[] = {0, 2, 3, 5, 7, 8, 10, 12, 14, 15, 17, 19, 20, 22};
  const int low = std::min(from, to);
  const int high = std::max(from, to);
  if (high - low < 3 || high - low > 4) {
    return from;
  }
  for (int tone : kScale) {
    if (tone > low && tone < high) {
      return tone;
    }
  }
  return from;
}

/// The house's theme, a slow music-box waltz at 90 beats a minute made to loop: sixty-four bars
/// of 3/4 (128 s) in four parts of sixteen. A is the tune whose first two bars are the lullaby
/// of the game's music box, do-mi-sol-sol-mi-do, over a plucked bass and after-beats; B is the
/// same tune with passing notes filling its thirds over a broken-chord harp; C turns to the
/// minor, a tune of its own, lower and plucked; A' brings the tune back with a second voice
/// under it and a high tine on every bar's first beat. What rings past the end is laid over the
/// beginning, so the loop has no seam.
Samples themeLoop() {
  constexpr double kBeat = 60.0 / 90.0;
  constexpr int kPart = 16;
  constexpr int kBars = 4 * kPart;
  const size_t length = static_cast<size_t>(kBars * 3 * kBeat * kRate);
  Samples out = silence(kBars * 3 * kBeat + 4.0);
  // Root and the two upper chord tones of each bar. A and its variations: C, Am, F, G, C, Am,
  // Dm, G, F, G, Em, Am, F, G, C, C. C: Am, Em, F, C, Dm, Am, E, E, Am, Em, F, C, Dm, G, C, G.
  const int tuneChords[kPart][3] = {{-9, 7, 10}, {-12, 3, 7}, {-16, 3, 8}, {-14, 2, 5},
                                    {-9, 7, 10}, {-12, 3, 7}, {-19, 5, 8}, {-14, 2, 5},
                                    {-16, 3, 8}, {-14, 2, 5}, {-17, 2, 7}, {-12, 3, 7},
                                    {-16, 3, 8}, {-14, 2, 5}, {-9, 7, 10}, {-9, 3, 7}};
  const int minorChords[kPart][3] = {{-12, 3, 7}, {-17, 2, 7}, {-16, 3, 8},  {-9, 7, 10},
                                     {-19, 5, 8}, {-12, 3, 7}, {-17, 2, 11}, {-17, 2, 11},
                                     {-12, 3, 7}, {-17, 2, 7}, {-16, 3, 8},  {-9, 7, 10},
                                     {-19, 5, 8}, {-14, 2, 5}, {-9, 7, 10},  {-14, 2, 5}};
  constexpr Note kTune[] = {
      {0, 3, 1},   {1, 7, 1},   {2, 10, 1},  // C E G
      {3, 10, 1},  {4, 7, 1},   {5, 3, 1},  // G E C
      {6, 12, 2},  {8, 10, 1},  // A  G
      {9, 8, 1},   {10, 7, 1},  {11, 5, 1},  // F E D
      {12, 3, 1},  {13, 7, 1},  {14, 10, 1},  // C E G
      {15, 10, 1}, {16, 7, 1},  {17, 3, 1},  // G E C
      {18, 5, 1},  {19, 8, 1},  {20, 12, 1},  // D F A
      {21, 10, 3},  // G
      {24, 12, 1}, {25, 15, 1}, {26, 12, 1},  // A C A
      {27, 10, 2}, {29, 5, 1},  // G  D
      {30, 7, 1},  {31, 10, 1}, {32, 14, 1},  // E G B
      {33, 12, 3},  // A
      {36, 8, 1},  {37, 12, 1}, {38, 15, 1},  // F A C
      {39, 14, 1}, {40, 12, 1}, {41, 10, 1},  // B A G
      {42, 7, 1},  {43, 5, 1},  {44, 3, 1},  // E D C
      {45, 3, 3},  // C
  };
  constexpr Note kMinorTune[] = {
      {0, 7, 2},   {2, 3, 1},  // E  C
      {3, 2, 3},  // B
      {6, 0, 1},   {7, 3, 1},   {8, 8, 1},  // A C F
      {9, 7, 2},   {11, 3, 1},  // E  C
      {12, 5, 1},  {13, 8, 1},  {14, 12, 1},  // D F A
      {15, 12, 2}, {17, 7, 1},  // A  E
      {18, 11, 2}, {20, 14, 1},  // G#  B
      {21, 11, 3},  // G#
      {24, 12, 1}, {25, 15, 1}, {26, 14, 1},  // A C B
      {27, 10, 2}, {29, 7, 1},  // G  E
      {30, 8, 1},  {31, 12, 1}, {32, 15, 1},  // F A C
      {33, 15, 2}, {35, 10, 1},  // C  G
      {36, 8, 1},  {37, 7, 1},  {38, 5, 1},  // F E D
      {39, 5, 2},  {41, 2, 1},  // D  B
      {42, 3, 3},  // C
      {45, 2, 1},  {46, 5, 1},  {47, 10, 1},  // B D G
  };

  for (int part = 0; part < 4; ++part) {
    const double start = part * kPart * 3 * kBeat;
    const auto& chords = part == 2 ? minorChords : tuneChords;
    for (int bar = 0; bar < kPart; ++bar) {
      const double at = start + bar * 3 * kBeat;
      pluck(out, at, noteHz(chords[bar][0] - 12), 2.0, 0.3, 2.5);
      if (part == 1) {
        // A harp's broken chord in quavers: root, the upper tones, up and back.
        const int broken[5] = {chords[bar][1], chords[bar][2], chords[bar][1] + 12, chords[bar][2],
                               chords[bar][1]};
        for (int k = 0; k < 5; ++k) {
          pluck(out, at + (k + 1) * kBeat * 0.5, noteHz(broken[k] - 12), 0.8, 0.07, 5.0);
        }
      } else {
        for (int beat = 1; beat < 3; ++beat) {
          const double gain = part == 2 ? 0.06 : 0.08;
          pluck(out, at + beat * kBeat, noteHz(chords[bar][1] - 12), 0.6, gain, 6.0);
          pluck(out, at + beat * kBeat, noteHz(chords[bar][2] - 12), 0.6, gain, 6.0);
        }
      }
      if (part == 3) {
        bell(out, at, noteHz(chords[bar][1] + 24), 1.5, 0.05, 3.0);
      }
    }
    if (part == 2) {
      for (const Note& n : kMinorTune) {
        pluck(out, start + n.beat * kBeat, noteHz(n.pitch), n.beats * kBeat + 0.8, 0.2, 2.0);
        bell(out, start + n.beat * kBeat, noteHz(n.pitch + 12), n.beats * kBeat + 0.6, 0.06, 3.0);
      }
      continue;
    }
    const size_t count = std::size(kTune);
    for (size_t i = 0; i < count; ++i) {
      const Note& n = kTune[i];
      const double at = start + n.beat * kBeat;
      const int next = i + 1 < count ? kTune[i + 1].pitch : n.pitch;
      const int passing = passingTone(n.pitch, next);
      if (part == 1 && n.beats == 1 && passing != n.pitch) {
        bell(out, at, noteHz(n.pitch + 12), 0.5 * kBeat + 1.0, 0.22, 2.2);
        bell(out, at + 0.5 * kBeat, noteHz(passing + 12), 0.5 * kBeat + 1.0, 0.16, 2.4);
        continue;
      }
      bell(out, at, noteHz(n.pitch + 12), n.beats * kBeat + 1.0, 0.22, 2.2);
      if (part == 3) {
        // The second voice: the highest tone of the bar's chord below the tune.
        const int* chord = tuneChords[static_cast<int>(n.beat) / 3];
        int below = chord[1] > chord[2] ? chord[1] : chord[2];
        while (below >= n.pitch) {
          below -= 12;
        }
        bell(out, at, noteHz(below + 12), n.beats * kBeat + 0.8, 0.11, 2.6);
      }
    }
  }
  // What rings past the last bar continues from the first.
  for (size_t i = length; i < out.size(); ++i) {
    out[i - length] += out[i];
  }
  out.resize(length);
  return out;
}

/// The ending, at dawn: slow swelling chords under the lullaby sung out an octave lower and
/// broadened, C, G, Am, F, C, F, G, C at 60 beats a minute, four beats each (32 s), fading at
/// the end.
Samples endingTune() {
  constexpr double kBar = 4.0;
  Samples out = silence(8 * kBar + 2.0);
  const int chords[8][3] = {{3, 7, 10}, {2, 5, 10}, {0, 3, 7},  {-4, 0, 3},
                            {3, 7, 10}, {-4, 0, 5}, {-2, 2, 5}, {3, 7, 15}};
  for (int bar = 0; bar < 8; ++bar) {
    for (int note : chords[bar]) {
      pad(out, bar * kBar, noteHz(note - 12), kBar + 1.0, 0.25);
    }
    pluck(out, bar * kBar, noteHz(chords[bar][0] - 24), 3.0, 0.3, 1.5);
  }
  constexpr Note kMelody[] = {
      {0, 3, 2},   {2, 7, 2},   {4, 10, 3},  {7, 10, 1},  {8, 7, 2}, {10, 3, 2},  // the lullaby
      {12, 8, 2},  {14, 12, 2}, {16, 10, 4},  // F A G
      {20, 12, 2}, {22, 15, 2}, {24, 14, 2}, {26, 10, 2},  // A C B G
      {28, 15, 4},  // C
  };
  for (const Note& n : kMelody) {
    pluck(out, n.beat, noteHz(n.pitch), n.beats + 0.5, 0.22, 1.2);
  }
  // The last bar fades out over its four beats.
  const size_t fadeFrom = static_cast<size_t>(7 * kBar * kRate);
  for (size_t i = fadeFrom; i < out.size(); ++i) {
    out[i] *= 1.0 - static_cast<double>(i - fadeFrom) / static_cast<double>(out.size() - fadeFrom);
  }
  return out;
}

/// Scales to 80 % of full range, softens the first and last 5 ms against clicks.
std::vector<std::int16_t> finish(const Samples& in, bool softEnds) {
  double peak = 1e-9;
  for (double v : in) {
    peak = std::max(peak, std::abs(v));
  }
  const size_t ramp = softEnds ? kRate / 200 : 0;
  std::vector<std::int16_t> out(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    double gain = 0.8 / peak;
    if (i < ramp) {
      gain *= static_cast<double>(i) / static_cast<double>(ramp);
    }
    if (in.size() - i <= ramp) {
      gain *= static_cast<double>(in.size() - i - 1) / static_cast<double>(ramp);
    }
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(in[i] * gain, -1.0, 1.0) * 32767.0));
  }
  return out;
}

void put(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

bool writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  put(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, kRate, 4);
  put(out, kRate * 2, 4);
  put(out, 2, 2);
  put(out, 16, 2);
  out.write("data", 4);
  put(out, dataBytes, 4);
  for (std::int16_t s : samples) {
    put(out, static_cast<std::uint16_t>(s), 2);
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: gen_sounds RESOURCES_DIR MUSIC_DIR\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const std::filesystem::path music = argv[2];
  bool ok = writeWav(music / "ha_bgm1.wav", finish(themeLoop(), false));
  ok = writeWav(music / "ha_bgm2.wav", finish(endingTune(), true)) && ok;
  Noise noise;
  for (int no = 1; no <= kEventEffects; ++no) {
    const std::string name = "MusicFile/EventSe/e_se" + std::to_string(no) + ".wav";
    ok = writeWav(root / name, finish(eventEffect(no, noise), true)) && ok;
  }
  int no = 1;
  for (const Effect& e : kMenuEffects) {
    const std::string name = "MusicFile/MenuSe/menu" + std::to_string(no++) + ".wav";
    ok = writeWav(root / name, finish(effect(e, noise), true)) && ok;
  }
  if (!ok) {
    std::cerr << "gen_sounds: could not write every file under " << root << " and " << music
              << "\n";
    return 1;
  }
  // Quality 5 keeps the synthesized tones clean at a tenth of the WAV size; the fixed serial
  // number makes the same master encode to the same bytes.
  std::cout << "Encode the music (oggenc is in the Debian package vorbis-tools):\n";
  for (const char* track : {"ha_bgm1", "ha_bgm2"}) {
    std::cout << "  oggenc -Q -q 5 -s 1 -o " << (root / "MusicFile/Bgm" / track).string() << ".ogg "
              << (music / track).string() << ".wav\n";
  }
  return 0;
}
