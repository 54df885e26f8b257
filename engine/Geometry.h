// Small 2D math for the display list: points, boxes and affine transforms in content units.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    double x = 0;
    double y = 0;
};

// Axis-aligned box; content coordinates grow right and down.
struct Bounds {
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;

    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    Vec2 centre() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    bool contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    Bounds unite(const Bounds& o) const {
        return {std::min(xMin, o.xMin), std::min(yMin, o.yMin), std::max(xMax, o.xMax),
                std::max(yMax, o.yMax)};
    }
    // Inverted (xMin > xMax or yMin > yMax) when the boxes do not meet.
    Bounds intersect(const Bounds& o) const {
        return {std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax),
                std::min(yMax, o.yMax)};
    }
    bool isEmpty() const { return xMin > xMax || yMin > yMax; }
};

// Row-major 2x3 matrix: [a c tx; b d ty].
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotateDegrees(double deg) {
        const double r = deg * M_PI / 180.0;
        const double cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    // this * o: applies o first, then this.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    double determinant() const { return a * d - b * c; }
    // Returns false for a degenerate matrix (a zero scale): nothing can be hit then.
    bool invert(Affine& out) const {
        const double det = determinant();
        if (std::abs(det) < 1e-12) return false;
        const double id = 1.0 / det;
        out = {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
        return true;
    }
    // Box of a local rectangle after the transform.
    Bounds mapBox(const Bounds& r) const {
        const Vec2 p[4] = {apply({r.xMin, r.yMin}), apply({r.xMax, r.yMin}),
                           apply({r.xMin, r.yMax}), apply({r.xMax, r.yMax})};
        Bounds out{p[0].x, p[0].y, p[0].x, p[0].y};
        for (const Vec2& q : p) {
            out.xMin = std::min(out.xMin, q.x);
            out.yMin = std::min(out.yMin, q.y);
            out.xMax = std::max(out.xMax, q.x);
            out.yMax = std::max(out.yMax, q.y);
        }
        return out;
    }
};

}  // namespace engine
