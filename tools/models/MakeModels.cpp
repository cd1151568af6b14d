// Makes the fighters' models: content/Models/Fighter.glb (the rigged body and
// its clips) and one .glb per equipment model that an item definition under
// content/Item/ names, with the item's rarity; and the arena's props under
// content/Models/Props/. Everything is built here, the same bytes on every run.
//
// Usage: make_models CONTENT_DIR

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Body.h"
#include "Pieces.h"
#include "Props.h"

namespace fs = std::filesystem;

namespace {

// Every "equipmentModel" the items name, with the rarity of the item naming it
// (the rarest one where several items share a model).
bool ReadItems(const fs::path& content, std::map<std::string, std::string>& rarities) {
    // Having no Item folder is not a failure: the map stays empty, and main then writes the body
    // and the props without any pieces.
    const fs::path items = content / "Item";
    if (!fs::exists(items)) return true;
    // Rarities are compared by number because their names do not sort by worth ("legendary" comes
    // before "normal"). RarityRank in Pieces.cpp uses the same numbers, so a new rarity belongs in
    // both places.
    const std::map<std::string, int> rank = {{"normal", 0}, {"rare", 1}, {"epic", 2}, {"legendary", 3}};
    for (const auto& entry : fs::recursive_directory_iterator(items)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, broken JSON gives a discarded value. That is not an object,
        // so it ends in the same error message as a file without the key.
        const auto item = nlohmann::json::parse(text.str(), nullptr, false);
        // The order of these tests matters: item is const, and operator[] on a const object must
        // not be asked for a key that is absent.
        if (!item.is_object() || !item.contains("equipmentModel") || !item["equipmentModel"].is_string()) {
            std::fprintf(stderr, "make_models: %s has no \"equipmentModel\" text\n", entry.path().c_str());
            return false;
        }
        const std::string model = item["equipmentModel"];
        const std::string rarity = item.value("rarityType", std::string("normal"));
        const auto known = rank.find(rarity);
        const int r = known == rank.end() ? 0 : known->second;
        auto [slot, added] = rarities.try_emplace(model, rarity);
        if (!added && rank.at(slot->second) < r) slot->second = rarity;
    }
    return true;
}

bool Write(const fs::path& path, const std::string& bytes) {
    // Binary mode keeps a byte that happens to equal a newline from being translated on platforms
    // that do so. A stream that fails to open stays failed through write, so the test below also
    // catches a bad path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) return true;
    std::fprintf(stderr, "make_models: cannot write %s\n", path.c_str());
    return false;
}

std::size_t Triangles(const qm::tools::ModelFile& model) {
    std::size_t n = 0;
    for (const auto& p : model.primitives) n += p.triangles.size() / 3;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_models CONTENT_DIR\n");
        return 2;
    }
    const fs::path content = argv[1];
    const fs::path models = content / "Models";
    // Passing an error_code makes create_directories report failure through it instead of
    // throwing. A folder that already exists is not an error.
    std::error_code error;
    fs::create_directories(models, error);
    if (error) {
        std::fprintf(stderr, "make_models: cannot make %s: %s\n", models.c_str(), error.message().c_str());
        return 1;
    }
    std::map<std::string, std::string> rarities;
    // Items are read before any model is built, so a malformed one ends the run before a .glb is
    // written.
    if (!ReadItems(content, rarities)) return 1;

    const qm::tools::ModelFile body = qm::tools::MakeBody();
    if (!Write(models / "Fighter.glb", qm::tools::WriteGlb(body))) return 1;
    std::size_t pieceTriangles = 0;
    // The map visits names in sorted order, whatever order the directory gave them in. A name
    // without a design ends the run here, with the body and the pieces sorted before it already
    // written.
    for (const auto& [name, rarity] : rarities) {
        const qm::tools::PieceDesign* design = qm::tools::FindDesign(name);
        if (!design) {
            std::fprintf(stderr,
                         "make_models: no design for the equipment model '%s' an item names; add one to "
                         "tools/models (Helmets, Armours, Trousers or Weapons.cpp)\n",
                         name.c_str());
            return 1;
        }
        const qm::tools::ModelFile piece = qm::tools::MakePiece(*design, rarity);
        pieceTriangles += Triangles(piece);
        // FindDesign matched the name exactly, so the file is called after the design as well as
        // after the item's text.
        if (!Write(models / (name + ".glb"), qm::tools::WriteGlb(piece))) return 1;
    }
    fs::create_directories(models / "Props", error);
    if (error) {
        std::fprintf(stderr, "make_models: cannot make %s/Props: %s\n", models.c_str(),
                     error.message().c_str());
        return 1;
    }
    std::size_t propTriangles = 0;
    // Props come from their own table and are all built, whether or not an item exists; they take
    // no rarity.
    for (const qm::tools::PropDesign& design : qm::tools::PropDesigns()) {
        const qm::tools::ModelFile prop = qm::tools::MakeProp(design);
        propTriangles += Triangles(prop);
        if (!Write(models / "Props" / (std::string(design.name) + ".glb"), qm::tools::WriteGlb(prop)))
            return 1;
    }
    // Any failed piece has already returned, so rarities.size() is also the number of pieces
    // written. The average is a whole-number division (1000 triangles over 3 pieces print as 333),
    // and the test for an empty map keeps it from dividing by zero.
    std::printf(
        "make_models: the body (%zu triangles, %zu clips), %zu pieces (%zu triangles on average) and %zu "
        "props (%zu triangles) in %s\n",
        Triangles(body), body.clips.size(), rarities.size(),
        rarities.empty() ? std::size_t{0} : pieceTriangles / rarities.size(), qm::tools::PropDesigns().size(),
        propTriangles, models.c_str());
    return 0;
}
