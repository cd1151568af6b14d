#pragma once

#include <unordered_map>

#include "platform/render/Gl.h"

namespace qm {

/// The GL textures of the pictures renderers name (TextureName numbers):
/// each is read from content/ and uploaded with its mipmaps the first time
/// it is drawn, and kept while the cache lives. A picture that cannot be read
/// is logged once and gives 0, so its renderers draw in their flat colour.
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of picture `id` (repeating, trilinear), or 0.
    GLuint Get(int id);

private:
    std::unordered_map<int, GLuint> textures_;
};

}  // namespace qm
