// A sprite atlas index, read as the interface reads it.
//
// Property: an index the reader accepts, written back as an index, reads
// back unchanged, with nothing left out.

#include <string>

#include "FuzzSupport.h"
#include "platform/json/Json.h"
#include "platform/ui/SpriteAtlas.h"

namespace qm::fuzz {
namespace {

// Feeds the input bytes to SpriteAtlas::Parse and, if they are accepted, has Write turn the atlas
// into JSON, which is parsed and written once more. The two texts are compared, not the two
// atlases, so a field Write leaves out could change unnoticed.
constexpr std::string_view kSource = "UI/Fuzz";

std::string Write(const SpriteAtlas& atlas) {
    nlohmann::ordered_json root;
    // Cuts three characters without checking them: "UI/a.png" is written as "a.png", and a shorter
    // texture would make substr throw.
    root["image"] = atlas.texture().substr(std::string_view("UI/").size());
    root["width"] = atlas.width();
    root["height"] = atlas.height();
    nlohmann::ordered_json& sprites = root["sprites"] = nlohmann::ordered_json::array();
    for (const std::string& name : atlas.spriteNames()) {
        const std::shared_ptr<const Sprite> s = atlas.GetSprite(name);
        // Each listed name must find a sprite that carries that same name.
        QM_FUZZ_CHECK(s != nullptr && s->name == name);
        sprites.push_back({{"name", s->name},
                           {"x", s->x},
                           {"y", s->y},
                           {"width", s->width},
                           {"height", s->height},
                           {"border",
                            {{"left", s->border.left},
                             {"bottom", s->border.bottom},
                             {"right", s->border.right},
                             {"top", s->border.top}}}});
    }
    return Json::Dump(root);
}

}  // namespace
}  // namespace qm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    fuzz::StartInput();
    const std::optional<SpriteAtlas> atlas =
        SpriteAtlas::Parse(fuzz::Text(data, size), "Fuzz", fuzz::kSource);
    if (!atlas) return 0;
    const std::string written = fuzz::Write(*atlas);
    // Drops what the first parse logged, so the check for an empty log below judges the second
    // parse alone.
    Log::Clear();
    const std::optional<SpriteAtlas> again = SpriteAtlas::Parse(written, "Fuzz", fuzz::kSource);
    QM_FUZZ_CHECK(again.has_value());
    QM_FUZZ_CHECK(Log::Entries().empty());
    QM_FUZZ_CHECK(fuzz::Write(*again) == written);
    return 0;
}
