/*
 * Loads models by resource path, shares them through a cache, and matches one model's joints to
 * another skeleton. Load finds and reads the file, then hands the bytes to Parse, which leaves the
 * decoding to GltfReader and logs a refusal. The cache is a plain static map with no lock, so
 * calls that touch it must not overlap.
 */
#include "platform/render/ModelAsset.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/render/GltfReader.h"
#include "platform/resources/Resources.h"
#include "platform/storage/FileIo.h"

namespace qm {
namespace {

// What every model was read as, failures included, so a missing model is
// logged once rather than once per fighter.
std::map<std::string, std::shared_ptr<const ModelAsset>, std::less<>>& Cache() {
    // The transparent comparator std::less<> lets find take a string_view without building a
    // string.
    static std::map<std::string, std::shared_ptr<const ModelAsset>, std::less<>> cache;
    return cache;
}

// Bind poses that agree this closely are one pose (units and matrix entries).
constexpr float kBindTolerance = 1e-3f;

}  // namespace

std::shared_ptr<const ModelAsset> ModelAsset::Load(std::string_view resourcePath) {
    auto& cache = Cache();
    if (const auto found = cache.find(resourcePath); found != cache.end()) return found->second;
    std::shared_ptr<const ModelAsset> asset;
    if (const std::optional<std::filesystem::path> file = Resources::Locate(resourcePath, ".glb")) {
        if (!FileExists(*file)) {
            Log::Error("ModelAsset: no model '" + std::string(resourcePath) + "' (" + file->string() +
                       " is missing; tools/make-models.sh builds the game's models)");
        } else if (const std::optional<std::string> bytes = ReadFile(*file)) {
            asset = Parse(*bytes, resourcePath);
        }
    }
    // Reached on every outcome, so a null result also sticks: a file added later is not noticed
    // until ClearCache.
    cache.emplace(std::string(resourcePath), asset);
    return asset;
}

std::shared_ptr<const ModelAsset> ModelAsset::Parse(std::string_view bytes, std::string_view source) {
    std::string error;
    std::shared_ptr<ModelAsset> asset = GltfReader::Read(bytes, source, error);
    if (!asset) Log::Error("ModelAsset: the model '" + std::string(source) + "' is refused: " + error);
    return asset;
}

// Models still held elsewhere stay alive through their shared pointers; a later Load makes a
// separate object.
void ModelAsset::ClearCache() { Cache().clear(); }

int ModelAsset::FindMesh(std::string_view name) const {
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        if (meshes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::vector<int>> ModelAsset::JointMapOnto(const Skeleton& target, std::string& error) const {
    if (!skeleton_) {
        error = "the model has no skeleton";
        return std::nullopt;
    }
    // Only joints that carry a positive weight have to match. A helmet weighted wholly to the head
    // can thus go onto a skeleton that lacks its other joints.
    std::vector<bool> used(skeleton_->joints.size(), false);
    for (const ModelMesh& mesh : meshes_)
        for (const ModelPrimitive& primitive : mesh.primitives)
            for (const SkinnedVertex& v : primitive.vertices)
                for (std::size_t k = 0; k < 4; ++k)
                    if (v.weights[k] > 0.0f) used[v.joints[k]] = true;
    // Unused joints keep the value 0, which is a filler and not a match; no vertex with a positive
    // weight leads to it.
    std::vector<int> map(skeleton_->joints.size(), 0);
    for (std::size_t j = 0; j < skeleton_->joints.size(); ++j) {
        if (!used[j]) continue;
        const Skeleton::Joint& own = skeleton_->joints[j];
        const int there = target.Find(own.name);
        if (there < 0) {
            error = "the skeleton has no joint '" + own.name + "'";
            return std::nullopt;
        }
        // A skinning matrix includes the inverse bind, so a joint with the right name but another
        // bind pose would pull the vertices out of place.
        if (!own.inverseBind.Near(target.joints[static_cast<std::size_t>(there)].inverseBind,
                                  kBindTolerance)) {
            error = "the joint '" + own.name + "' is bound in another pose";
            return std::nullopt;
        }
        map[j] = there;
    }
    return map;
}

}  // namespace qm
