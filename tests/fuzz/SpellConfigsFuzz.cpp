// The spell document, loaded as the battle scene loads it and read by every
// spell as it starts.
//
// Properties: every number a spell reads is finite; the numbers read, written
// back as a document, read back unchanged; reading never changes the document.

#include <charconv>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "framework/ConfigsManager.h"
#include "framework/XMLManager.h"
#include "platform/resources/Resources.h"
#include "platform/storage/FileIo.h"
#include "spells/Spell.h"
#include "support/HeadlessWorld.h"

namespace qm::fuzz {
namespace {

constexpr const char* kElements[] = {
    "Shield",     "Invulnerability", "Berserk",        "Acceleration", "Healing",      "CircularKick",
    "DeathBlow",  "VampireBlow",     "FrostExplosion", "PoisonAura",   "IceStorm",     "Jerk",
    "FieryLunge", "DeafeningWave",   "StunShot",       "IceBall",      "BloodySphere", "PowerWave"};
constexpr std::size_t kCount = std::size(kElements);
using Numbers = std::array<float, 3 * kCount>;  // modifier, cooldown, duration of each element

// A spell with no effect of its own: only the shared start that reads the numbers.
class Probe : public Spell {
public:
    void Read(std::string_view element) { StartSpell(Spells::shield, element); }
};

Numbers Load(const std::filesystem::path& root, std::string_view spellConfigs) {
    QM_FUZZ_CHECK(WriteFileAtomic(root / "XML" / "SpellConfigs.xml", spellConfigs));
    testing::HeadlessWorld world;
    GameObject* managers = world.Create("Managers");
    managers->AddComponent<ConfigsManager>();
    managers->AddComponent<XMLManager>();
    Numbers numbers{};
    for (std::size_t i = 0; i < kCount; ++i) {
        Probe* probe = world.Create(kElements[i])->AddComponent<Probe>();
        probe->Read(kElements[i]);
        numbers[3 * i] = probe->spellModifier;
        numbers[3 * i + 1] = probe->cooldown;
        numbers[3 * i + 2] = probe->duration;
    }
    return numbers;
}

std::string Number(float value) {
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

std::string Document(const Numbers& n) {
    std::string text = "<Configs>";
    for (std::size_t i = 0; i < kCount; ++i) {
        text += std::string("<") + kElements[i] + " SpellModifier=\"" + Number(n[3 * i]) + "\" Cooldown=\"" +
                Number(n[3 * i + 1]) + "\" Duration=\"" + Number(n[3 * i + 2]) + "\"/>";
    }
    return text + "</Configs>";
}

bool Same(const Numbers& a, const Numbers& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

}  // namespace
}  // namespace qm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    fuzz::StartInput();
    const std::string_view text = fuzz::Text(data, size);
    const std::filesystem::path root = fuzz::Scratch::Fresh("content");
    std::filesystem::create_directories(root / "XML");
    QM_FUZZ_CHECK(WriteFileAtomic(root / "XML" / "MainConfigs.xml", "<Configs/>"));
    Resources::SetContentRoot(root);

    const fuzz::Numbers first = fuzz::Load(root, text);
    for (float value : first) QM_FUZZ_CHECK(std::isfinite(value));
    QM_FUZZ_CHECK(ReadFile(root / "XML" / "SpellConfigs.xml") == std::string(text));
    QM_FUZZ_CHECK(fuzz::Same(fuzz::Load(root, fuzz::Document(first)), first));

    Resources::SetContentRoot({});
    return 0;
}
