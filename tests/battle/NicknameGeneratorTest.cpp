/*
 * Checks the built-in list of handles and the random draw from a generator's own list. ScriptOf
 * walks a UTF-8 handle character by character and sorts it by alphabet; one test tallies its
 * verdicts over the built-in list, and another checks it against handles with known answers. The
 * last two tests put a generator in a headless world, replace its list and draw from it, once with
 * three names and once with none.
 */
#include "battle/NicknameGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/Utf8.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

enum class Script { Latin, Cyrillic, Mixed, Neither };

bool IsLatinLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// Takes the whole Unicode block, because letters such as Ё (U+0401) and ё (U+0451) lie outside the
// run from А to я.
bool IsCyrillicLetter(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }
bool IsAllowedMark(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'_' || c == U'.' || c == U'-'; }

// Which alphabets a handle's letters come from; Neither for a handle with a
// character outside the two alphabets, digits and the three marks.
Script ScriptOf(std::string_view name) {
    bool latin = false, cyrillic = false;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = Utf8::SequenceLength(name, at);
        // A length of 0 marks bytes that form no character. Returning here also keeps the loop
        // finite, since adding 0 would never move past them.
        if (length == 0) return Script::Neither;
        const char32_t c = Utf8::Decode(name, at);
        at += length;
        if (IsLatinLetter(c)) {
            latin = true;
        } else if (IsCyrillicLetter(c)) {
            cyrillic = true;
        } else if (!IsAllowedMark(c)) {
            return Script::Neither;
        }
    }
    if (latin && cyrillic) return Script::Mixed;
    if (cyrillic) return Script::Cyrillic;
    // A handle without a single letter, such as "_77", ends here as Neither although its
    // characters are allowed.
    return latin ? Script::Latin : Script::Neither;
}

TEST(NicknameGeneratorTest, DefaultListHas276DistinctHandlesOfThreeToEighteenCharacters) {
    const std::vector<std::string>& names = NicknameGenerator::DefaultNicknames();
    EXPECT_EQ(names.size(), 276u);
    std::set<std::string> seen;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::size_t characters = Utf8::Length(name);
        EXPECT_GE(characters, 3u);
        EXPECT_LE(characters, 18u);
        // "Nox" and "NOX" would read as one name in the kill feed.
        std::string folded = name;
        // Folding byte by byte leaves Cyrillic text intact, because the bytes of a multi-byte
        // UTF-8 character never fall between A and Z.
        for (char& c : folded) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        EXPECT_TRUE(seen.insert(folded).second) << "listed twice, perhaps in other capitals";
    }
}

TEST(NicknameGeneratorTest, DefaultListIsMostlyLatinWithFifteenCyrillicAndOneMixed) {
    int latin = 0, cyrillic = 0, mixed = 0;
    for (const std::string& name : NicknameGenerator::DefaultNicknames()) {
        SCOPED_TRACE(name);
        switch (ScriptOf(name)) {
            case Script::Latin:
                ++latin;
                break;
            case Script::Cyrillic:
                ++cyrillic;
                break;
            case Script::Mixed:
                ++mixed;
                break;
            case Script::Neither:
                ADD_FAILURE() << "a character outside both alphabets, digits and _ . -";
                break;
        }
    }
    // The three counts add up to the 276 handles expected above, so adding a handle means changing
    // both tests.
    EXPECT_EQ(cyrillic, 15);
    EXPECT_EQ(mixed, 1);
    EXPECT_EQ(latin, 260);
}

// Byte counts would pass a twelve-letter Cyrillic name as 24 long: the
// lengths above must be counted in characters.
TEST(NicknameGeneratorTest, ClassifierCountsCharactersNotBytes) {
    struct Case {
        const char* name;
        Script script;
        std::size_t characters;
    };
    // The mixed handle has 3 + 1 + 9 = 13 characters but 22 bytes, so a byte count would fail
    // here. The space alone makes the last handle Neither.
    const Case cases[] = {
        {"Nightjar", Script::Latin, 8},       {"Болотник", Script::Cyrillic, 8},
        {"Pro_Нагибатор", Script::Mixed, 13}, {"Ghost_77", Script::Latin, 8},
        {"no space", Script::Neither, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScriptOf(c.name), c.script);
        EXPECT_EQ(Utf8::Length(c.name), c.characters);
    }
}

TEST(NicknameGeneratorTest, RandomNicknameComesFromTheSceneList) {
    testing::HeadlessWorld world(7);
    auto* generator = world.Create("Nicknames")->AddComponent<NicknameGenerator>();
    generator->nicknameMass = {"Alpha", "Bravo", "Charlie"};
    std::set<std::string> drawn;
    // Comparing whole sets proves two things: no foreign name is drawn, and none of the three is
    // left out. With even draws, missing one in 200 tries is practically impossible.
    for (int i = 0; i < 200; ++i) drawn.insert(generator->ReturnRandomNickname());
    EXPECT_EQ(drawn, (std::set<std::string>{"Alpha", "Bravo", "Charlie"}));
}

TEST(NicknameGeneratorTest, EmptyListGivesAnEmptyNameAndSaysWhy) {
    testing::HeadlessWorld world;
    auto* generator = world.Create("Nicknames")->AddComponent<NicknameGenerator>();
    generator->nicknameMass.clear();
    EXPECT_EQ(generator->ReturnRandomNickname(), "");
    EXPECT_TRUE(Log::Contains("nicknameMass is empty"));
}

}  // namespace
}  // namespace qm
