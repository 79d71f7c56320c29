/*
 * Lifts the interval operations to boxes, one component at a time. The functions of two boxes take
 * their loop bound from the first and do not compare dimensions, so callers must pass boxes of
 * equal dimension. Arithmetic ignores the empty flags, while intersect, hull and subset test them
 * before any component.
 */
#include "interval/box.h"

#include <algorithm>
#include <stdexcept>

namespace vantrelo {

namespace {

// A fresh box of dim components, component i set to make(i); never flagged empty.
template <typename Make> box componentwise(int dim, Make make) {
    box result(dim, true);
    for (int i = 1; i <= dim; ++i) {
        result[i] = make(i);
    }
    return result;
}

} // namespace

void box::refuse_dimension() { throw std::length_error("a box has 1 to 4 components"); }

box midpoint(const box &b) {
    return componentwise(b.dim, [&](int i) { return interval(b[i].midpoint()); });
}

box operator+(const box &a, const box &b) {
    return componentwise(a.dim, [&](int i) { return a[i] + b[i]; });
}

box operator-(const box &a) {
    return componentwise(a.dim, [&](int i) { return -a[i]; });
}

box operator-(const box &a, const box &b) {
    // Adding the negation subtracts crosswise: [1, 2] - [0, 3] becomes [1, 2] + [-3, 0], which is
    // [-2, 2].
    return componentwise(a.dim, [&](int i) { return a[i] + (-b[i]); });
}

box intersect(const box &a, const box &b) {
    box meet(a.dim, true);
    if (a.empty || b.empty) {
        meet.empty = true;
        return meet;
    }
    for (int i = 1; i <= a.dim; ++i) {
        meet[i] = intersect(a[i], b[i]);
        if (meet[i].empty) {
            meet.empty = true;
            return meet;
        }
    }
    return meet;
}

box hull(const box &a, const box &b) {
    if (a.empty) {
        return b;
    }
    if (b.empty) {
        return a;
    }
    box joined = componentwise(a.dim, [&](int i) { return hull(a[i], b[i]); });
    // componentwise leaves the flag clear, so an empty component has to be carried up to the box
    // here.
    for (int i = 1; i <= a.dim; ++i)
        joined.empty = joined.empty || joined[i].empty;
    return joined;
}

bool disjoint(const box &a, const box &b) {
    for (int i = 1; i <= a.dim; ++i) {
        // One separated axis is enough, however much the others overlap.
        if (disjoint(a[i], b[i])) {
            return true;
        }
    }
    return false;
}

bool subset(const box &a, const box &b) {
    // Tested before b, so an empty box counts as a subset of another empty one.
    if (a.empty) {
        return true;
    }
    if (b.empty) {
        return false;
    }
    for (int i = 1; i <= a.dim; ++i) {
        if (!subset(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace vantrelo
