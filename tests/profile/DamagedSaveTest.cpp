// One table of the ways a save file is found damaged on a player's machine
// (cut off, bytes lost or changed, edited by hand, written by something else)
// and what the game makes of each: a save read as it is, a save repaired
// member by member, or a file kept aside for a first-run profile. Whatever
// the damage, the game starts, the profile it plays with is within range,
// the file as found is never lost, and the next start reads the same profile.

#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "ProfileTestSupport.h"
#include "platform/json/Json.h"
#include "profile/SaveFile.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Decides which checks a row gets. Whole expects the file untouched and nothing set aside; the
// other two expect the original kept aside and a new save in its place. Whole and Repaired are
// then compared with the base save, Unusable with first-run values.
enum class Outcome { Whole, Repaired, Unusable };

// The worn ids, account level and volumes differ from what a first run gives (helmet 21 against
// 20, armor 3 against 0, level 4 against 1, volumes below 1), so a member that was reset can be
// told from one that was kept.
PlayerProfile::Save Base() {
    PlayerProfile::Save save;
    save.name = "Болотник";
    save.language = "EN";
    save.coins = 2500;
    save.diamonds = 7;
    save.accountLevel = 4;
    save.currentAccountLevelExp = 60;
    save.equipmentHelmet = 21;
    save.equipmentArmor = 3;
    save.equipmentPants = 41;
    save.equipmentWeapons = 62;
    for (int id : {0, 20, 40, 60, 21, 41, 62}) save.upgradeItemLvl[static_cast<std::size_t>(id)] = 1;
    // The worn armor has a level of its own, so the rows that damage the level table show whether
    // this entry was kept or lost.
    save.upgradeItemLvl[3] = 4;
    save.musicVolume = 0.5f;
    save.effectsVolume = 0.25f;
    return save;
}

// Comes from the game's own writer. The replacements below search this text literally, such as
// "accountLevel":4 with no space, and so depend on its compact form.
std::string BaseText() { return SaveFile::Write(Base()); }

// For damage that leaves valid JSON. The ordered type keeps the members in the order they were
// written, so the result differs from the base only by the edit.
std::string Edited(const std::function<void(ordered_json&)>& edit) {
    ordered_json save = *Json::Parse(BaseText(), "base");
    edit(save);
    return Json::Dump(save);
}

