// Recordings as text: both kinds read back as written, and what is not a
// whole recording is refused.

#include <gtest/gtest.h>

#include <string>

#include "app/ReplayFile.h"
#include "platform/input/KeyCode.h"

namespace qm {
namespace {

// Builds the recording that both tests start from: a battle with two frames and one key press on
// its tape. The refusal cases search its written text for literal lines such as "mode royale",
// "account-level 9" and "frames 2", so a value changed here needs the matching case changed too.
ReplayFile Battle() {
    ReplayFile file;
    file.kind = "battle";
    // Too large for 32 bits, so a reader that narrowed the seed would not give it back.
    file.seed = 12345678901234ULL;
    file.battle.seed = file.seed;
    file.battle.royale = true;
    file.battle.accountLevel = 9;
    file.battle.policy = LevelUpPolicy(LevelUpPolicy::Kind::spellsFirst);
    file.battle.maxMinutes = 1.5f;
    file.battle.fighters = 10;
    file.battle.ads = false;
    // Quotes, a percent sign and a line break, which must all survive being put into a format made
    // of lines.
    file.saveText = "{\"name\":\"50% off\"}\n";
    file.hash = "0123456789abcdef";
    file.tape.AddFrame(1.0f / 60.0f);
    file.tape.AddFrame(1.0f / 60.0f);
    InputEvent key;
    key.kind = InputEvent::Kind::Key;
    key.code = static_cast<int>(KeyCode::Alpha2);
    key.state = 1;
    file.tape.AddEvent(2, key);
    return file;
}

TEST(ReplayFileTest, BothKindsReadBackAsWritten) {
    ReplayFile run = Battle();
    run.kind = "run";
    run.scene = "battle_scene";
    run.prefsText = "{\"LoadSceneName\":\"battle_scene\"}";
    run.width = 1920;
    run.height = 1080;
    for (const ReplayFile& file : {Battle(), run}) {
        SCOPED_TRACE(file.kind);
        std::string error;
        const std::optional<ReplayFile> read = ReplayFile::Read(file.Write(), error);
        ASSERT_TRUE(read) << error;
        // Equal text covers whatever Write puts out, but a field it left out would be missing on
        // both sides. The field checks after the loop are there for that.
        EXPECT_EQ(read->Write(), file.Write());
        EXPECT_EQ(read->saveText, file.saveText);
        EXPECT_EQ(read->tape.events().size(), 1u);
    }
    std::string error;
    const ReplayFile read = *ReplayFile::Read(Battle().Write(), error);
    EXPECT_EQ(read.battle.seed, 12345678901234ULL);
    EXPECT_TRUE(read.battle.royale);
    EXPECT_EQ(read.battle.accountLevel, 9);
    EXPECT_EQ(read.battle.policy.kind(), LevelUpPolicy::Kind::spellsFirst);
    EXPECT_EQ(read.battle.fighters, 10);
    EXPECT_FALSE(read.battle.ads);
}

TEST(ReplayFileTest, WhatIsNotAWholeRecordingIsRefused) {
    const std::string good = Battle().Write();
    // Changes the first place where `from` stands. If the text no longer holds it, find gives npos
    // and replace throws, so a stale case cannot pass by testing the unchanged recording.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string text;
        const char* says;
    };
    // Each case spoils one thing in a good recording. `says` is only a fragment of the expected
    // message; where it is a quoted word, the error must name the line at fault.
    const Case cases[] = {
        {"", "not a recording"},
        {"quillmarsh-replay 2\n" + good.substr(good.find('\n') + 1), "not a recording"},
        {replaced("kind battle", "kind movie"), "'kind'"},
        {replaced("mode royale", "mode endless"), "'mode'"},
        {replaced("policy spells-first", "policy best"), "'policy'"},
        {replaced("account-level 9", "account-level -3"), "'account-level'"},
        {replaced("screen 1280x720", "screen 1280"), "'screen'"},
        {replaced("frames 2", ""), "cut short"},
        {good.substr(0, good.find("input\n")), "not a recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::string error;
        EXPECT_FALSE(ReplayFile::Read(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace qm
