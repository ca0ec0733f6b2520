// stderr writer plus a stack of captures (innermost wins) for tests.
#include "engine/core/Log.h"

#include <cstdio>
#include <string>

#include "engine/core/Check.h"

namespace hx {
namespace {
LogCapture* g_capture = nullptr;
}

void LogLine(LogLevel level, std::string_view text) {
  const char* word = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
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