// The base text with its first `from` replaced by `to`.
std::string Replaced(std::string_view from, std::string_view to) {
    std::string text = BaseText();
    const std::size_t at = text.find(from);
    // Without this, a change in the save's format would turn a damage row into a test of an
    // undamaged file. ADD_FAILURE is used because the ASSERT macros return without a value and
    // cannot stand in a function that returns a string.
    if (at == std::string::npos) ADD_FAILURE() << "'" << from << "' is not in the save";
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Counts bytes, not characters, and rounds down: half of a 601-byte text is its first 300 bytes.
std::string Cut(double fraction) {
    const std::string text = BaseText();
    return text.substr(0, static_cast<std::size_t>(static_cast<double>(text.size()) * fraction));
}

// The C++ standard fixes the output of mt19937 for a given seed, so the same bytes come out on
// every platform and a failure can be repeated. The low eight bits of each draw are used.
std::string RandomBytes(unsigned seed, std::size_t size) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Writes the little-endian byte order mark and then a zero after each byte, so "{" becomes 7B 00.
std::string Utf16(std::string_view ascii) {
    std::string wide = "\xFF\xFE";
    for (char c : ascii) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

// One row of the table. Whole rows can leave out the last member, whose default changes nothing in
// the base save; Unusable rows do not use it.
struct Damage {
    // Also becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest demands.
    const char* name;
    // A function rather than a finished string, so the text is built while its own test runs and a
    // failed replacement is reported there.
    std::function<std::string()> text;
    Outcome outcome;
    /// The profile expected, from the base save (Whole and Repaired); an
    /// empty name stands for a first-run name drawn at random.
    std::function<void(PlayerProfile::Save&)> expected = [](PlayerProfile::Save&) {};
};

// What separates Unusable from Repaired is whether the text can be read as a JSON object at all.
// 1e400 is beyond the largest double, about 1.8e308, and costs the whole file;
// 9223372036854775808, which is 2 to the power 63, still parses and costs only the coins. Zero
// bytes are added through std::string or as a single char, because a plain literal would end at
// the first one.
const Damage kDamages[] = {
    // Cut off or never written: what a crash of a writer that did not replace
    // the file atomically, or a disk that lost its last blocks, leaves.
    {"Empty", [] { return std::string(); }, Outcome::Unusable},
    {"OnlyWhitespace", [] { return std::string(" \n\t\r\n"); }, Outcome::Unusable},
    {"ZeroBlock", [] { return std::string(4096, '\0'); }, Outcome::Unusable},
    {"OpeningBraceOnly", [] { return std::string("{"); }, Outcome::Unusable},
    {"CutInAKey", [] { return Cut(0.02); }, Outcome::Unusable},
    {"CutInTheLevelTable", [] { return Cut(0.5); }, Outcome::Unusable},
    {"CutBeforeTheLastBrace", [] { return BaseText().substr(0, BaseText().size() - 1); }, Outcome::Unusable},
    {"ZerosAfterTheText", [] { return BaseText() + std::string(512, '\0'); }, Outcome::Unusable},
    {"ASecondSaveAfterANul", [] { return BaseText() + '\0' + BaseText(); }, Outcome::Unusable},
    // Bytes changed.
    {"CommaBecameSemicolon", [] { return Replaced(",", ";"); }, Outcome::Unusable},
    {"QuoteLost", [] { return Replaced("\"coins\"", "\"coins"); }, Outcome::Unusable},
    {"BraceBecameBracket", [] { return "[" + BaseText().substr(1); }, Outcome::Unusable},
    {"InvalidUtf8InTheName", [] { return Replaced("Болотник", "Бо\xff\xfeтник"); }, Outcome::Unusable},
    {"CutInsideATwoByteCharacter", [] { return Replaced("\"Болотник\"", "\"Бол\xd0\""); }, Outcome::Unusable},
    {"LoneSurrogateEscape", [] { return Replaced("\"Болотник\"", "\"\\ud800\""); }, Outcome::Unusable},
    {"RawNewlineInAString", [] { return Replaced("Болотник", "Боло\nтник"); }, Outcome::Unusable},
    {"RandomBytes", [] { return RandomBytes(7, 600); }, Outcome::Unusable},
    {"GarbageAfterTheObject", [] { return BaseText() + "x"; }, Outcome::Unusable},
    {"TwoSavesInOneFile", [] { return BaseText() + BaseText(); }, Outcome::Unusable},
    // Not this game's file, or not JSON as it writes it.
    {"Array", [] { return std::string("[1,2,3]"); }, Outcome::Unusable},
    {"String", [] { return std::string("\"Quillmarsh\""); }, Outcome::Unusable},
    {"Number", [] { return std::string("2500"); }, Outcome::Unusable},
    {"Null", [] { return std::string("null"); }, Outcome::Unusable},
    {"Utf16", [] { return Utf16(BaseText()); }, Outcome::Unusable},
    {"WithComments", [] { return "/* my save */" + BaseText(); }, Outcome::Unusable},
    {"TrailingComma", [] { return BaseText().substr(0, BaseText().size() - 1) + ",}"; }, Outcome::Unusable},
    {"SingleQuotes", [] { return Replaced("\"EN\"", "'EN'"); }, Outcome::Unusable},
    {"NaNLiteral", [] { return Replaced("0.5", "NaN"); }, Outcome::Unusable},
    {"NumberBeyondDouble", [] { return Replaced("2500", "1e400"); }, Outcome::Unusable},
    {"NestedTooDeepInAMember",
     [] { return Replaced("\"Болотник\"", std::string(65, '[') + std::string(65, ']')); }, Outcome::Unusable},
    // Parsed, but members missing or wrong: every usable one is kept.
    {"ThePreferencesFile", [] { return std::string("{\"PlayerExp\":40}"); }, Outcome::Repaired,
     [](PlayerProfile::Save& s) {
         // Starts from an empty save instead of the base, since the file holds none of the save's
         // members. Its 40 must not turn up in the profile.
         s = PlayerProfile::Save{};
         s.language = "RU";  // from the device: Ukrainian
         s.name.clear();
         s.coins = PlayerProfile::kStartCoins;
         s.accountLevel = 1;
         s.equipmentHelmet = PlayerProfile::kStartHelmetId;
         s.equipmentArmor = PlayerProfile::kStartArmorId;
         s.equipmentPants = PlayerProfile::kStartPantsId;
         s.equipmentWeapons = PlayerProfile::kStartWeaponsId;
         // The level table falls back to the first-run level of each id, not to zeros, or the
         // player would lose the starting items.
         for (int id = 0; id < PlayerProfile::kItemCount; ++id)
             s.upgradeItemLvl[static_cast<std::size_t>(id)] = SaveFile::FirstRunItemLvl(id);
         s.musicVolume = s.effectsVolume = 1.0f;
     }},
    {"EveryMemberNull",
     [] {
         return Edited([](ordered_json& s) {
             // The keys stay and only their values go, unlike the row above where the keys are
             // absent. Both must lead to the same defaults. value() gives a reference into the
             // document, so the assignment changes the save itself.
             for (auto& member : s.items()) member.value() = nullptr;
         });
     },
     Outcome::Repaired,
     [](PlayerProfile::Save& s) {
         s.name.clear();
         s.language = "RU";
         s.coins = PlayerProfile::kStartCoins;
         // Has to be set here, as does the experience below: this row starts from the base save
         // with its 7 diamonds and 60 experience.
         s.diamonds = 0;
         s.accountLevel = 1;
         s.currentAccountLevelExp = 0;
         s.equipmentHelmet = PlayerProfile::kStartHelmetId;
         s.equipmentArmor = PlayerProfile::kStartArmorId;
         s.equipmentPants = PlayerProfile::kStartPantsId;
         s.equipmentWeapons = PlayerProfile::kStartWeaponsId;
         for (int id = 0; id < PlayerProfile::kItemCount; ++id)
             s.upgradeItemLvl[static_cast<std::size_t>(id)] = SaveFile::FirstRunItemLvl(id);
         s.musicVolume = s.effectsVolume = 1.0f;
     }},
    {"CoinsBeyondInt", [] { return Replaced("2500", "9223372036854775808"); }, Outcome::Repaired,
     [](PlayerProfile::Save& s) { s.coins = PlayerProfile::kStartCoins; }},
    {"CoinsAsAFraction", [] { return Replaced("2500", "2500.0"); }, Outcome::Repaired,
     [](PlayerProfile::Save& s) { s.coins = PlayerProfile::kStartCoins; }},
    {"NegativeVolume", [] { return Replaced("0.25", "-0.25"); }, Outcome::Repaired,
     [](PlayerProfile::Save& s) { s.effectsVolume = 0.0f; }},
    {"AccountLevelZero", [] { return Replaced("\"accountLevel\":4", "\"accountLevel\":0"); },
     Outcome::Repaired, [](PlayerProfile::Save& s) { s.accountLevel = 1; }},
    {"ItemIdPastTheCatalogue", [] { return Replaced("\"equipmentArmor\":3", "\"equipmentArmor\":100"); },
     Outcome::Repaired, [](PlayerProfile::Save& s) { s.equipmentArmor = PlayerProfile::kStartArmorId; }},
    {"LanguageInLowerCase", [] { return Replaced("\"EN\"", "\"en\""); }, Outcome::Repaired,
     [](PlayerProfile::Save& s) { s.language = "RU"; }},
    {"LevelTableAsAnObject",
     [] { return Edited([](ordered_json& s) {
              // Even though it gives item 3 the level it has in the base save, an object in place
              // of the array costs the whole table. In the next row a single entry is of the wrong
              // kind, and only that entry falls to 0.
              s["upgradeItemLvl"] = ordered_json::object({{"3", 4}});
          }); },
     Outcome::Repaired,
     [](PlayerProfile::Save& s) {
         for (int id = 0; id < PlayerProfile::kItemCount; ++id)
             s.upgradeItemLvl[static_cast<std::size_t>(id)] = SaveFile::FirstRunItemLvl(id);
     }},
    {"LevelTableEntryNested", [] { return Edited([](ordered_json& s) { s["upgradeItemLvl"][3] = {4}; }); },
     Outcome::Repaired, [](PlayerProfile::Save& s) { s.upgradeItemLvl[3] = 0; }},
    {"NameAsANumber", [] { return Replaced("\"Болотник\"", "7"); }, Outcome::Repaired,
     [](PlayerProfile::Save& s) { s.name.clear(); }},
    {"TheLastMemberLost", [] { return Edited([](ordered_json& s) { s.erase("effectsVolume"); }); },
     Outcome::Repaired, [](PlayerProfile::Save& s) { s.effectsVolume = 1.0f; }},
    // Whole, though not as the game writes it: read as it is and left alone.
    {"ByteOrderMark", [] { return "\xEF\xBB\xBF" + BaseText(); }, Outcome::Whole},
    {"PrettyPrinted", [] { return Json::Parse(BaseText(), "base")->dump(4); }, Outcome::Whole},
    {"MembersInAnotherOrder",
     [] {
         const ordered_json base = *Json::Parse(BaseText(), "base");
         ordered_json reversed = ordered_json::object();
         std::vector<std::string> keys;
         for (const auto& member : base.items()) keys.push_back(member.key());
         // Members of an ordered_json stay in the order they are inserted, so adding them from the
         // last key to the first reverses the file. The library's plain json type would sort them
         // by name instead.
         for (auto key = keys.rbegin(); key != keys.rend(); ++key) reversed[*key] = base[*key];
         return Json::Dump(reversed);
     },
     Outcome::Whole},
    {"AMemberOfAnotherVersion", [] { return Edited([](ordered_json& s) { s["tutorialDone"] = true; }); },
     Outcome::Whole},
    {"ADuplicateKeyTheLastOneCounts", [] { return Replaced("\"coins\":2500", "\"coins\":1,\"coins\":2500"); },
     Outcome::Whole},
    {"NameEscaped",
     [] { return Replaced("\"Болотник\"", "\"\\u0411\\u043e\\u043b\\u043e\\u0442\\u043d\\u0438\\u043a\""); },
     Outcome::Whole},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Damage.
// Failures then print the row's name instead of the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

std::vector<std::string> Matching(const std::vector<std::string>& names, std::string_view part) {
    std::vector<std::string> found;
    for (const std::string& name : names) {
        if (name.find(part) != std::string::npos) found.push_back(name);
    }
    return found;
}

// Whatever was read, the profile is one the game can play with.
void ExpectPlayable(const PlayerProfile::Save& save) {
    EXPECT_FALSE(save.name.empty());
    // The limit is in characters but size() counts bytes, and UTF-8 needs up to four for one
    // character. The base name, for instance, has 8 letters and takes 16 bytes.
    EXPECT_LE(save.name.size(), 4u * PlayerProfile::kNameCharacterLimit);
    EXPECT_TRUE(save.language == "RU" || save.language == "EN") << save.language;
    EXPECT_GE(save.accountLevel, 1);
    // An item id is also an index into the level table, so one outside 0 to kItemCount - 1 would
    // reach past its end.
    for (int id : {save.equipmentHelmet, save.equipmentArmor, save.equipmentPants, save.equipmentWeapons}) {
        EXPECT_GE(id, 0);
        EXPECT_LT(id, PlayerProfile::kItemCount);
    }
    for (int level : save.upgradeItemLvl) EXPECT_GE(level, 0);
    for (float volume : {save.musicVolume, save.effectsVolume}) {
        EXPECT_GE(volume, 0.0f);
        EXPECT_LE(volume, 1.0f);
    }
}

// ProfileTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DamagedSaveTest : public ProfileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSaveTest, StartsWithAPlayableProfileAndLosesNothingOfTheFileAsFound) {
    // Set before the first start and kept until the end of the test, so both starts see the same
    // device language. The fallback is then RU, which differs from the base save's EN.
    ScopedEnv language("LANGUAGE", "uk");
    const Damage& damage = GetParam();
    const std::string original = damage.text();
    PutSave(original);

    PlayerProfile* profile = CreateProfile();
    const PlayerProfile::Save played = profile->sv;
    ExpectPlayable(played);

    const std::vector<std::string> others = OtherFiles();
    EXPECT_TRUE(Matching(others, ".tmp-").empty());
    const std::vector<std::string> aside = Matching(others, ".corrupt-");
    if (damage.outcome == Outcome::Whole) {
        EXPECT_TRUE(aside.empty());
        EXPECT_EQ(OnDisk(), original) << "a whole save is not rewritten at start";
    } else {
        // An ASSERT, because the next line indexes the list and must not run when it is empty.
        ASSERT_EQ(aside.size(), 1u) << "the file as found is kept aside";
        EXPECT_EQ(ReadFile(data / aside[0]), original);
        const std::optional<SaveFile::Reading> written = SaveFile::Read(OnDisk(), "written");
        ASSERT_TRUE(written) << "a whole save replaces it";
        // Nothing left to repair means that the next start finds a whole save, which is why no
        // second file may be set aside at the end.
        EXPECT_TRUE(written->repaired.empty());
    }
    if (damage.outcome == Outcome::Unusable) {
        // Nothing is salvaged from a text that does not parse: a save that lacks just its closing
        // brace still gives the starting coins.
        EXPECT_EQ(played.coins, PlayerProfile::kStartCoins);
        EXPECT_EQ(played.accountLevel, 1);
        EXPECT_EQ(played.name.rfind("Player_", 0), 0u) << played.name;
    } else {
        PlayerProfile::Save expected = Base();
        damage.expected(expected);
        // A random name can only be checked by its prefix. It is then copied into the expected
        // save so that one comparison covers all the other members.
        if (expected.name.empty()) {
            EXPECT_EQ(played.name.rfind("Player_", 0), 0u) << played.name;
            expected.name = played.name;
        }
        EXPECT_EQ(played, expected);
    }

    Log::Clear();
    // Also proves that the random name was saved, since one drawn again at this start would most
    // likely differ.
    EXPECT_EQ(Restart()->sv, played) << "the next start reads the same profile";
    EXPECT_EQ(Matching(OtherFiles(), ".corrupt-"), aside) << "and keeps nothing more aside";
}

// The lambda names each test after its row, so one kind of damage can be picked out with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Damage, DamagedSaveTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& c) { return std::string(c.param.name); });

// A save that is a link to nowhere, or to a folder, is not followed: the link
// is kept aside like any unusable file and the target is not touched.
TEST_F(ProfileTest, ASaveThatIsALinkToNothingIsKeptAsideAndAFirstRunProfilePlays) {
    fs::create_directories(data);
    const fs::path folder = temp.Path() / "elsewhere";
    fs::create_directories(folder);
    for (const fs::path& target : {temp.Path() / "missing.json", folder}) {
        SCOPED_TRACE(target.string());
        // Each turn starts from an empty folder, so the link set aside in the first is not counted
        // in the second. remove_all deletes a link itself and does not follow it.
        fs::remove_all(data);
        fs::create_directories(data);
        fs::create_symlink(target, file);

        PlayerProfile* profile = Restart();
        EXPECT_EQ(profile->coins, PlayerProfile::kStartCoins);
        const std::vector<std::string> aside = Matching(OtherFiles(), ".corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // is_symlink looks at the link itself; exists() would follow it and report false for the
        // missing target.
        EXPECT_TRUE(fs::is_symlink(data / aside[0]));
        EXPECT_EQ(fs::read_symlink(data / aside[0]), target);
        EXPECT_TRUE(SaveFile::Read(OnDisk(), "written"));
    }
    // Checked after both turns: nothing was written through the link into the folder it pointed
    // to.
    EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
}  // namespace qm::test
