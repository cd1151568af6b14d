// What every effect leaves on the screen, drawn by the real renderer over a
// grey floor seen from the battle camera's angle.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GlWorld.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/EffectLook.h"
#include "presentation/FighterEffectLooks.h"
#include "presentation/FighterPresentation.h"
#include "presentation/ParticleController.h"
#include "presentation/ProjectileLooks.h"

namespace qm {
namespace {

using P = ParticleController;

// A grey with room above and below, shown exactly under white ambient light.
const Color kFloor = Color::FromBytes(115, 115, 115);
constexpr float kChanged = 14.0f / 255.0f;  // a channel this far from the floor is the effect's

// The colours an effect is told apart by, read from the average of the
// pixels it changed.
enum class Family { Gold, Green, Ice, Red, Blood, Crimson, Violet, Fire, Bright };

// Indexed by the enum's value, so the names must stay in the order in which Family declares them.
const char* Name(Family family) {
    const char* names[] = {"gold", "green", "ice", "red", "blood", "crimson", "violet", "fire", "bright"};
    return names[static_cast<int>(family)];
}

// The weights add up to 1, so a grey keeps its own value: the floor's luma is 115 / 255, about
// 0.45.
float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// The families overlap, so this answers whether a colour fits the one asked about, not which one
// it is. An orange of (0.9, 0.6, 0.2) passes as both Gold and Fire.
bool IsOf(Family family, Color c) {
    switch (family) {
        case Family::Gold:  // yellow to gold: red and green well over blue
            return c.r > c.b + 0.12f && c.g > c.b + 0.08f;
        case Family::Green:
            return c.g > c.r + 0.05f && c.g > c.b + 0.05f;
        case Family::Ice:  // pale blue
            // Blue may fall up to 0.01 short of green, so a cyan still counts as ice.
            return c.b > c.r + 0.04f && c.b >= c.g - 0.01f;
        case Family::Red:
            return c.r > c.g + 0.2f && c.r > c.b + 0.2f;
        case Family::Blood:  // dark red: red over the rest, and darker than the floor
            return c.r > c.g + 0.1f && c.r > c.b + 0.08f && Luma(c) < Luma(kFloor);
        case Family::Crimson:  // red with blue in it rather than green
            return c.r > c.g + 0.15f && c.b > c.g;
        case Family::Violet:
            return c.b > c.g + 0.1f && c.r > c.g;
        case Family::Fire:  // orange and bright
            return c.r > c.g && c.g > c.b + 0.05f && c.r > 0.7f;
        case Family::Bright:  // light of any tint, well above the floor
            // With the floor at 0.45, the average has to exceed a luma of about 0.60.
            return Luma(c) > Luma(kFloor) + 0.15f;
    }
    // Reached only by a value outside the enum, since every case above returns.
    return false;
}

class EffectsLookTest : public testing::GlWorld {
protected:
    void SetUp() override {
        GlWorld::SetUp();
        // The base fixture can skip or fail the test, and the scene must not be built in that
        // case.
        if (IsSkipped() || HasFatalFailure()) return;
        RenderSettings::SetAmbientLight(Color::white());
        GameObject* cam = Create("Camera");
        cam->transform().SetPosition({0.0f, 6.8f, -5.2f});  // the battle's view of a fighter
        cam->transform().LookAt(Vector3{0.0f, 1.0f, 0.0f});
        // The background matches the floor, so pixels beyond the floor's edge also read as
        // unchanged.
        cam->AddComponent<Camera>()->SetBackgroundColor(kFloor);
        GameObject* floor = Create("Floor");
        floor->transform().SetLocalScale(Vector3::one() * 4.0f);
        floor->AddComponent<MeshRenderer>(PrimitiveType::Plane, kFloor);
    }
    void TearDown() override {
        // Ambient light is a global setting that outlives the test, so the white set above is
        // replaced before the base tears down.
        RenderSettings::SetAmbientLight(Color::FromBytes(96, 104, 122));
        GlWorld::TearDown();
    }

    // The pixels an effect changed: how many, their average, and how many it darkened.
    struct Marks {
        int changed = 0;
        int darkened = 0;
        Color average;
    };
    static Marks Read(const Bitmap& image) {
        Marks marks;
        float r = 0, g = 0, b = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Color c = image.GetPixel(x, y);
                const float dr = c.r - kFloor.r, dg = c.g - kFloor.g, db = c.b - kFloor.b;
                // One channel is enough: a pixel of (115, 115, 130) is 15 steps off in blue and
                // counts, while (120, 120, 120) is only 5 off and is skipped.
                if (std::max({std::abs(dr), std::abs(dg), std::abs(db)}) < kChanged) continue;
                ++marks.changed;
                // Looks at the channel that fell furthest, leaving 2.5 steps for rounding: a drop
                // from 115 to 113 is ignored, one to 112 counts. Only pixels already counted as
                // changed get here.
                if (std::min({dr, dg, db}) < -2.5f / 255.0f) ++marks.darkened;
                r += c.r;
                g += c.g;
                b += c.b;
            }
        }
        // When nothing changed, the average keeps its default, which avoids dividing by zero; the
        // tests check the count as well.
        if (marks.changed > 0) {
            const auto n = static_cast<float>(marks.changed);
            marks.average = {r / n, g / n, b / n, 1};
        }
        return marks;
    }

    // True when every layer of the effect adds light.
    static bool AllAdditive(const std::vector<EffectLayer>& layers) {
        // An empty list passes as additive.
        for (const EffectLayer& layer : layers) {
            if (layer.look.settings().blend != ParticleSystem::Blend::Additive) return false;
        }
        return true;
    }
};

struct Case {
    const char* name;
    std::function<void(ParticleController&)> play;  // empty: the layers play on waking
    int frames;
    Family family;
};

