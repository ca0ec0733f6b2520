// Reading input scripts: one line, one command; a bad line is named and left out.
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/KeyNames.h"

namespace hx {

namespace {

// Turns script text into a list of timed commands. Parse cuts the text into lines, removes
// comments and splits the words, and a LineReader fills one command from them, or the script's own
// fields for a header line. The reader answers with a reason when a line is bad; Parse logs and
// counts it and goes on with the next line. Length then adds up the frames the commands take.
constexpr int kFingers = 10;

std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    // Blanks at the end of the line leave an empty word here, which is not kept.
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A script word in quotes, the start of most reasons. Built by appending: GCC 12 at -O3
// warns falsely (-Wrestrict) on "\"" + std::string(word) + ...
std::string Quoted(std::string_view word) {
  std::string s(1, '"');
  s += word;
  s += '"';
  return s;
}

bool ToInt(std::string_view s, int& out) {
  // The whole word must be used up: "12" passes, "12x" stops at the x and is refused, and so is a
  // number too large for the type.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool ToU64(std::string_view s, uint64_t& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool ToDouble(std::string_view s, double& out) {
  // from_chars for floating point is not in every standard library the web build uses.
  std::string text(s);
  char* end = nullptr;
  // strtod needs a terminated string, which a view into the line is not, hence the copy. It also
  // accepts "inf" and "nan" and turns "1e999" into infinity; the isfinite test refuses all three.
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

// The first reason of several checks, or "" when every check passed.
template <class... Reasons>
std::string First(Reasons&&... reasons) {
  // The reasons are arguments, so every check has already run by now, even when an earlier one
  // failed. The fold only picks the leftmost reason, which is why Args comes first in the calls.
  std::string first;
  ((first.empty() ? void(first = std::forward<Reasons>(reasons)) : void()), ...);
  return first;
}

// Reads one command; an empty string means success, anything else is the reason it failed.
class LineReader {
 public:
  // Keeps a reference to the words and a view of the line, so both must outlive the reader.
  LineReader(const std::vector<std::string_view>& words, std::string_view rest) : w_(words), rest_(rest) {}

  std::string Read(ScriptCommand& c, InputScript& script) {
    using Op = ScriptCommand::Op;
    const std::string_view name = w_[0];
    if (name == "wait") return First(Args(1), Count(1, c.frames, 0));
    if (name == "tap") {
      c.op = Op::Tap;
      // A name may contain spaces, so it is taken from the rest of the line and the word count is
      // not checked: "tap @Big House" targets "Big House".
      if (w_.size() >= 2 && w_[1].starts_with('@')) return Target(Trim(rest_), c.target);
      return First(Args(2), Point(1, c.at));
    }
    if (name == "down" || name == "move") {
      c.op = name == "down" ? Op::Down : Op::Move;
      c.hasAt = true;
      return First(Args(3), Finger(1, c.finger), Point(2, c.at));
    }
    if (name == "up") {
      c.op = Op::Up;
      // Without a point hasAt is left alone, which tells a plain release from one at a given
      // place.
      if (w_.size() == 2) return Finger(1, c.finger);
      c.hasAt = true;
      return First(Args(3), Finger(1, c.finger), Point(2, c.at));
    }
    if (name == "cancel") {
      c.op = Op::Cancel;
      return First(Args(1), Finger(1, c.finger));
    }
    if (name == "hover") {
      c.op = Op::Hover;
      return First(Args(2), Point(1, c.at));
    }
    if (name == "drag") {
      c.op = Op::Drag;
      return First(Args(5), Point(1, c.at), Point(3, c.to), Count(5, c.frames, 1));
    }
    if (name == "drag-to") {
      c.op = Op::DragTo;
      if (w_.size() < 3 || !w_[1].starts_with('@')) return "expects drag-to @Name N";
      // The name is everything between the '@' and the frame count.
      std::string_view rest = Trim(rest_);
      // Cuts the last word off the end: "@Big House 30" loses its 2 last characters and the blank
      // before them, leaving "@Big House". The count is then read from the last word, wherever the
      // name ends.
      rest = Trim(rest.substr(0, rest.size() - w_.back().size()));
      return First(Count(w_.size() - 1, c.frames, 1), Target(rest, c.target));
    }
    if (name == "hold") {
      c.op = Op::Hold;
      return First(Args(4), Finger(1, c.finger), Point(2, c.at), Count(4, c.frames, 1));
    }
    if (name == "key" || name == "keydown" || name == "keyup") {
      c.op = name == "key" ? Op::Key : name == "keydown" ? Op::KeyDown : Op::KeyUp;
      if (w_.size() != 2) return "expects " + std::string(name) + " NAME";
      c.key = KeyFromName(w_[1]);
      return c.key == KeyCode::None ? "no key is called \"" + std::string(w_[1]) + "\"" : "";
    }
    if (name == "dt") {
      c.op = Op::Dt;
      double v = 0;
      if (w_.size() != 2 || !ToDouble(w_[1], v) || v <= 0 || v > 1) return "expects dt SECONDS (above 0, at most 1)";
      c.dt = float(v);
      return "";
    }
    // The header of a recording: taken in wherever it stands, it is no frame's input.
    c.op = Op::Wait;
    // A wait of 0 frames is what Parse leaves out, so a header line sets its field in the script
    // and adds no command.
    c.frames = 0;
    if (name == "seed") {
      if (w_.size() != 2 || !ToU64(w_[1], script.seed)) return "expects seed NUMBER";
      script.hasSeed = true;
      return "";
    }
    if (name == "content-hash") {
      if (w_.size() != 2) return "expects content-hash HEX";
      script.contentHash = std::string(w_[1]);
      return "";
    }
    if (name == "screen") {
      int width = 0, height = 0;
      // Read into locals first, so a bad height does not leave a new width in the script.
      if (w_.size() != 3 || !ToInt(w_[1], width) || !ToInt(w_[2], height) || width <= 0 || height <= 0)
        return "expects screen WIDTH HEIGHT (pixels)";
      script.screenWidth = width;
      script.screenHeight = height;
      return "";
    }
    return "unknown command \"" + std::string(name) + "\"";
  }

 private:
  // Each check returns "" when fine, or its reason.
  std::string Args(size_t n) const {
    if (w_.size() == n + 1) return "";
    return "expects " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") + ", got " +
           std::to_string(w_.size() - 1);
  }
  std::string Count(size_t i, int& out, int least) const {
    // A missing word is not reported here: the check on the number of words gives that reason, and
    // this guard only keeps the index in range.
    if (i >= w_.size()) return "";
    if (!ToInt(w_[i], out) || out < least)
      return Quoted(w_[i]) + " is no frame count (a whole number, at least " + std::to_string(least) + ")";
    return "";
  }
  std::string Finger(size_t i, int& out) const {
    if (i >= w_.size()) return "";
    if (!ToInt(w_[i], out) || out < 0 || out >= kFingers)
      return Quoted(w_[i]) + " is no finger (0 to " + std::to_string(kFingers - 1) + ")";
    return "";
  }
  // Words i and i+1 in one pair of quotes.
  std::string Pair(size_t i) const {
    std::string s(1, '"');
    s += w_[i];
    s += ' ';
    s += w_[i + 1];
    s += '"';
    return s;
  }
  std::string Point(size_t i, glm::dvec2& out) const {
    // Needs two words, so the guard looks at the second: with 3 words in all, a point at index 2
    // is skipped and Args reports the line.
    if (i + 1 >= w_.size()) return "";
    double x = 0, y = 0;
    if (!ToDouble(w_[i], x) || !ToDouble(w_[i + 1], y)) return Pair(i) + " is no point (two numbers)";
    // A recorded finger may stray a little past the edge (a drag out of the window).
    if (x < -1 || x > 2 || y < -1 || y > 2) return Pair(i) + " is far off the screen (fractions 0 to 1)";
    out = glm::dvec2(x, y);
    return "";
  }
  static std::string Target(std::string_view rest, std::string& out) {
    if (rest.size() < 2 || rest[0] != '@') return "expects @Name";
    out = std::string(rest.substr(1));
    return "";
  }

  const std::vector<std::string_view>& w_;
  std::string_view rest_;  // the line after the command word
};

}  // namespace

int ScriptCommand::Duration() const {
  switch (op) {
    case Op::Wait:
      return frames;
    case Op::Tap:
    case Op::Key:
      return 2;  // down in one frame, up in the next
    case Op::Hold:
      // One frame more than the count: hold with 5 takes 6 frames.
      return frames + 1;
    case Op::Drag:
    case Op::DragTo:
      // Two frames more than the count: a drag of 5 takes 7.
      return frames + 2;
    default:
      // These take no time of their own, so several in a row fall in the same frame until a
      // command with a duration follows.
      return 0;
  }
}

int InputScript::Length() const {
  int n = 0;
  // For example tap, wait 10 and a drag of 5 give 2 + 10 + 7 = 19 frames.
  for (const ScriptCommand& c : commands) n += c.Duration();
  return n;
}

InputScript InputScript::Parse(std::string_view text, const std::string& file) {
  InputScript script;
  script.file = file;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline leaves an empty view, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    // The cut comes before anything is read, so a name after '@' cannot contain '#'.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    // Trim also removes the '\r' of Windows line ends, which Split would leave stuck to the last
    // word. It makes the first word start at 0 too, which the substr for the reader below relies
    // on.
    line = Trim(line);
    const std::vector<std::string_view> words = Split(line);
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = lineNumber;
    LineReader reader(words, line.substr(words[0].size()));
    const std::string why = reader.Read(c, script);
    if (!why.empty()) {
      LogError("InputScript: " + file + ":" + std::to_string(lineNumber) + ": " + why);
      ++script.errors;
      continue;
    }
    if (c.op == ScriptCommand::Op::Wait && c.frames == 0) continue;  // a header line, or `wait 0`
    script.commands.push_back(std::move(c));
  }
  return script;
}

bool InputScript::Load(const std::string& path, InputScript& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogError("InputScript: cannot read " + path);
    // A failed load leaves an empty script that only knows its file, not what the caller had there
    // before.
    out = InputScript{};
    out.file = path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The text is a temporary, which is enough because the script keeps its names as strings of its
  // own. Bad lines do not make the load fail; they show only in errors.
  out = Parse(text.str(), path);
  return true;
}

}  // namespace hx
