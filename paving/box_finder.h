// Which drawn box of a run holds a point: for the mouse probe and for a click on a box, over the
// millions of boxes a fine paving draws.
#pragma once

#include "paving/figure.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vantrelo {

// A uniform grid of buckets over the hull of the boxes, each bucket listing, in drawing order, the
// boxes that meet it. The finder keeps only indices: the boxes it was built from must outlive it
// unchanged.
class box_finder {
  public:
    explicit box_finder(std::span<const figure_box> boxes);

    // The index of the box that holds (x, y), edges included; of several (a point on a shared
    // edge or corner), the last drawn. None when no box holds it.
    std::optional<std::size_t> find(double x, double y) const;

    // The bytes of the index, beside the boxes themselves.
    std::size_t index_bytes() const;

  private:
    std::span<const figure_box> boxes_;
    world_rect hull_{};
    std::size_t columns_ = 0, rows_ = 0;
    double column_scale_ = 0, row_scale_ = 0;
    // Bucket k lists entries_[starts_[k]] to entries_[starts_[k + 1]] (exclusive).
    std::vector<std::uint32_t> starts_;
    std::vector<std::uint32_t> entries_;

    std::size_t column_of(double x) const;
    std::size_t row_of(double y) const;
    void size_grid();
    void fill_buckets();
};

} // namespace vantrelo
