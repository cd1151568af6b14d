/*
 * Writes the stored battle records into one column per mode. Enabling the window loads the records
 * afresh and passes them to Show, which pairs column i with record i, so both arrays must keep the
 * same mode order.
 */
#include "menu/RatingWindow.h"

#include <cmath>
#include <string>

#include "platform/ui/Text.h"

namespace qm {
namespace {

void SetLabel(const Ref<Text>& label, std::string text) {
    if (Text* live = label.Get()) live->SetText(std::move(text));
}

}  // namespace

std::string RatingWindow::BattleTime(float seconds) {
    // Negative, NaN and infinite lengths become 0; converting the last two to an integer would be
    // undefined.
    const long long whole = std::isfinite(seconds) && seconds > 0.0f ? static_cast<long long>(seconds) : 0;
    const long long rest = whole % 60;
    // 125.9 seconds gives 125 whole, 2 minutes and a rest of 5, so "2:05". Minutes do not roll
    // into hours: 3725 seconds reads "62:05".
    return std::to_string(whole / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void RatingWindow::OnEnable() { Show(BattleRecords::Load()); }

void RatingWindow::Show(const BattleRecords& records) {
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const BattleRecords::Mode& mode = records.modes[i];
        const ModeColumn& column = modes[i];
        const bool any = mode.battles > 0;
        if (GameObject* rows = column.records.Get()) rows->SetActive(any);
        if (GameObject* none = column.empty.Get()) none->SetActive(!any);
        // Written even while the rows are hidden, so no earlier figures stay in the labels.
        SetLabel(column.battles, std::to_string(mode.battles));
        SetLabel(column.longestBattle, BattleTime(mode.longestBattleSeconds));
        SetLabel(column.mostKills, std::to_string(mode.mostKills));
        SetLabel(column.highestLevel, std::to_string(mode.highestLevel));
    }
}

void RatingWindow::OnClone(const CloneMap& map) {
    for (ModeColumn& column : modes) {
        map.Remap(column.battles);
        map.Remap(column.longestBattle);
        map.Remap(column.mostKills);
        map.Remap(column.highestLevel);
        map.Remap(column.records);
        map.Remap(column.empty);
    }
}

}  // namespace qm
