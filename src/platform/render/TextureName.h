#pragma once

#include <string>
#include <string_view>

namespace qm {

/// Pictures under content/ named by resource path ("Textures/ArenaFloor" is
/// content/Textures/ArenaFloor.png), each given a small number the first
/// time it is named, so a frame groups what it draws by number, not by text.
/// Number 0 is no picture. The numbers last for the run.
class TextureName {
public:
    /// The number of `resourcePath`; the same path always gives the same number; "" gives 0.
    static int Intern(std::string_view resourcePath);
    /// The path a number stands for ("" for 0 and for numbers never given).
    static const std::string& Path(int id);
};

}  // namespace qm
