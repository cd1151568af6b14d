#include "platform/render/TextureName.h"

#include <vector>

namespace qm {
namespace {
std::vector<std::string>& Paths() {
    static std::vector<std::string> paths{std::string()};
    return paths;
}
}  // namespace

int TextureName::Intern(std::string_view resourcePath) {
    if (resourcePath.empty()) return 0;
    std::vector<std::string>& paths = Paths();
    // A level names a handful of pictures: a walk beats a map here.
    for (std::size_t i = 1; i < paths.size(); ++i) {
        if (paths[i] == resourcePath) return static_cast<int>(i);
    }
    paths.emplace_back(resourcePath);
    return static_cast<int>(paths.size() - 1);
}

const std::string& TextureName::Path(int id) {
    const std::vector<std::string>& paths = Paths();
    if (id <= 0 || static_cast<std::size_t>(id) >= paths.size()) return paths.front();
    return paths[static_cast<std::size_t>(id)];
}

}  // namespace qm