// An unknown name gives an empty list, which AllAdditive accepts, so a misspelt name would hold
// its effect to the never-darkens rule. The names in the test's table must match those of
// FighterEffectLooks.
std::vector<EffectLayer> FighterLayers(const char* name) {
    for (const FighterEffectLook& look : FighterEffectLooks()) {
        if (std::string(look.name) == name) return look.layers;
    }
    return {};
}

TEST_F(EffectsLookTest, EachEffectLeavesItsOwnColourWhereItPlays) {
    // These two wrap the hooks so that both signatures fit the same table. A switched effect is
    // turned on and never off; destroying its fighter ends it.
    const auto on = [](void (P::*hook)(bool)) { return [hook](P& fx) { (fx.*hook)(true); }; };
    const auto once = [](void (P::*hook)()) { return [hook](P& fx) { (fx.*hook)(); }; };
    const Case fighterCases[] = {
        {"lvlUpParticle", once(&P::LvlUpEffect), 12, Family::Gold},
        {"healStream", once(&P::HealStreamEffect), 40, Family::Green},
        {"invulnerability", on(&P::InvulnerabilityEffect), 40, Family::Gold},
        {"shield", on(&P::ShieldEffect), 40, Family::Ice},
        {"berserk", on(&P::BerserkEffect), 40, Family::Red},
        {"acceleration", on(&P::AccelerationEffect), 30, Family::Bright},
        {"poisonAura", on(&P::PoisonAuraEffect), 60, Family::Green},
        {"frostExplosion", once(&P::FrostExplosionEffect), 10, Family::Ice},
        {"freezingEffect", on(&P::FreezingEffect), 40, Family::Ice},
        {"iceStorm", on(&P::IceStormEffect), 60, Family::Ice},
        {"circularKick", once(&P::CircularKickEffect), 6, Family::Bright},
        {"deathBlow", once(&P::DeathBlowEffect), 12, Family::Blood},
        {"vampireBlow", once(&P::VampireBlowEffect), 20, Family::Crimson},
        {"stun", on(&P::StunEffect), 40, Family::Gold},
        {"jerk", on(&P::JerkEffect), 20, Family::Bright},
        {"fieryLunge", on(&P::FieryLungeEffect), 15, Family::Fire},
        {"deafeningWave", on(&P::DeafeningWaveEffect), 20, Family::Violet},
    };
    for (const Case& c : fighterCases) {
        SCOPED_TRACE(c.name);
        GameObject* fighter = Create("Fighter");
        ParticleController* effects = FighterPresentation::AddParticleEffects(*fighter);
        c.play(*effects);
        // Runs one step fewer than the case's frame number, for instance 11 for lvlUpParticle's
        // 12, before the picture is taken.
        for (int i = 1; i < c.frames; ++i) engine->Step(1.0f / 60.0f);
        const Marks marks = Read(Frame());
        EXPECT_GT(marks.changed, 120) << "the effect is plain to see";
        EXPECT_TRUE(IsOf(c.family, marks.average))
            << Name(c.family) << " expected, the effect's pixels average (" << marks.average.r * 255 << ", "
            << marks.average.g * 255 << ", " << marks.average.b * 255 << ")";
        // Additive blending can only raise a channel, so any darkened pixel would mean a layer is
        // drawn in another way. Effects with at least one layer of another blend are exempt.
        if (AllAdditive(FighterLayers(c.name))) {
            EXPECT_EQ(marks.darkened, 0) << "added light never darkens";
        }
        // Removed at once so that no particles of this effect are left in the next case's picture.
        Object::DestroyImmediate(fighter);
    }
}

TEST_F(EffectsLookTest, EachProjectileTrailsAndBurstsInItsOwnColour) {
    const struct {
        const char* name;
        ProjectileLook look;
        Family family;
    } projectiles[] = {
        {"StunShot", StunShotLook(), Family::Gold},
        {"IceBall", IceBallLook(), Family::Ice},
        {"BloodySphere", BloodySphereLook(), Family::Blood},
        {"PowerWave", PowerWaveLook(), Family::Violet},
    };
    for (const auto& p : projectiles) {
        // Trail and burst each get a new object, so the pixels of one never mix into the average
        // of the other.
        for (const bool burst : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (burst ? " burst" : " trail"));
            const std::vector<EffectLayer>& layers = burst ? p.look.burst : p.look.trail;
            GameObject* shot = Create(p.name);
            shot->transform().SetPosition({-1.5f, 1.0f, 0.0f});
            // No hook is called for projectiles; the layers have to start by themselves once
            // built.
            BuildEffect(*shot, layers, true);
            // A trail is seen in flight, crossing the view; a burst at its height, early.
            for (int i = 1; i < (burst ? 8 : 20); ++i) {
                // Moves 8 units a second. The 19 steps cover about 2.5 units, from x = -1.5 to
                // about 1.0, so the trail passes through the middle of the view. The move comes
                // before the step, so each frame already emits from the new place. A burst stays
                // put for its 7 steps.
                if (!burst) shot->transform().Translate(Vector3::right() * (8.0f / 60.0f), Space::World);
                engine->Step(1.0f / 60.0f);
            }
            const Marks marks = Read(Frame());
            EXPECT_GT(marks.changed, 100);
            EXPECT_TRUE(IsOf(p.family, marks.average))
                << Name(p.family) << " expected, the pixels average (" << marks.average.r * 255 << ", "
                << marks.average.g * 255 << ", " << marks.average.b * 255 << ")";
            if (AllAdditive(layers)) {
                EXPECT_EQ(marks.darkened, 0) << "added light never darkens";
            }
            // Clears the view before the next picture, as for the fighters.
            Object::DestroyImmediate(shot);
        }
    }
}

}  // namespace
}  // namespace qm
