#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Sound files made in memory for tests and benchmarks.
namespace soundfiles {

/// Appends `value` as `bytes` little-endian bytes.
inline void putLe(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

/// A whole PCM WAVE file of `frames` sample frames of silence (8-bit samples are unsigned,
/// so their silence is 0x80).
inline std::string silentWav(int channels, int rate, int bits, std::size_t frames) {
  const int blockAlign = channels * bits / 8;
  const std::size_t dataBytes = frames * static_cast<std::size_t>(blockAlign);
  std::string out = "RIFF";
  putLe(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  putLe(out, 16, 4);
  putLe(out, 1, 2);
  putLe(out, static_cast<std::uint64_t>(channels), 2);
  putLe(out, static_cast<std::uint64_t>(rate), 4);
  putLe(out, static_cast<std::uint64_t>(rate * blockAlign), 4);
  putLe(out, static_cast<std::uint64_t>(blockAlign), 2);
  putLe(out, static_cast<std::uint64_t>(bits), 2);
  out += "data";
  putLe(out, dataBytes, 4);
  return out + std::string(dataBytes, bits == 8 ? '\x80' : '\0');
}

}  // namespace soundfiles
