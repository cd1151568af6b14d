// The balance report built from a small fixture of `--simulate` lines: the
// page holds every plot with its table, its numbers come from the lines, and
// a file without battles is refused.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/TestFiles.h"

#ifndef QM_SOURCE_DIR
#error "QM_SOURCE_DIR must name the source tree"
#endif

namespace qm {
namespace {

// Runs the balance report script through the shell on a fixture of battle records and searches the
// HTML page it writes. Report gives the script's exit code, Read loads the page, and Table cuts
// out one table so that a match elsewhere cannot satisfy a check. The expected numbers are worked
// out from the fixture's own lines, so the script and the test must agree on which lines count as
// battles.
const std::string kScript = std::string(QM_SOURCE_DIR) + "/scripts/balance-report.sh";
const std::string kFixture = std::string(QM_SOURCE_DIR) + "/tests/app/fixtures/battles.jsonl";

// Returns the script's exit code, or -1 if the shell did not exit normally, so a killed run never
// passes for success. The paths go between single quotes: spaces survive, but a path must not
// contain a single quote itself.
int Report(const std::string& input, const std::filesystem::path& out) {
    const std::string command =
        "bash '" + kScript + "' '" + input + "' '" + out.string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text between `<table id="ID"` and its end.
std::string Table(const std::string& page, const std::string& id) {
    const std::size_t at = page.find("<table id=\"" + id + "\"");
    if (at == std::string::npos) return {};
    // The cut stops just before the closing tag. If that tag is missing, the length is still
    // larger than what remains, and the text runs to the end of the page.
    return page.substr(at, page.find("</table>", at) - at);
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // Moving on by one character counts overlapping matches too; the tags searched for here cannot
    // overlap.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(BalanceReportTest, EveryPlotStandsBesideTheTableOfItsNumbers) {
    test::ScopedTempDir out;
    ASSERT_EQ(Report(kFixture, out.Path()), 0);
    const std::string page = Read(out.Path() / "index.html");
    ASSERT_FALSE(page.empty());
    for (const char* key : {"survival", "kills", "levels", "picks", "contribution", "power", "deaths"}) {
        SCOPED_TRACE(key);
        EXPECT_NE(page.find("<svg id=\"plot-" + std::string(key) + "\""), std::string::npos);
        EXPECT_FALSE(Table(page, "table-" + std::string(key)).empty());
    }
    EXPECT_EQ(Count(page, "<svg "), 7);
    // Counts from the facts element to the end of the page, so a list item added after it would
    // also be counted.
    EXPECT_EQ(Count(page.substr(page.find("id=\"facts\"")), "<li>"), 3) << "the three most lopsided facts";
}

TEST(BalanceReportTest, ItsNumbersAreTheLines) {
    // What the fixture's battles come to, worked out here from the lines.
    std::map<int, std::pair<double, int>> survival;  // account level -> (sum of durations, battles)
    int battles = 0;
    int other = 0;
    std::ifstream lines(kFixture);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        // With exceptions switched off, a malformed line gives a discarded value, which is not an
        // object and so is counted among the lines left out.
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_object() || !record.contains("duration")) {
            ++other;
            continue;
        }
        ++battles;
        // A level seen for the first time starts at 0.0 and 0, and the references update the map's
        // entry in place.
        auto& [sum, count] = survival[record["accountLevel"].get<int>()];
        sum += record["duration"].get<double>();
        ++count;
    }
    ASSERT_EQ(survival.size(), 2u) << "the fixture holds two account levels";

    test::ScopedTempDir out;
    ASSERT_EQ(Report(kFixture, out.Path()), 0);
    const std::string page = Read(out.Path() / "index.html");
    const std::string overview = Table(page, "table-overview");
    EXPECT_NE(overview.find("<td>battles</td><td>" + std::to_string(battles) + "</td>"), std::string::npos)
        << overview;
    EXPECT_NE(overview.find("<td>lines left out</td><td>" + std::to_string(other) + "</td>"),
              std::string::npos)
        << overview;
    const std::string table = Table(page, "table-survival");
    EXPECT_EQ(Count(table, "<tr>"), 3) << "a header and a row per account level";
    for (const auto& [level, totals] : survival) {
        char row[128];
        // The row must match as text, so the mean has one decimal: two battles of 60 and 75 at
        // level 4 give 4, 2 and 67.5.
        std::snprintf(row, sizeof row, "<td>%d</td><td>%d</td><td>%.1f</td>", level, totals.second,
                      totals.first / totals.second);
        EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
    }
}

TEST(BalanceReportTest, AFileWithoutBattlesIsRefused) {
    test::ScopedTempDir out;
    const std::filesystem::path empty = out.Path() / "none.jsonl";
    // Valid JSON without a duration, so the refusal is about missing battles, not about an empty
    // or broken file. The temporary stream closes at the end of the statement, before the script
    // reads the file.
    std::ofstream(empty) << "{\"summary\":true,\"battles\":0}\n";
    EXPECT_NE(Report(empty.string(), out.Path() / "report"), 0);
    EXPECT_FALSE(std::filesystem::exists(out.Path() / "report" / "index.html"));
}

}  // namespace
}  // namespace qm
