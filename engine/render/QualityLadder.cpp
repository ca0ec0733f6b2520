// The rungs and their adjustment. Figures behind the table (540x960, llvmpipe on two
// cores): 4x multisampling roughly doubles a frame and four filtered shadow lookups cost a
// third again over one; drawing the scene at three quarters of the resolution saves close to
// half of what is left, and at two thirds (360x640, every two scene pixels stretched over
// three) 1.2-1.9 ms more; one mip level read instead of two saves 0.5-1 ms more.
#include "engine/render/QualityLadder.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace hx {

QualitySettings QualityLadder::Settings(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return {0, ShadowKind::None, 2.0f / 3.0f, 1024, false};
    case QualityLevel::Medium:
      return {0, ShadowKind::Hard, 1.0f, 1024};
    case QualityLevel::High:
      return {4, ShadowKind::Soft, 1.0f, 1024};
  }
  return {};
}

const char* QualityLadder::Name(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return "low";
    case QualityLevel::Medium:
      return "medium";
    case QualityLevel::High:
      return "high";
  }
  return "?";
}

std::optional<QualityLevel> QualityLadder::Parse(std::string_view name) {
  for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
    if (name == Name(l)) return l;
  return std::nullopt;
}

bool QualityLadder::IsSoftwareRenderer(std::string_view glRenderer) {
  std::string s(glRenderer);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software", "swrast", "basic render"})
    if (s.find(name) != std::string::npos) return true;
  return false;
}

QualityLevel QualityLadder::StartFor(bool softwareRenderer) {
  return softwareRenderer ? QualityLevel::Low : QualityLevel::High;
}

QualityLadder::QualityLadder(QualityLevel start, bool adjust, float budgetMs)
    : level_(start), adjust_(adjust), budgetMs_(budgetMs) {}

void QualityLadder::Change(int step) {
  level_ = QualityLevel(int(level_) + step);
  ++changes_;
  settle_ = kSettleFrames;
  filled_ = 0;
  fastWindows_ = 0;
}

bool QualityLadder::Feed(float frameMs) {
  if (!adjust_) return false;
  if (settle_ > 0) {
    --settle_;
    return false;
  }
  window_[size_t(filled_++)] = frameMs;
  if (filled_ < kWindow) return false;
  filled_ = 0;
  std::array<float, kWindow> sorted = window_;
  std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
  const float median = sorted[kWindow / 2];
  if (median > budgetMs_ * kSlowFactor) {
    fastWindows_ = 0;
    if (level_ == QualityLevel::Low) return false;
    Change(-1);
    return true;
  }
  if (median < budgetMs_ * kFastFactor) {
    if (++fastWindows_ < kFastWindowsToRise || level_ == QualityLevel::High) return false;
    Change(+1);
    return true;
  }
  fastWindows_ = 0;
  return false;
}

}  // namespace hx
