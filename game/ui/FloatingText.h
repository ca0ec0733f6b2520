// FloatingText: a HUD label that pops up over a point in the city, rises and fades, then
// hides itself: the "+3" over a receiver that has just been paid. It follows its point
// through the camera every frame, so it stays over the receiver while the camera moves.
// Its object lives under a HUD canvas (positions are written in screen pixels) and is
// reused: Show starts it over from wherever it was.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace hexpress {

class FloatingText : public hx::Component {
  HX_TYPE(FloatingText, hx::Component)

 public:
  float seconds = 1.1f;     // from the pop to gone
  float rise = 1.6f;        // world units it climbs over that time
  float popSeconds = 0.2f;  // the overshooting grow at the start
  float fadeFrom = 0.6f;    // fraction of the time after which it fades out

  static void Describe(auto& t) {
    t.Field("seconds", &FloatingText::seconds);
    t.Field("rise", &FloatingText::rise);
    t.Field("popSeconds", &FloatingText::popSeconds);
    t.Field("fadeFrom", &FloatingText::fadeFrom);
  }

  // Shows `text` over the world point `at` and starts the rise.
  void Show(std::string_view text, hx::Vec3 at);
  bool playing() const { return _playing; }
  // The world point it stands over now.
  hx::Vec3 WorldPoint() const;

  void Update() override;

 private:
  void Place();
  hx::Vec3 _origin{0};
  float _age = 0;
  bool _playing = false;
};

}  // namespace hexpress
