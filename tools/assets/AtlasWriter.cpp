/*
 * Packs pictures in the order they were added, filling a row from left to right and starting the
 * next row past the tallest picture of the last. `Add` only stores; `Write` works out the whole
 * layout afresh on each call and touches no file until every picture has fitted. The JSON index
 * follows the PNG, so a failure there leaves the PNG already written.
 */
#include "AtlasWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace qm::tools {

void AtlasWriter::Add(std::string spriteName, Bitmap picture, Border border) {
    entries_.push_back({std::move(spriteName), std::move(picture), border});
}

bool AtlasWriter::Write(const std::string& folder, int width, int height) const {
    constexpr int kGap = 2;  // transparent pixels between sprites so sampling never picks up a neighbour
    Bitmap atlas(width, height);
    std::ostringstream index;
    index << "{\n  \"image\": \"" << name_ << ".png\",\n  \"width\": " << width
          << ",\n  \"height\": " << height << ",\n  \"sprites\": [\n";
    int x = kGap, y = kGap, shelf = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // With width 256 and x 200, a 64-pixel picture would need 266, so it opens a new row.
        if (x + e.picture.width + kGap > width) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        // The second test catches a picture too wide for even an empty row.
        if (y + e.picture.height + kGap > height || e.picture.width + 2 * kGap > width) {
            std::fprintf(stderr, "make_assets: atlas %s: %dx%d is too small for '%s'\n", name_.c_str(), width,
                         height, e.name.c_str());
            return false;
        }
        for (int py = 0; py < e.picture.height; ++py) {
            for (int px = 0; px < e.picture.width; ++px)
                atlas.SetPixel(x + px, y + py, e.picture.GetPixel(px, py));
        }
        index << "    {\"name\": \"" << e.name << "\", \"x\": " << x << ", \"y\": " << y
              << ", \"width\": " << e.picture.width << ", \"height\": " << e.picture.height;
        if (e.border.left || e.border.bottom || e.border.right || e.border.top) {
            index << ", \"border\": {\"left\": " << e.border.left << ", \"bottom\": " << e.border.bottom
                  << ", \"right\": " << e.border.right << ", \"top\": " << e.border.top << "}";
        }
        index << "}" << (i + 1 < entries_.size() ? "," : "") << "\n";
        x += e.picture.width + kGap;
        shelf = std::max(shelf, e.picture.height);
    }
    index << "  ]\n}\n";
    if (!WritePng(atlas, folder + "/" + name_ + ".png")) return false;
    // Binary mode keeps line ends as a bare \n on every platform.
    std::ofstream out(folder + "/" + name_ + ".json", std::ios::binary);
    out << index.str();
    // A failed open leaves the stream in a failed state, so this catches it too.
    if (!out) {
        std::fprintf(stderr, "make_assets: cannot write %s/%s.json\n", folder.c_str(), name_.c_str());
        return false;
    }
    return true;
}

}  // namespace qm::tools
