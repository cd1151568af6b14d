#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace qm {

class ModelAsset;

/// Turns the bytes of a .glb into a ModelAsset (through tinygltf), checking
/// every accessor against its buffer before reading it. A fault gives
/// nullptr and `error` names the element and what was expected.
class GltfReader {
public:
    static std::shared_ptr<ModelAsset> Read(std::string_view bytes, std::string_view source,
                                            std::string& error);
};

}  // namespace qm
