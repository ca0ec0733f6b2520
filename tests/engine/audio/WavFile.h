// A test helper: writes mono float samples as a 32-bit float WAV file and reads one back,
// so each synthesised sound can be listened to or measured with other tools (sox stat).
#pragma once

#include <string>
#include <vector>

namespace hx::test {

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

struct WavData {
  bool ok = false;
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  int format = 0;  // 3: IEEE float
  std::vector<float> samples;
};
WavData ReadWav(const std::string& path);

}  // namespace hx::test
