// The real executable playing battles by itself: the lines `--simulate`
// writes, the same lines whatever the number of processes, and recordings
// that replay to the same end headless and in the window.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestFiles.h"

#ifndef QM_GAME_EXECUTABLE
#error "QM_GAME_EXECUTABLE must name the game's executable"
#endif

namespace qm {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The code stays -1 when the pipe could not be opened or the game did not exit normally, so it
// never passes for a real exit code.
struct Ran {
    int code = -1;
    std::string out;
};

// The game with `arguments`; standard output kept, standard error dropped.
Ran Game(const std::string& arguments) {
    // Only the executable's path is quoted here. The arguments reach the shell as they are, so
    // callers quote their own paths.
    const std::string command = std::string("'") + QM_GAME_EXECUTABLE + "' " + arguments + " 2>/dev/null";
    Ran ran;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return ran;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) ran.out.append(buffer, n);
    // Called only after the output has been read to its end; pclose waits for the game, which
    // could otherwise be stuck writing to a full pipe.
    const int status = pclose(pipe);
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// A line break at the very end adds no empty line, so the tests can count the lines exactly.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The battles' lines without the wall time, which is the one field a run
// does not repeat, in seed order.
std::vector<std::string> BattleLines(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& line : Lines(text)) {
        // With exceptions turned off, text that is not JSON gives a discarded value, which the
        // object check then skips.
        Json record = Json::parse(line, nullptr, false);
        if (!record.is_object() || record.contains("summary")) continue;
        record.erase("wallSeconds");
        lines.push_back(record.dump());
    }
    // Several processes may finish in any order, so the printed order says nothing. Sorting both
    // runs' lines the same way makes them comparable.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// An empty DISPLAY counts as none, the same as an unset one.
bool HaveDisplay() { return std::getenv("DISPLAY") && *std::getenv("DISPLAY"); }

TEST(SimulateEndToEndTest, EachBattleIsALineWithWhatItCameToAndASummaryFollows) {
    const Ran ran = Game("--simulate 3 --jobs 2 --seed 7 --max-minutes 1.5 --policy greedy-damage");
    ASSERT_EQ(ran.code, 0) << ran.out;
    const std::vector<std::string> lines = Lines(ran.out);
    ASSERT_EQ(lines.size(), 4u) << ran.out;
    std::vector<std::uint64_t> seeds;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i]);
        const Json record = Json::parse(lines[i], nullptr, false);
        ASSERT_TRUE(record.is_object());
        for (const char* field : {"seed", "mode", "accountLevel", "policy", "duration", "end", "kills",
                                  "deaths", "level", "levelTimes", "picks", "coins", "exp", "finalDeath",
                                  "ticks", "wallSeconds", "player", "bots", "hash"})
            EXPECT_TRUE(record.contains(field)) << field;
        // Gathered in printed order and sorted after the loop, because two jobs need not finish in
        // seed order. Three battles from seed 7 must use 7, 8 and 9.
        seeds.push_back(record["seed"].get<std::uint64_t>());
        EXPECT_EQ(record["mode"], "deadly");
        EXPECT_EQ(record["policy"], "greedy-damage");
        // The limit of 1.5 minutes is 90 seconds, with half a second of slack.
        EXPECT_LE(record["duration"].get<double>(), 90.5);
        EXPECT_GT(record["ticks"].get<int>(), 0);
        const std::string end = record["end"];
        EXPECT_TRUE(end == "death" || end == "time") << end;
        EXPECT_EQ(record["finalDeath"].is_object(), end == "death");
        // A battle stopped by the clock never reached its end, which pays.
        const int perKill = end == "death" ? (record["doubled"].get<bool>() ? 80 : 40) : 0;
        // Five kills pay 200 coins after a death, 400 if doubled, and 0 when the clock stopped the
        // battle.
        EXPECT_EQ(record["coins"].get<int>(), perKill * record["kills"].get<int>());
        for (const Json& pick : record["picks"]) {
            EXPECT_TRUE(pick["kind"] == "spell" || pick["kind"] == "upgrade") << pick.dump();
            // No choice is offered for the level a fighter starts at, so the first pick belongs to
            // level 2.
            EXPECT_GE(pick["level"].get<int>(), 2);
        }
    }
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(seeds, (std::vector<std::uint64_t>{7, 8, 9}));
    // The summary must come last, after every battle's line.
    const Json summary = Json::parse(lines[3], nullptr, false);
    ASSERT_TRUE(summary.is_object()) << lines[3];
    EXPECT_EQ(summary["summary"], true);
    EXPECT_EQ(summary["battles"], 3);
    EXPECT_EQ(summary["played"], 3);
    EXPECT_EQ(summary["failed"], 0);
    EXPECT_EQ(summary["jobs"], 2);
}

