// WAV files of the canonical 44-byte-header kind: RIFF, "fmt " (IEEE float, mono), "data".
#include "WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace hx::test {

namespace {

// Writes the value's bytes in memory order, which on a little-endian machine is the order RIFF
// fields use.
void Put32(std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); }

template <class T>
T Get(const std::vector<char>& b, size_t at) {
  T v{};
  // A read past the end yields zero, and memcpy lets the offset have any alignment.
  if (at + sizeof(T) <= b.size()) std::memcpy(&v, b.data() + at, sizeof(T));
  return v;
}

}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(float));
  f.write("RIFF", 4);
  // The RIFF size leaves out its own eight bytes: 44 - 8 = 36, plus the data, so 100 samples give
  // 436.
  Put32(f, 36 + dataBytes);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 3);  // IEEE float
  Put16(f, 1);
  Put32(f, static_cast<uint32_t>(sampleRate));
  Put32(f, static_cast<uint32_t>(sampleRate) * 4);
  Put16(f, 4);
  Put16(f, 32);
  f.write("data", 4);
  Put32(f, dataBytes);
  f.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(dataBytes));
  // Stream errors stick, so this one test covers the writes above.
  return static_cast<bool>(f);
}

WavData ReadWav(const std::string& path) {
  WavData w;
  std::ifstream f(path, std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The size test comes first so that the comparisons stay inside the buffer; an unopened file
  // gives no bytes and ends here.
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVEfmt ", 8) != 0 ||
      std::memcmp(b.data() + 36, "data", 4) != 0)
    return w;
  w.format = Get<uint16_t>(b, 20);
  w.channels = Get<uint16_t>(b, 22);
  w.sampleRate = static_cast<int>(Get<uint32_t>(b, 24));
  w.bitsPerSample = Get<uint16_t>(b, 34);
  const uint32_t bytes = Get<uint32_t>(b, 40);
  // A refusal here returns the header fields already read, with ok false and no samples.
  if (Get<uint32_t>(b, 4) != 36 + bytes || 44 + size_t{bytes} > b.size() || w.format != 3 || w.bitsPerSample != 32)
    return w;
  w.samples.resize(bytes / 4);
  std::memcpy(w.samples.data(), b.data() + 44, w.samples.size() * 4);
  w.ok = true;
  return w;
}

}  // namespace hx::test
