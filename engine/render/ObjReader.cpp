// The .obj reader: one pass over the lines, numbers read with from_chars (no locale, no
// exceptions, overflow seen), indices checked against what was read so far.
#include "engine/render/ObjReader.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace hx {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// The next whitespace-separated token of `line`, consumed; empty at the end.
std::string_view NextToken(std::string_view& line) {
  std::size_t i = 0;
  while (i < line.size() && IsSpace(line[i])) ++i;
  std::size_t j = i;
  while (j < line.size() && !IsSpace(line[j])) ++j;
  std::string_view token = line.substr(i, j - i);
  line.remove_prefix(j);
  return token;
}

// A whole token as a finite number within the limit.
bool ReadNumber(std::string_view token, float limit, float& out) {
  if (token.empty()) return false;
  if (token.front() == '+') token.remove_prefix(1);
  double d = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), d);
  if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(d) || std::fabs(d) > limit)
    return false;
  out = static_cast<float>(d);
  return true;
}

// A whole token as a 1-based index (negative counts back from the end) into `count` items;
// the 0-based index, or -1.
long ReadIndex(std::string_view token, std::size_t count) {
  long i = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), i);
  if (token.empty() || ec != std::errc() || end != token.data() + token.size() || i == 0) return -1;
  const long n = static_cast<long>(count);
  const long index = i < 0 ? n + i : i - 1;
  return index >= 0 && index < n ? index : -1;
}

struct Reader {
  const ObjLimits& limits;
  ObjMesh out;
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;
  std::vector<bool> goodPosition, goodUv;
  std::vector<MeshVertex> polygon;  // reused between faces

  void Bad(std::size_t lineNumber) {
    if (out.badLines++ == 0) out.firstBadLine = lineNumber;
  }

  // "7", "7/3", "7//2" or "7/3/2".
  bool Corner(std::string_view token, MeshVertex& v) {
    const std::size_t slash = token.find('/');
    const long p = ReadIndex(token.substr(0, slash), positions.size());
    if (p < 0 || !goodPosition[static_cast<std::size_t>(p)]) return false;
    v = MeshVertex{};
    v.position = positions[static_cast<std::size_t>(p)];
    if (slash == std::string_view::npos) return true;
    std::string_view rest = token.substr(slash + 1);
    const std::string_view uvToken = rest.substr(0, rest.find('/'));
    if (uvToken.empty()) return true;
    const long t = ReadIndex(uvToken, uvs.size());
    if (t < 0 || !goodUv[static_cast<std::size_t>(t)]) return false;
    v.uv = uvs[static_cast<std::size_t>(t)];
    return true;
  }

  // Reads one line; false once a limit stops the reading.
  bool Line(std::string_view line, std::size_t lineNumber) {
    const std::string_view kind = NextToken(line);
    if (kind == "v") {
      if (positions.size() >= limits.maxVertices) return false;
      Vec3 p{};
      const bool ok = ReadNumber(NextToken(line), limits.maxCoordinate, p.x) &&
                      ReadNumber(NextToken(line), limits.maxCoordinate, p.y) &&
                      ReadNumber(NextToken(line), limits.maxCoordinate, p.z);
      // Kept in place even when bad, so the indices of the vertices after it stay right.
      p.x = -p.x;  // modelling tools write right-handed files; mirroring keeps the windings
      positions.push_back(ok ? p : Vec3(0));
      goodPosition.push_back(ok);
      if (!ok) Bad(lineNumber);
    } else if (kind == "vt") {
      if (uvs.size() >= limits.maxVertices) return false;
      Vec2 t{};
      const bool ok = ReadNumber(NextToken(line), limits.maxCoordinate, t.x) &&
                      ReadNumber(NextToken(line), limits.maxCoordinate, t.y);
      uvs.push_back(ok ? t : Vec2(0));
      goodUv.push_back(ok);
      if (!ok) Bad(lineNumber);
    } else if (kind == "f") {
      polygon.clear();
      bool ok = true;
      for (std::string_view token = NextToken(line); ok && !token.empty(); token = NextToken(line)) {
        MeshVertex v{};
        ok = Corner(token, v);
        polygon.push_back(v);
      }
      if (!ok || polygon.size() < 3) {
        Bad(lineNumber);
        return true;
      }
      if (out.triangles.size() / 3 + (polygon.size() - 2) > limits.maxTriangles) return false;
      for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        out.triangles.push_back(polygon[0]);
        out.triangles.push_back(polygon[i]);
        out.triangles.push_back(polygon[i + 1]);
      }
    }
    return true;
  }
};

}  // namespace

std::string ObjMesh::Problems(std::string_view name) const {
  std::string text;
  if (badLines > 0) {
    text = std::string(name) + ": " + std::to_string(badLines) + (badLines == 1 ? " line" : " lines") +
           " left out (unreadable numbers, coordinates out of range, or faces using them; first on line " +
           std::to_string(firstBadLine) + ")";
  }
  if (cutOff) text += (text.empty() ? std::string(name) + ":" : ";") + " too large, read only up to the size limits";
  return text;
}

ObjMesh ReadObj(std::string_view text, const ObjLimits& limits) {
  Reader r{limits, {}, {}, {}, {}, {}, {}};
  if (text.size() > limits.maxBytes) {
    r.out.cutOff = true;
    return std::move(r.out);
  }
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!r.Line(line, ++lineNumber)) {
      r.out.cutOff = true;
      break;
    }
  }
  return std::move(r.out);
}

}  // namespace hx
