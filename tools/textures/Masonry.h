#pragma once

#include <cstdint>
#include <vector>

namespace qm::tools {

/// Stones laid in courses across a square picture that tiles: each course
/// (row) has its own height and stones of uneven length, and the layout
/// wraps at the picture's edges.
class Masonry {
public:
    /// Where a pixel falls: which stone, and how far from its edges.
    struct Cell {
        std::uint32_t stone = 0;  ///< a number of its own for every stone
        int course = 0;           ///< row, from the top
        float edge = 0.0f;        ///< pixels to the nearest edge of the stone
        float fromBottom = 0.0f;  ///< pixels from the stone's bottom edge
        float height = 0.0f;      ///< the stone's height, pixels
    };

    /// Courses of the given heights (summing to `size`), stones from
    /// `minLength` to `maxLength` pixels long, laid out by `seed`.
    Masonry(int size, const std::vector<int>& courseHeights, float minLength, float maxLength,
            std::uint32_t seed);

    /// The stone under picture point (x, y), in pixels (wrapped into the picture).
    Cell At(float x, float y) const;

private:
    struct Course {
        int top = 0;
        int height = 0;
        int offset = 0;           // where the row's first stone starts, pixels
        std::vector<int> starts;  // stone starts from `offset`: 0 first, `size` last
    };
    int size_;
    std::vector<Course> courses_;
};

}  // namespace qm::tools
