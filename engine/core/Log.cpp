// stderr writer plus a stack of captures (innermost wins) for tests.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Check.h"

namespace hx {
namespace {
LogCapture* g_capture = nullptr;

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// Text from content (a path, a key, a script line) can hold control characters: a newline
// in it would start a line of its own, one that reads like a real report. They are written
// as escapes instead, so one call is always one line.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (const char c : text) {
    if (!IsControl(c)) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
      out += buf;
    }
  }
  return out;
}

}  // namespace

void LogLine(LogLevel level, std::string_view text) {
  const char* word = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
  std::string escaped;
  if (std::any_of(text.begin(), text.end(), IsControl)) {
    escaped = Escaped(text);
    text = escaped;
  }
  if (g_capture) {
    g_capture->lines_.push_back({level, std::string(text)});
    if (!g_capture->echo_) return;
  }
  std::fprintf(stderr, "%s %.*s\n", word, static_cast<int>(text.size()), text.data());
}

void Log(std::string_view text) { LogLine(LogLevel::Info, text); }
void LogWarning(std::string_view text) { LogLine(LogLevel::Warning, text); }
void LogError(std::string_view text) { LogLine(LogLevel::Error, text); }

LogCapture::LogCapture(bool echo) : echo_(echo), previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = previous_; }

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> out;
  for (const Line& l : lines_)
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::Warnings() const {
  std::vector<std::string> out;
  for (const Line& l : lines_)
    if (l.level == LogLevel::Warning) out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::Infos() const {
  std::vector<std::string> out;
  for (const Line& l : lines_)
    if (l.level == LogLevel::Info) out.push_back(l.text);
  return out;
}

size_t LogCapture::Count(std::string_view text) const {
  size_t n = 0;
  for (const Line& l : lines_)
    if (l.text == text) ++n;
  return n;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

namespace detail {
void LogCheckFailed(const char* function, const char* file, int line, const char* condition) {
  // Only the file's name: the line reads the same on every machine and in every build folder.
  std::string_view path(file);
  if (size_t slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::string text = function;
  text += ": check failed: ";
  text += condition;
  text += " (";
  text += path;
  text += ':';
  text += std::to_string(line);
  text += ')';
  LogError(text);
}
}  // namespace detail

}  // namespace hx