TEST(SimulateEndToEndTest, OneProcessOrFourGiveTheSameBattles) {
    const Ran one = Game("--simulate 4 --jobs 1 --seed 21 --max-minutes 1 --mode royale");
    const Ran four = Game("--simulate 4 --jobs 4 --seed 21 --max-minutes 1 --mode royale");
    ASSERT_EQ(one.code, 0);
    ASSERT_EQ(four.code, 0);
    const std::vector<std::string> a = BattleLines(one.out);
    // Checked first, since two runs that both printed nothing would also compare equal.
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(a, BattleLines(four.out));
}

// gtest makes a new fixture object for each test, so each one has a temporary folder of its own
// and recordings cannot mix.
class RecordingTest : public ::testing::Test {
protected:
    fs::path File(const char* name) const { return folder.Path() / name; }
    // A file that cannot be opened reads as empty text, so callers notice it only through what
    // they look for in the text.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    test::ScopedTempDir folder;
};

TEST_F(RecordingTest, ARecordedBattleReplaysToItsEndAndAChangedOneDoesNot) {
    const fs::path file = File("battle.qmreplay");
    const Ran recorded = Game("--simulate 1 --seed 5 --max-minutes 3 --record '" + file.string() + "'");
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    const Json line = Json::parse(Lines(recorded.out).at(0), nullptr, false);
    const std::string hash = line["hash"];

    const Ran replayed = Game("--headless --replay '" + file.string() + "'");
    EXPECT_EQ(replayed.code, 0) << replayed.out;
    // The hash comes from the line printed while recording, which ties the replay to that very
    // battle and not merely to some matching end.
    EXPECT_NE(replayed.out.find("end as recorded (" + hash + ")"), std::string::npos) << replayed.out;

    // The first stick move of the recording turned round: the battle goes otherwise.
    std::string text = Read(file);
    // The leading line break makes sure that "a" begins a line and is not found inside another
    // one.
    const std::size_t axis = text.find("\na ");
    ASSERT_NE(axis, std::string::npos);
    // Searching backwards from the end of that line finds the space before its last field, which
    // is the value to turn round.
    const std::size_t value = text.rfind(' ', text.find('\n', axis + 1));
    const std::size_t end = text.find('\n', axis + 1);
    const std::string moved = text.substr(value + 1, end - value - 1);
    // Only the sign changes: "0.5" becomes "-0.5" and "-0.5" becomes "0.5". The recording stays
    // well formed, so the replay is played and ends differently instead of being refused on
    // reading.
    text.replace(value + 1, end - value - 1, moved[0] == '-' ? moved.substr(1) : "-" + moved);
    const fs::path changed = File("changed.qmreplay");
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the game opens it.
    std::ofstream(changed) << text;
    const Ran other = Game("--headless --replay '" + changed.string() + "'");
    EXPECT_EQ(other.code, 1) << other.out;
    EXPECT_NE(other.out.find("otherwise than recorded"), std::string::npos) << other.out;
}

TEST_F(RecordingTest, ARecordedBattleReplaysToItsEndInTheWindow) {
    if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: the window needs one (CI runs under Xvfb)";
    const fs::path file = File("short.qmreplay");
    // A tenth of a minute is six seconds of battle, which keeps the replay in the window short.
    ASSERT_EQ(Game("--simulate 1 --seed 6 --max-minutes 0.1 --record '" + file.string() + "'").code, 0);
    const Ran replayed = Game("--replay '" + file.string() + "'");
    EXPECT_EQ(replayed.code, 0) << replayed.out;
    EXPECT_NE(replayed.out.find("end as recorded"), std::string::npos) << replayed.out;
}

TEST_F(RecordingTest, ARunPlayedByTheAutopilotReplaysFromItsOwnSave) {
    const fs::path data = File("data");
    const fs::path file = File("run.qmreplay");
    ASSERT_EQ(Game("--headless --data-dir '" + data.string() +
                   "' --scene battle_scene --autopilot --policy spells-first --frames 900 --record '" +
                   file.string() + "'")
                  .code,
              0);
    const std::string save = Read(data / "Quillmarsh.json");
    // With the original data folder gone, the replay can take the save only from the recording.
    // The last check also shows that it does not create the folder again.
    fs::remove_all(data);
    const Ran replayed = Game("--headless --replay '" + file.string() + "'");
    EXPECT_EQ(replayed.code, 0) << replayed.out;
    // The frame count must match the --frames value given when recording.
    EXPECT_NE(replayed.out.find("900 frames; the fighters end as recorded"), std::string::npos)
        << replayed.out;
    EXPECT_FALSE(fs::exists(data)) << "the replay keeps to a scratch folder";
    (void)save;
}

}  // namespace
}  // namespace qm
