// Whole-file reads: every byte comes back, whatever the file holds and however long it is
// (across the read's block size), a file that reports no size (a /proc file) is read to its
// end, and a missing file or a folder is refused with nothing left in the output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/FileBytes.h"

namespace hx {
namespace {

namespace fs = std::filesystem;

TEST(FileBytes, ReadsEveryByteAndRefusesWhatIsNoFile) {
  const fs::path dir = fs::temp_directory_path() / ("hx-filebytes-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string big;
  for (int i = 0; i < 40000; ++i) big += static_cast<char>((i * 7919) % 256);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case files[] = {
      {"empty.bin", ""},
      {"text.json", "{\"a\": 1}\n"},
      {"nuls.bin", std::string("a\0b\0\0c", 6)},
      {"big.bin", big},  // longer than two blocks
  };
  for (const Case& c : files) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
    std::string out = "left over";
    ASSERT_TRUE(ReadFileBytes((dir / c.name).string(), out));
    EXPECT_EQ(out, c.bytes);
  }
  std::string out;
  ASSERT_TRUE(ReadFileBytes("/proc/self/status", out)) << "a file whose size says 0";
  EXPECT_NE(out.find("VmRSS"), std::string::npos);
  for (const fs::path& bad : {dir / "missing.bin", dir}) {
    SCOPED_TRACE(bad.string());
    out = "left over";
    EXPECT_FALSE(ReadFileBytes(bad.string(), out));
    EXPECT_TRUE(out.empty());
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hx
