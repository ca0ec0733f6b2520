// How long one committed settings write takes, since the game writes settings from the
// frame loop (a toggle in the options screen, a coin count at the end of a run) and a slow
// write would show as a hitch. Times single SetInt calls in a throwaway data folder and
// prints the median and the 99th percentile; the last line is the machine-readable summary.
#include "engine/storage/Settings.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

double Percentile(const std::vector<double>& sorted, double p) {
  const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

int main() {
  constexpr int kWarmup = 200;
  constexpr int kWrites = 2000;
  // A realistic spread of keys: a few dozen settings rewritten over and over.
  constexpr int kKeys = 50;

  std::string pattern = (std::filesystem::temp_directory_path() / "hx-bench-storage-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path dir = pattern;

  std::vector<std::string> keys;
  for (int k = 0; k < kKeys; ++k) keys.push_back("setting." + std::to_string(k));

  std::vector<double> micros;
  micros.reserve(kWrites);
  bool persistent = false;
  {
    hx::Settings settings(dir.string());
    persistent = settings.IsPersistent();
    for (int i = 0; i < kWarmup; ++i) settings.SetInt(keys[static_cast<std::size_t>(i % kKeys)], i);
    for (int i = 0; i < kWrites; ++i) {
      const std::string& key = keys[static_cast<std::size_t>(i % kKeys)];
      const auto start = std::chrono::steady_clock::now();
      settings.SetInt(key, i);
      const auto end = std::chrono::steady_clock::now();
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (!persistent) {
    std::fprintf(stderr, "settings store was not persistent; figures would be meaningless\n");
    return 1;
  }

  std::sort(micros.begin(), micros.end());
  const double median = Percentile(micros, 0.5);
  const double p99 = Percentile(micros, 0.99);
  std::printf("SetInt x%d (after %d warm-up writes, %d keys)\n", kWrites, kWarmup, kKeys);
  std::printf("  min %.2f us  median %.2f us  p99 %.2f us  max %.2f us\n", micros.front(), median, p99, micros.back());
  std::printf("RESULT write_median_us=%.2f write_p99_us=%.2f\n", median, p99);
  return 0;
}
