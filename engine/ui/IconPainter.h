// IconPainter: a small vector rasteriser for the built-in icons. Shapes are signed distance
// functions (negative inside, in pixels), so a shape's anti-aliased edge is its distance
// turned into coverage, an outline is the same shape grown, and rounded corners are a
// polygon grown by their radius. Painting composites colour over what is there; the result
// is straight-alpha RGBA, top row first.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Math.h"

namespace hx {

class IconPainter {
 public:
  // Signed distance from a pixel-space point (origin top-left, y down) to the shape's edge.
  using Shape = std::function<float(Vec2)>;

  IconPainter(int width, int height);

  // Paints the inside of a shape.
  void Fill(const Shape& shape, Color color);
  // Paints with a colour that varies over the picture (a gradient).
  void Fill(const Shape& shape, const std::function<Color(Vec2)>& color);
  // An outline `width` wide around the shape, then the shape itself on top.
  void FillOutlined(const Shape& shape, Color fill, Color outline, float width);

  // Soft edge: coverage falls off over `softness` pixels outside the shape (drop shadows).
  void FillSoft(const Shape& shape, Color color, float softness);

  // Copies the picture into a larger RGBA image at (x, y).
  void CopyInto(std::vector<uint8_t>& rgba, int imageWidth, int x, int y) const;

  static Shape Circle(Vec2 center, float radius);
  static Shape Ellipse(Vec2 center, Vec2 radii);
  static Shape Box(Vec2 min, Vec2 max, float cornerRadius = 0);
  static Shape Capsule(Vec2 a, Vec2 b, float radius);
  static Shape Polygon(std::vector<Vec2> points);
  // A thick polyline with round joints (a check mark).
  static Shape Stroke(std::vector<Vec2> points, float radius);
  static Shape Ring(Vec2 center, float radius, float halfThickness);
  // A five-pointed star, the top point up.
  static Shape Star(Vec2 center, float outer, float inner, int points = 5);
  static Shape Heart(Vec2 center, float size);
  static Shape Grow(Shape s, float by);
  static Shape Union(Shape a, Shape b);
  static Shape Intersect(Shape a, Shape b);
  static Shape Subtract(Shape a, Shape b);

 private:
  void Composite(int x, int y, Color c, float coverage);
  int width_, height_;
  std::vector<float> premul_;  // premultiplied RGBA
};

// Colour from 0xRRGGBB with an alpha.
Color Rgb(unsigned hex, float alpha = 1);

}  // namespace hx
