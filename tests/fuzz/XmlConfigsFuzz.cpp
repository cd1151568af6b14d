// The main configuration document, loaded as the battle scene loads it.
//
// Properties: every value read is a finite number; the values it accepts,
// written back as a document, read back unchanged; a second load gives the
// same values; reading never changes the document.

#include <charconv>
#include <cstring>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "framework/ConfigsManager.h"
#include "framework/XMLManager.h"
#include "platform/resources/Resources.h"
#include "platform/storage/FileIo.h"
#include "support/HeadlessWorld.h"

namespace qm::fuzz {
namespace {

// Turns arbitrary text into eight configuration values and checks them by loading and writing them
// again. Each Load puts a document on disk, builds a fresh world whose managers read it, and
// copies the fields out; Document goes the other way, from the array to text. Position in the
// array is the only link between a name and its value, so this list and the one Load returns must
// keep the same order.
constexpr const char* kNames[] = {"MaxHpLvlUp",
                                  "ChanceBleedingPerLevel",
                                  "CriticalChancePerLevel",
                                  "DamageIncreasePerLevel",
                                  "IncreasedAttackSpeedPerLevel",
                                  "IncreasedMoveSpeedPerLevel",
                                  "MaxHpIncreasePerLevel",
                                  "IncreaseVampirismEffectPerLevel"};
using Values = std::array<float, std::size(kNames)>;

Values Load(const std::filesystem::path& root, std::string_view mainConfigs) {
    QM_FUZZ_CHECK(WriteFileAtomic(root / "XML" / "MainConfigs.xml", mainConfigs));
    testing::HeadlessWorld world;
    GameObject* managers = world.Create("Managers");
    auto* c = managers->AddComponent<ConfigsManager>();
    managers->AddComponent<XMLManager>();
    // No frame is stepped before the fields are copied, so the document has to be loaded by the
    // time AddComponent returns.
    return {c->MaxHpLvlUp,
            c->ChanceBleedingPerLevel,
            c->CriticalChancePerLevel,
            c->DamageIncreasePerLevel,
            c->IncreasedAttackSpeedPerLevel,
            c->IncreasedMoveSpeedPerLevel,
            c->MaxHpIncreasePerLevel,
            c->IncreaseVampirismEffectPerLevel};
}

std::string Document(const Values& values) {
    std::string text = "<Configs>";
    for (std::size_t i = 0; i < values.size(); ++i) {
        char number[32];
        // Without a precision, to_chars writes the shortest text that parses back to the same
        // float, so 0.1f becomes 0.1 and the round trip can demand equal bits.
        const auto end = std::to_chars(number, number + sizeof number, values[i]).ptr;
        text += std::string("<") + kNames[i] + ">" + std::string(number, end) + "</" + kNames[i] + ">";
    }
    return text + "</Configs>";
}

bool Same(const Values& a, const Values& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

}  // namespace
}  // namespace qm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    fuzz::StartInput();
    const std::string_view text = fuzz::Text(data, size);
    const std::filesystem::path root = fuzz::Scratch::Fresh("content");
    std::filesystem::create_directories(root / "XML");
    // Load writes MainConfigs.xml alone, so the spell document is put in place here once, with no
    // entries.
    QM_FUZZ_CHECK(WriteFileAtomic(root / "XML" / "SpellConfigs.xml", "<Configs/>"));
    Resources::SetContentRoot(root);

    const fuzz::Values first = fuzz::Load(root, text);
    for (float value : first) QM_FUZZ_CHECK(std::isfinite(value));
    // This must come before the last Load, which replaces the file with the rewritten document.
    QM_FUZZ_CHECK(ReadFile(root / "XML" / "MainConfigs.xml") == std::string(text));
    QM_FUZZ_CHECK(fuzz::Same(fuzz::Load(root, text), first));
    QM_FUZZ_CHECK(fuzz::Same(fuzz::Load(root, fuzz::Document(first)), first));

    Resources::SetContentRoot({});
    return 0;
}
