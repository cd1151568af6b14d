#pragma once

#include <string>
#include <vector>

#include "platform/render/Bitmap.h"

namespace qm::tools {

/// Packs named pictures into one atlas picture and writes it with the index
/// the interface reads (content/UI/<name>.json beside <name>.png).
/// Pixels at each edge that sliced drawing keeps unstretched.
struct AtlasBorder {
    int left = 0, bottom = 0, right = 0, top = 0;
};

class AtlasWriter {
public:
    using Border = AtlasBorder;

    explicit AtlasWriter(std::string name) : name_(std::move(name)) {}
    void Add(std::string spriteName, Bitmap picture, Border border = {});
    /// Writes `folder`/<name>.png and `folder`/<name>.json; false (with a
    /// message on stderr) if the pictures do not fit in `size` or a file fails.
    bool Write(const std::string& folder, int width, int height) const;

private:
    struct Entry {
        std::string name;
        Bitmap picture;
        Border border;
    };
    std::string name_;
    std::vector<Entry> entries_;
};

}  // namespace qm::tools
