// The engine's one log sink. Every line goes to stderr as "<level> <text>" and, while a
// LogCapture is alive, into that capture too, so tests can assert on exact lines. Three
// tiers: info (what happened), warning (something was off and a usable default was taken;
// play goes on as intended), error (something the game needed failed). Control characters
// in the text are written as escapes (\n, \t, \x1b), so one call is one line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hx {

enum class LogLevel { Info, Warning, Error };

void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
void LogLine(LogLevel level, std::string_view text);

// While alive, records every line (and, unless `echo`, keeps them off stderr).
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return lines_; }
  std::vector<std::string> Errors() const;
  std::vector<std::string> Warnings() const;
  std::vector<std::string> Infos() const;
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  friend void LogLine(LogLevel, std::string_view);
  std::vector<Line> lines_;
  bool echo_;
  LogCapture* previous_;
};

}  // namespace hx
