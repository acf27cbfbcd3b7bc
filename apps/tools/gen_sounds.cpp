// Writes the game's sounds as 16-bit mono WAVE files at 22050 Hz, drawn from simple tones and
// noise: the twenty event effects and the four menu effects into RESOURCES_DIR/MusicFile/, and
// the two music tracks into MUSIC_DIR, from which they are encoded to Ogg Vorbis into
// RESOURCES_DIR/MusicFile/Bgm/ with the oggenc commands it prints. The music masters stay out of
// the content folder, so that no WAV copy ships next to the Ogg file that would be played.
// The output is the same on every run, so the committed files can be checked against it.
//
//   gen_sounds RESOURCES_DIR MUSIC_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

Samples silence(double seconds) {
  return Samples(static_cast<size_t>(seconds * kRate + 0.5), 0.0);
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

// The event effects, by number from 1.
constexpr Effect kEventEffects[] = {
    {Shape::Chime, 880.0, 0.40},     {Shape::Blip, 660.0, 0.12},
    {Shape::Thud, 140.0, 0.30},      {Shape::Noise, 3000.0, 0.25},
    {Shape::SweepUp, 400.0, 0.30},   {Shape::SweepDown, 500.0, 0.30},
    {Shape::Noise, 8000.0, 0.10},    {Shape::Thud, 90.0, 0.40},
    {Shape::Chime, 1320.0, 0.35},    {Shape::Blip, 990.0, 0.08},
    {Shape::SweepUp, 700.0, 0.20},   {Shape::Noise, 1200.0, 0.45},
    {Shape::SweepDown, 300.0, 0.40}, {Shape::Chime, 587.0, 0.45},
    {Shape::Thud, 220.0, 0.15},      {Shape::Noise, 5000.0, 0.35},
    {Shape::Blip, 440.0, 0.20},      {Shape::SweepUp, 250.0, 0.45},
    {Shape::Chime, 1760.0, 0.25},    {Shape::SweepDown, 900.0, 0.15},
};

// The menu effects: start, navigation, item picked up, item equipped.
constexpr Effect kMenuEffects[] = {
    {Shape::Chime, 784.0, 0.40},
    {Shape::Blip, 1046.0, 0.07},
    {Shape::SweepUp, 880.0, 0.25},
    {Shape::Blip, 523.0, 0.12},
};

/// The in-game theme: four seconds of an eighth-note arpeggio over a bass note, made to loop.
Samples themeLoop() {
  Samples out = silence(4.0);
  // A minor, F major, C major, G major; each chord one second.
  const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};
  for (int bar = 0; bar < 4; ++bar) {
    pluck(out, bar, noteHz(chords[bar][0] - 24), 1.0, 0.35, 3.0);
    for (int step = 0; step < 4; ++step) {
      const int note = chords[bar][step % 3] + (step == 3 ? 12 : 0);
      pluck(out, bar + step * 0.25, noteHz(note), 0.25, 0.25, 9.0);
    }
  }
  return out;
}

/// The ending music: six seconds of slow swelling chords, C, F, G and C, fading at the end.
Samples endingTune() {
  Samples out = silence(6.0);
  const int chords[4][3] = {{3, 7, 10}, {-4, 0, 5}, {-2, 2, 5}, {3, 7, 15}};
  for (int bar = 0; bar < 4; ++bar) {
    for (int note : chords[bar]) {
      pad(out, bar * 1.4, noteHz(note - 12), 2.0, 0.3);
    }
    pluck(out, bar * 1.4, noteHz(chords[bar][2]), 1.2, 0.2, 2.5);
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
      gain *= static_cast<double>(i) / ramp;
    }
    if (in.size() - i <= ramp) {
      gain *= static_cast<double>(in.size() - i - 1) / ramp;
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
  int no = 1;
  for (const Effect& e : kEventEffects) {
    const std::string name = "MusicFile/EventSe/e_se" + std::to_string(no++) + ".wav";
    ok = writeWav(root / name, finish(effect(e, noise), true)) && ok;
  }
  no = 1;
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
