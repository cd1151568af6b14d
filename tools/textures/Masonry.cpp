/*
 * Cuts a square picture into rows of stones once, then tells for a point which stone it falls on
 * and how near that stone's edges are. The constructor draws the joints of each row from a seeded
 * Dice; At wraps the point, finds its row, then its stone among the stored joints, and changes
 * nothing.
 */
#include "Masonry.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"

namespace qm::tools {

Masonry::Masonry(int size, const std::vector<int>& courseHeights, float minLength, float maxLength,
                 std::uint32_t seed)
    : size_(size) {
    Dice dice(seed);
    int top = 0;
    for (int height : courseHeights) {
        Course course;
        course.top = top;
        course.height = height;
        // Every course starts at a place of its own, so joints never line up.
        course.offset = static_cast<int>(dice.Range(0.0f, static_cast<float>(size)));
        course.starts.push_back(0);
        int x = 0;
        while (true) {
            x += static_cast<int>(dice.Range(minLength, maxLength));
            // Keeps the closing stone from being a sliver: at size 512 and minLength 57.6, a joint
            // past 472 is dropped and the stone before it runs on to the end.
            if (x > size - static_cast<int>(minLength * 0.7f)) break;
            course.starts.push_back(x);
        }
        course.starts.push_back(size);
        courses_.push_back(course);
        top += height;
    }
}

Masonry::Cell Masonry::At(float x, float y) const {
    const float s = static_cast<float>(size_);
    // fmod keeps the sign, so a picture's width is added and the sum wrapped again: at size 512,
    // -3 becomes 509.
    x = std::fmod(std::fmod(x, s) + s, s);
    y = std::fmod(std::fmod(y, s) + s, s);
    Cell cell;
    std::size_t r = 0;
    while (r + 1 < courses_.size() && y >= static_cast<float>(courses_[r].top + courses_[r].height)) ++r;
    const Course& course = courses_[r];
    // Position along the row from the course's first joint.
    const float along = std::fmod(x - static_cast<float>(course.offset) + s, s);
    // along is below size and the last start is size, so the search ends with starts[k + 1] in
    // range.
    std::size_t k = 0;
    while (k + 1 < course.starts.size() && along >= static_cast<float>(course.starts[k + 1])) ++k;
    const float left = static_cast<float>(course.starts[k]);
    const float right = static_cast<float>(course.starts[k + 1]);
    const float top = static_cast<float>(course.top);
    const float bottom = top + static_cast<float>(course.height);
    cell.course = static_cast<int>(r);
    cell.stone = Hash(static_cast<int>(r), static_cast<int>(k), 977u);
    cell.edge = std::min({along - left, right - along, y - top, bottom - y});
    cell.fromBottom = bottom - y;
    cell.height = static_cast<float>(course.height);
    return cell;
}

}  // namespace qm::tools
