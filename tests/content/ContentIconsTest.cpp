// The shipped "Icons" and "GUI" atlases against what the game asks of them:
// a picture for every spell, upgrade and catalogue piece and nothing else, a
// frame for every rarity, and no two icons so alike that a player could
// take one for another.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "framework/Spells.h"
#include "framework/Upgrads.h"
#include "platform/core/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/resources/Resources.h"
#include "platform/ui/SpriteAtlas.h"
#include "profile/EquipmentCatalogue.h"
#include "profile/Rarity.h"

namespace qm {
namespace {

// Every name the game asks the "Icons" atlas for, with who asks.
std::map<std::string, std::string> WantedIcons() {
    std::map<std::string, std::string> wanted;
    for (std::string_view name : Spells::kNames) wanted.emplace(std::string(name), "spell");
    for (std::string_view name : Upgrads::kNames) wanted.emplace(std::string(name), "upgrade");
    for (EquipmentType::EquipmentPart part : EquipmentType::kParts) {
        for (const TextResource& resource : Resources::LoadAll(EquipmentCatalogue::Folder(part))) {
            const EquipmentItemReading reading = EquipmentCatalogue::ReadItem(resource.text, resource.path);
            if (reading.item) wanted.emplace(reading.item->spriteItem, resource.path);
        }
    }
    return wanted;
}

TEST(ContentIcons, EverySpellUpgradeAndPieceHasAnIconAndNoIconIsLeftOver) {
    Log::SetEcho(false);
    const auto atlas = SpriteAtlas::Get("Icons");
    ASSERT_NE(atlas, nullptr) << "content/UI/Icons.json does not load";
    const std::map<std::string, std::string> wanted = WantedIcons();
    ASSERT_GT(wanted.size(), static_cast<std::size_t>(Spells::kCount + Upgrads::kCount))
        << "no catalogue found";
    for (const auto& [name, asker] : wanted)
        EXPECT_TRUE(atlas->Contains(name)) << asker << " asks for \"" << name << "\", which Icons.json lacks";
    for (const std::string& name : atlas->spriteNames())
        EXPECT_TRUE(wanted.count(name)) << "\"" << name << "\" in Icons.json is shown by nothing";
}

TEST(ContentIcons, EveryRarityHasItsFrame) {
    Log::SetEcho(false);
    const auto gui = SpriteAtlas::Get("GUI");
    ASSERT_NE(gui, nullptr);
    for (std::string_view rarity : Rarity::kNames) {
        const std::string frame = "rarity_" + std::string(rarity);
        const auto sprite = gui->GetSprite(frame);
        ASSERT_TRUE(sprite) << frame;
        EXPECT_TRUE(sprite->border.any()) << frame << " is drawn sliced, so it needs a border";
    }
}

// How unlike two icons are: the mean colour difference over their pixels,
// each composited over the same dark ground (0 alike .. 3).
float Unlikeness(const Bitmap& atlas, const Sprite& a, const Sprite& b) {
    const Color ground = Color::FromBytes(20, 30, 26);
    float sum = 0.0f;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const Color p = atlas.GetPixel(a.x + x, a.y + y), q = atlas.GetPixel(b.x + x, b.y + y);
            const Color pa = Color::Lerp(ground, p, p.a), qa = Color::Lerp(ground, q, q.a);
            sum += std::abs(pa.r - qa.r) + std::abs(pa.g - qa.g) + std::abs(pa.b - qa.b);
        }
    }
    return sum / static_cast<float>(a.width * a.height);
}

TEST(ContentIcons, NoTwoIconsLookAlike) {
    Log::SetEcho(false);
    const auto atlas = SpriteAtlas::Get("Icons");
    ASSERT_NE(atlas, nullptr);
    const std::optional<Bitmap> picture = ReadPng((Resources::ContentRoot() / atlas->texture()).string());
    ASSERT_TRUE(picture);
    const std::vector<std::string> names = atlas->spriteNames();
    // Below this, two pieces in the same colours differ only in a detail
    // (measured: the most alike pair of the shipped icons, the mace and the
    // war hammer, stands at 0.12).
    constexpr float kLeast = 0.06f;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto a = atlas->GetSprite(names[i]);
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            const auto b = atlas->GetSprite(names[j]);
            ASSERT_EQ(a->width, b->width) << "every icon is drawn at one size";
            ASSERT_EQ(a->height, b->height);
            EXPECT_GT(Unlikeness(*picture, *a, *b), kLeast)
                << names[i] << " and " << names[j] << " look alike";
        }
    }
}

}  // namespace
}  // namespace qm
