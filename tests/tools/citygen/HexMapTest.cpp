// The hex-map tool under bad input: every number finite and in range, the map within its
// limits, a clear line for each fault, and a clear line when the template cannot be written.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HexMap.h"

namespace citygen {
namespace {

const std::string kHeader = "size 1.0\ntile G g.json 0.0\n";

TEST(HexMap, AGoodMapGivesFinitePositions) {
  HexMap map;
  std::string error;
  // Size 100 and height -100 sit exactly on their limits and must still pass. The spot 'a' is a
  // tile too, so the rows give 3 + 2 = 5 tiles.
  ASSERT_TRUE(ParseMap("size 100\ntile G g.json -100\nspot a G\nmap\nG a G\n G G\n", "m", map, error)) << error;
  const auto ground = BuildGround(map);
  EXPECT_EQ(ground["tileCount"], 5);
  // The first child of the root is "Tiles"; "Spots" comes second.
  for (const auto& tile : ground["root"]["children"][0]["children"])
    for (const auto& v : tile["position"]) EXPECT_TRUE(v.is_number() && std::isfinite(v.get<double>())) << tile;
}

// Template paths in any UTF-8 the JSON writer takes: each of one to four bytes, up to the
// last character there is.
TEST(HexMap, TemplatePathsInUtf8AreWrittenOut) {
  // These sit on the edges of the accepted ranges: ed 9f bf is U+D7FF, the last character before
  // the surrogates, and f4 8f bf bf is U+10FFFF.
  for (const std::string path :
       {"g\xc3\xa9.json", "\xe2\x82\xac.json", "\xed\x9f\xbf.json", "\xf0\x9f\x98\x80.json", "\xf4\x8f\xbf\xbf.json"}) {
    SCOPED_TRACE(path);
    HexMap map;
    std::string error;
    ASSERT_TRUE(ParseMap("size 1\ntile G " + path + "\nmap\nG\n", "m", map, error)) << error;
    const auto ground = BuildGround(map);
    // The JSON writer leaves characters past ASCII as they are by default, so the path's own bytes
    // can be searched for.
    EXPECT_NE(ground.dump().find(path), std::string::npos);
  }
}

TEST(HexMap, BadMapsAreRefusedWithTheLineAndWhy) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // the start of the error
  };
  std::string tooManyRows = kHeader + "map\n";
  for (size_t i = 0; i <= kMaxRows; ++i) tooManyRows += "G\n";
  std::string tooWide = kHeader + "map\n";
  for (size_t i = 0; i <= kMaxColumns; ++i) tooWide += "G ";
  const std::vector<Case> cases = {
      {"huge size", "size 1e308\nmap\n", "m:1: size needs a number above 0"},
      {"infinite size", "size inf\nmap\n", "m:1: size needs"},
      {"nan size", "size nan\nmap\n", "m:1: size needs"},
      {"negative size", "size -1\nmap\n", "m:1: size needs"},
      {"zero size", "size 0\nmap\n", "m:1: size needs"},
      {"size past the limit", "size 101\nmap\n", "m:1: size needs"},
      {"size with junk", "size 1.0x\nmap\n", "m:1: size needs"},
      {"missing size", "size\nmap\n", "m:1: size needs"},
      {"infinite height", "tile G g.json inf\n", "m:1: a tile's height"},
      {"huge height", "tile G g.json 1e300\n", "m:1: a tile's height"},
      {"height not a number", "tile G g.json high\n", "m:1: a tile's height"},
      {"junk at the end of a line", "size 1 2\n", "m:1: unexpected '2'"},
      {"too many rows", tooManyRows, "m:516: the map has more than"},
      {"a row too wide", tooWide, "m:4: a row has more than"},
      {"too large a file", std::string(kMaxMapBytes + 1, '#'), "m:0: the map is larger"},
      {"no rows", kHeader + "map\n", "m:3: the map has no rows"},
      {"a template path that is not UTF-8", "tile G g\xff.json\n", "m:1: a template path is UTF-8 text"},
      {"a lead byte past U+10FFFF's", "tile G g\xf6\x80\x80\x80.json\n", "m:1: a template path is UTF-8 text"},
      {"a character past U+10FFFF", "tile G g\xf4\x90\x80\x80.json\n", "m:1: a template path is UTF-8 text"},
      {"a two-byte overlong form", "tile G g\xc0\xaf.json\n", "m:1: a template path is UTF-8 text"},
      {"a three-byte overlong form", "tile G g\xe0\x80\xaf.json\n", "m:1: a template path is UTF-8 text"},
      {"a four-byte overlong form", "tile G g\xf0\x80\x80\xaf.json\n", "m:1: a template path is UTF-8 text"},
      {"a surrogate half", "tile G g\xed\xa0\x80.json\n", "m:1: a template path is UTF-8 text"},
      {"a character cut short", "tile G g\xe2\x82\n", "m:1: a template path is UTF-8 text"},
      {"a tile character past ASCII", "tile \xc3 g.json\n", "m:1: tile CHAR TEMPLATE"},
      {"a map cell past ASCII", kHeader + "map\nG \xc3\n", "m:4: a tile is one visible ASCII character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new map, since ParseMap adds to the one it is given and does not clear it
    // first.
    HexMap map;
    std::string error;
    EXPECT_FALSE(ParseMap(c.text, "m", map, error));
    // rfind from position 0 can match only at the start, so the rest of the message may change
    // without breaking the case.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

// The program itself: an output it cannot write is named, with exit status 1.
TEST(HexMap, AnUnwritableOutputIsReported) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("citygen-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string map = (dir / "m.hexmap").string();
  // The unnamed stream closes at the end of this statement, so the map is fully on disk before the
  // program reads it.
  std::ofstream(map) << kHeader << "map\nG G\n";
  struct Run {
    int status;
    std::string err;
  };
  auto run = [&](const std::string& out) {
    const std::string errFile = (dir / "stderr.txt").string();
    const int raw = std::system((std::string(CITYGEN_PROGRAM) + " " + map + " " + out + " 2>" + errFile).c_str());
    std::ifstream in(errFile);
    std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err};
  };
  // The output's parent folder does not exist, so opening it fails. citygen exits with 2 for bad
  // usage or a bad map, so status 1 also shows that the map itself was accepted.
  const Run bad = run((dir / "no-such-folder" / "out.json").string());
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err.rfind("error " + (dir / "no-such-folder" / "out.json").string() + ": cannot write", 0), 0u)
      << bad.err;
  // The same map with a writable path succeeds, which pins the failure above on the output alone.
  const Run good = run((dir / "out.json").string());
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "out.json"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace citygen
