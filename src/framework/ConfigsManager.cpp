#include "framework/ConfigsManager.h"

#include <cmath>
#include <utility>

#include "framework/XMLManager.h"
#include "platform/xml/Xml.h"

namespace qm {

void ConfigsManager::StartLoadConfig() {
    XMLManager* xml = XMLManager::instance();
    if (!xml) return;
    const std::pair<const char*, float*> fields[] = {
        {"MaxHpLvlUp", &MaxHpLvlUp},
        {"ChanceBleedingPerLevel", &ChanceBleedingPerLevel},
        {"CriticalChancePerLevel", &CriticalChancePerLevel},
        {"DamageIncreasePerLevel", &DamageIncreasePerLevel},
        {"IncreasedAttackSpeedPerLevel", &IncreasedAttackSpeedPerLevel},
        {"IncreasedMoveSpeedPerLevel", &IncreasedMoveSpeedPerLevel},
        {"MaxHpIncreasePerLevel", &MaxHpIncreasePerLevel},
        {"IncreaseVampirismEffectPerLevel", &IncreaseVampirismEffectPerLevel},
    };
    bool sawRoot = false;
    for (pugi::xml_node root : xml->Configs.children("Configs")) {
        sawRoot = true;
        for (const auto& [name, field] : fields) {
            // A missing element or a text that is no number is logged with the
            // document and the element's path; the value keeps what it had.
            pugi::xml_node element = Xml::RequireChild(root, name, XMLManager::kMainConfigs);
            if (!element) continue;
            std::optional<float> value = Xml::FloatText(element, XMLManager::kMainConfigs);
            if (!value) continue;
            // "NaN" and "INF" are numbers to XML, never balance values: one
            // would spread through every fighter's numbers.
            if (!std::isfinite(*value)) {
                Log::Error(std::string(XMLManager::kMainConfigs) + ": " + Xml::PathOf(element) + ": '" +
                           Xml::Text(element) + "' is not a finite number; the value stays as it was");
                continue;
            }
            *field = *value;
        }
    }
    // Every value stays 0 then: a designer needs to hear about it.
    if (!sawRoot) {
        Log::Error(std::string(XMLManager::kMainConfigs) +
                   ": the root element must be <Configs>; no balance value was read");
    }
}

}  // namespace qm
