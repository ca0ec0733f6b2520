// The 2D queue's merge: a batch joins an earlier one of its texture and clip only when
// nothing queued between them covers any of its pixels, so the merged queue paints the same
// picture with fewer draws; each texture's quads keep the order they were queued in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Draw2D.h"

namespace hx {
namespace {

// Two stand-in textures: the queue only compares their addresses.
const Texture* const kIcons = reinterpret_cast<const Texture*>(uintptr_t(0x10));
const Texture* const kText = reinterpret_cast<const Texture*>(uintptr_t(0x20));

struct Quad {
  const Texture* texture;
  float x0, y0, x1, y1;
  ClipRect clip{};
};

// The queue's batches after merging, as "I" (icons), "T" (text) or "-" (flat) with their
// quads' left edges in the order they are drawn.
std::string Merged(const std::vector<Quad>& quads) {
  Draw2D::Clear();
  for (const Quad& q : quads) Draw2D::Quad(q.texture, {q.x0, q.y0}, {q.x1, q.y1}, {0, 0}, {1, 1}, {1, 1, 1, 1}, q.clip);
  Draw2D::Merge();
  size_t n = 0;
  const Draw2D::Batch* batches = Draw2D::Batches(n);
  const Vertex2D* v = Draw2D::Vertices();
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += batches[i].texture == kIcons ? "I" : batches[i].texture == kText ? "T" : "-";
    for (size_t k = batches[i].first; k < batches[i].first + batches[i].count; k += 6)
      out += std::to_string(int(v[k].position.x));
    out += ' ';
  }
  Draw2D::Clear();
  return out;
}

TEST(Draw2DMerge, BatchesJoinOnlyPastWhatDoesNotCoverThem) {
  struct Case {
    const char* what;
    std::vector<Quad> quads;
    const char* expected;
  };
  const ClipRect clip{0, 0, 50, 50};
  const Case cases[] = {
      {"three pills side by side: icons, then text",
       {{kIcons, 0, 0, 20, 10},
        {kText, 5, 2, 15, 8},
        {kIcons, 30, 0, 50, 10},
        {kText, 35, 2, 45, 8},
        {kIcons, 60, 0, 80, 10},
        {kText, 65, 2, 75, 8}},
       "I03060 T53565 "},
      {"an icon over text stays over it",
       {{kIcons, 0, 0, 20, 10}, {kText, 5, 2, 15, 8}, {kIcons, 10, 0, 30, 10}},
       "I0 T5 I10 "},
      {"a quad moves back past the groups it does not overlap",
       {{kIcons, 0, 0, 10, 10}, {nullptr, 20, 0, 30, 10}, {kText, 40, 0, 50, 10}, {nullptr, 60, 0, 70, 10}},
       "I0 -2060 T40 "},
      {"text over a flat quad stops there; a later icon still goes back",
       {{kIcons, 0, 0, 10, 10},
        {kText, 20, 0, 30, 10},
        {nullptr, 40, 0, 50, 10},
        {kText, 45, 5, 55, 15},
        {kIcons, 60, 0, 70, 10}},
       "I060 T20 -40 T45 "},
      {"a quad overlapping a batch of another group behind its own target stays put",
       {{kText, 0, 0, 10, 10}, {kIcons, 20, 0, 30, 10}, {nullptr, 40, 0, 50, 10}, {kIcons, 45, 0, 55, 10}},
       "T0 I20 -40 I45 "},
      {"another clip is another state",
       {{kIcons, 0, 0, 10, 10}, {kText, 20, 0, 30, 10}, {kIcons, 40, 0, 50, 10, clip}},
       "I0 T20 I40 "},
      {"touching edges do not overlap",
       {{kIcons, 0, 0, 10, 10}, {kText, 10, 0, 20, 10}, {kIcons, 20, 0, 30, 10}},
       "I020 T10 "},
  };
  for (const Case& c : cases) EXPECT_EQ(Merged(c.quads), c.expected) << c.what;
}

}  // namespace
}  // namespace hx
