/*
 * Answers which colour a fill has at a given canvas point. Gradients turn the point into a
 * position t along a line or out from a centre, then blend the two stops around it; solid paints
 * skip that and return one colour.
 */
#pragma once
// What fills a shape: a solid colour or a linear/radial gradient through colour stops.

#include "Color.h"
#include "Geometry.h"

#include <utility>
#include <vector>

namespace assetgen {

struct Stop {
    float t;
    Rgba c;
};

class Paint {
public:
    enum class Kind { Solid, Linear, Radial };

    Paint(Rgba c = {0, 0, 0, 0})
        : kind_(Kind::Solid), color_(c) {}  // implicit: a colour is a paint

    // Needs at least one stop, because the first one also becomes the base colour.
    static Paint linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
        Paint p;
        p.kind_ = Kind::Linear;
        p.p0_ = from;
        p.p1_ = to;
        p.stops_ = std::move(stops);
        p.color_ = p.stops_.front().c;
        return p;
    }
    static Paint radial(Vec2 centre, float radius, std::vector<Stop> stops) {
        Paint p;
        p.kind_ = Kind::Radial;
        p.p0_ = centre;
        p.radius_ = radius;
        p.stops_ = std::move(stops);
        p.color_ = p.stops_.front().c;
        return p;
    }

    bool solid() const { return kind_ == Kind::Solid; }
    Rgba base() const { return color_; }

    Rgba at(float x, float y) const {
        if (kind_ == Kind::Solid) return color_;
        float t;
        if (kind_ == Kind::Linear) {
            Vec2 d = p1_ - p0_;
            float l2 = dot(d, d);
            // Projects the point onto the gradient axis: from (0,0) to (10,0), x = 2.5 gives 25 /
            // 100 = 0.25.
            t = l2 > 0 ? dot(Vec2{x, y} - p0_, d) / l2 : 0;
        } else {
            t = radius_ > 0 ? length(Vec2{x, y} - p0_) / radius_ : 0;
        }
        return lookup(t);
    }

private:
    // Expects stops in ascending t and holds the end colours outside their range. Two stops
    // sharing t = 0.5 make a hard edge: 0.5 takes the earlier, 0.51 blends onward from the later.
    Rgba lookup(float t) const {
        if (t <= stops_.front().t) return stops_.front().c;
        for (size_t i = 1; i < stops_.size(); ++i) {
            if (t <= stops_[i].t) {
                const Stop& a = stops_[i - 1];
                const Stop& b = stops_[i];
                float span = b.t - a.t;
                return mix(a.c, b.c, span > 0 ? (t - a.t) / span : 1);
            }
        }
        return stops_.back().c;
    }

    Kind kind_;
    Rgba color_;
    Vec2 p0_{}, p1_{};
    float radius_ = 0;
    std::vector<Stop> stops_;
};

}  // namespace assetgen
