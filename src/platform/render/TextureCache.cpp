/*
 * Loads PNG pictures into mipmapped GL textures on first request and keeps them by id until the
 * cache is destroyed. Later requests are answered from the map, failures included, so a missing
 * picture is searched for and logged once. A first load and the destructor both need a current GL
 * context.
 */
#include "platform/render/TextureCache.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/TextureName.h"
#include "platform/resources/Resources.h"

namespace qm {

TextureCache::~TextureCache() {
    const gl::Api& g = gl::api();
    for (auto& [id, texture] : textures_) {
        if (texture) g.DeleteTextures(1, &texture);
    }
}

GLuint TextureCache::Get(int id) {
    if (id <= 0) return 0;
    if (const auto found = textures_.find(id); found != textures_.end()) return found->second;
    // The entry starts at 0 and GenTextures fills it through this reference, so the early returns
    // below leave the 0 behind.
    GLuint& texture = textures_[id];  // a failure is remembered as 0
    const std::string& path = TextureName::Path(id);
    const std::optional<std::filesystem::path> file = Resources::Locate(path, ".png");
    std::error_code missing;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!file || !std::filesystem::is_regular_file(*file, missing)) {
        Log::Error("Renderer: no picture '" + path + "' (" + (file ? file->string() : "refused path") +
                   "); its surfaces are drawn in their flat colour");
        return 0;
    }
    const std::optional<Bitmap> picture = ReadPng(file->string());
    if (!picture || picture->empty()) return 0;  // ReadPng has said why
    const gl::Api& g = gl::api();
    g.GenTextures(1, &texture);
    g.ActiveTexture(GL_TEXTURE0);
    g.BindTexture(GL_TEXTURE_2D, texture);
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture->rgba.data());
    // The mipmap filter below needs the full chain; without it the texture would be incomplete.
    g.GenerateMipmap(GL_TEXTURE_2D);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Trilinear: the floor seen at a slant neither shimmers nor blurs to one colour.
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

}  // namespace qm
