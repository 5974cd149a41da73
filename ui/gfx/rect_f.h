#pragma once
// A rectangle of four floats in a host window's client coordinates.

struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  bool operator==(const RectF&) const = default;
};

// Builds a rectangle from four integers, each converted exactly to float.
inline RectF MakeRectF(int x, int y, int width, int height) {
  return RectF{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)};
}

// Geometric comparisons of floats use this tolerance.
inline constexpr float kGeometryTolerance = 1e-7f;

inline bool DiffersBeyondTolerance(float a, float b) {
  const float d = a - b;
  return d > kGeometryTolerance || d < -kGeometryTolerance;
}

// Pixel positions and sizes drop their fraction toward zero.
inline int Trunc(float value) { return static_cast<int>(value); }
inline float TruncF(float value) { return static_cast<float>(Trunc(value)); }
