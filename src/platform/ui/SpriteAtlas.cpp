/*
 * Loads atlas indexes from JSON and hands out their sprites by name. Get looks in a process-wide
 * cache first, then reads the index through Resources and passes it to Parse; FindSprite joins Get
 * and GetSprite. Parse refuses the whole atlas when the picture's name, its size or the sprite
 * array is bad, but leaves out just the entry when a single sprite is. Failed loads and lookups
 * are logged and give null.
 */
#include "platform/ui/SpriteAtlas.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/resources/Resources.h"

namespace qm {
namespace {

// Root and name together form the key, so after the content root changes the same name is read
// anew rather than served from the old root.
struct CacheEntry {
    std::string root;  // content root the atlas was read from
    std::string name;
    std::shared_ptr<const SpriteAtlas> atlas;  // null: failed, already logged
};

std::vector<CacheEntry>& Cache() {
    static std::vector<CacheEntry> cache;
    return cache;
}

// A picture name must stay beside its index: no absolute path, no "..".
bool SafePictureName(std::string_view file) {
    // A backslash is refused outright because the loop below splits on '/' alone and would take
    // "..\a.png" for one ordinary part.
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The <= gives a trailing '/' one more pass: "a/" yields "a" and then an empty part, which is
    // refused.
    while (start <= file.size()) {
        std::size_t end = file.find('/', start);
        if (end == std::string_view::npos) end = file.size();
        std::string_view part = file.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Get(std::string_view name) {
    std::string root = Resources::ContentRoot().string();
    for (const CacheEntry& entry : Cache()) {
        if (entry.root == root && entry.name == name) return entry.atlas;
    }
    std::shared_ptr<const SpriteAtlas> loaded;
    std::string resource = "UI/" + std::string(name);
    // "GUI" is looked up as "UI/GUI"; a '/' in the name would reach into another folder.
    if (name.empty() || name.find('/') != std::string_view::npos) {
        Log::Error("SpriteAtlas: '" + std::string(name) + "' is not an atlas name");
    } else if (std::optional<std::string> text = Resources::LoadText(resource)) {
        if (std::optional<SpriteAtlas> parsed = Parse(*text, name, resource)) {
            loaded = std::make_shared<const SpriteAtlas>(std::move(*parsed));
        }
    }
    if (!loaded)
        Log::Error("SpriteAtlas: atlas '" + std::string(name) +
                   "' is not available; its sprites read as none");
    // Failures are cached too, as null, so a missing atlas is neither read nor logged again until
    // ClearCache.
    Cache().push_back({std::move(root), std::string(name), loaded});
    return loaded;
}

std::shared_ptr<const Sprite> SpriteAtlas::FindSprite(std::string_view atlas, std::string_view sprite) {
    std::shared_ptr<const SpriteAtlas> found = Get(atlas);
    if (!found) return nullptr;
    return found->GetSprite(sprite);
}

// Drops just the cache's own references: atlases and sprites already handed out live on through
// their shared_ptr, and the next Get builds new objects.
void SpriteAtlas::ClearCache() { Cache().clear(); }

std::optional<SpriteAtlas> SpriteAtlas::Parse(std::string_view text, std::string_view atlasName,
                                              std::string_view source) {
    std::optional<nlohmann::ordered_json> document = Json::Parse(text, source);
    if (!document) return std::nullopt;
    if (!document->is_object()) {
        Log::Error(std::string(source) +
                   ": an atlas index is a JSON object with \"image\", \"width\", \"height\" and \"sprites\"");
        return std::nullopt;
    }
    std::optional<std::string> image = Json::GetString(*document, "image", source);
    std::optional<int> width = Json::GetInt(*document, "width", source);
    std::optional<int> height = Json::GetInt(*document, "height", source);
    if (!image || !SafePictureName(*image)) {
        Log::Error(std::string(source) +
                   ": \"image\" must name the picture file beside the index (no '..', no absolute path)");
        return std::nullopt;
    }
    if (!width || !height || *width <= 0 || *height <= 0) {
        Log::Error(std::string(source) +
                   ": \"width\" and \"height\" must give the picture size in pixels, above 0");
        return std::nullopt;
    }

    SpriteAtlas atlas;
    atlas.name_ = std::string(atlasName);
    // Keeps everything up to and including the last '/': "UI/GUI" gives "UI/", so an image
    // "gui.png" becomes "UI/gui.png". Without a '/' the folder is empty.
    std::string_view folder =
        source.substr(0, source.rfind('/') == std::string_view::npos ? 0 : source.rfind('/') + 1);
    atlas.texture_ = std::string(folder) + *image;
    atlas.width_ = *width;
    atlas.height_ = *height;

    const nlohmann::ordered_json* sprites = Json::GetArray(*document, "sprites", source);
    if (!sprites) {
        Log::Error(std::string(source) + ": \"sprites\" must be an array of sprite entries");
        return std::nullopt;
    }
    std::size_t index = 0;
    for (const nlohmann::ordered_json& entry : *sprites) {
        // The index counts skipped entries as well, so the number in a message is the entry's
        // place in the array, from 0.
        std::string where = std::string(source) + ": sprites[" + std::to_string(index++) + "]";
        if (!entry.is_object()) {
            Log::Error(where + " is not an object; left out");
            continue;
        }
        std::optional<std::string> name = Json::GetString(entry, "name", where);
        std::optional<int> x = Json::GetInt(entry, "x", where);
        std::optional<int> y = Json::GetInt(entry, "y", where);
        std::optional<int> w = Json::GetInt(entry, "width", where);
        std::optional<int> h = Json::GetInt(entry, "height", where);
        if (!name || name->empty() || !x || !y || !w || !h) {
            Log::Error(where + " needs \"name\", \"x\", \"y\", \"width\" and \"height\"; left out");
            continue;
        }
        where += " '" + *name + "'";
        // Subtracting avoids the overflow that x + width could cause with huge numbers; the
        // earlier tests have already made the size positive. In a picture 256 wide, a sprite 64
        // wide may start at 192 at most.
        if (*w <= 0 || *h <= 0 || *x < 0 || *y < 0 || *x > atlas.width_ - *w || *y > atlas.height_ - *h) {
            Log::Error(where + ": its region lies outside the " + std::to_string(atlas.width_) + "x" +
                       std::to_string(atlas.height_) + " picture; left out");
            continue;
        }
        SpriteBorder border;
        if (entry.contains("border")) {
            const nlohmann::ordered_json* b = Json::GetObject(entry, "border", where);
            std::optional<int> left = b ? Json::GetInt(*b, "left", where) : std::nullopt;
            std::optional<int> bottom = b ? Json::GetInt(*b, "bottom", where) : std::nullopt;
            std::optional<int> right = b ? Json::GetInt(*b, "right", where) : std::nullopt;
            std::optional<int> top = b ? Json::GetInt(*b, "top", where) : std::nullopt;
            // A side that gives no integer counts as 0. The entry is dropped for a border
            // GetObject does not return, a negative side, or sides too large: 16 + 16 fit a width
            // of 32, 16 + 17 do not.
            border = {left.value_or(0), bottom.value_or(0), right.value_or(0), top.value_or(0)};
            if (!b || border.left < 0 || border.bottom < 0 || border.right < 0 || border.top < 0 ||
                border.left + border.right > *w || border.top + border.bottom > *h) {
                Log::Error(where +
                           ": \"border\" must hold left, bottom, right, top of 0 or more that fit in the "
                           "sprite; left out");
                continue;
            }
        }
        // Tested after the other checks, so a faulty entry does not reserve its name and a later
        // good one can still use it.
        if (atlas.sprites_.contains(*name)) {
            Log::Error(where + ": the name is already used in this atlas; the first entry is kept");
            continue;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = *name;
        // Each sprite repeats the atlas name and picture data, so it can be used after the atlas
        // itself is gone.
        sprite->atlas = atlas.name_;
        sprite->texture = atlas.texture_;
        sprite->textureWidth = atlas.width_;
        sprite->textureHeight = atlas.height_;
        sprite->x = *x;
        sprite->y = *y;
        sprite->width = *w;
        sprite->height = *h;
        sprite->border = border;
        atlas.sprites_.emplace(*name, std::move(sprite));
    }
    return atlas;
}

std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto found = sprites_.find(name);
    if (found != sprites_.end()) return found->second;
    // Logged on every miss, unlike a missing atlas; Contains asks the same question silently.
    Log::Error("SpriteAtlas '" + name_ + "': no sprite named '" + std::string(name) + "'");
    return nullptr;
}

bool SpriteAtlas::Contains(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }

std::vector<std::string> SpriteAtlas::spriteNames() const {
    std::vector<std::string> names;
    names.reserve(sprites_.size());
    for (const auto& [name, sprite] : sprites_) names.push_back(name);
    return names;
}

}  // namespace qm
