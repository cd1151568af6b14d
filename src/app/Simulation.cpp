/*
 * Plays a batch of battles in forked child processes and reports them as JSON lines. RunSimulation
 * keeps a limited number of children alive; Spawn gives each one a pipe, through which the child
 * sends a single line when its battle is over. The parent polls the pipes, gathers the bytes in
 * Child::output and, when a pipe closes, lets Finish reap the process, print its line and add it
 * to Totals. SummaryLine turns those sums into means at the end. Parent and child share no memory
 * after the fork, so a result has to travel as text.
 */
#include "app/Simulation.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ReplayFile.h"
#include "platform/core/Log.h"
#include "platform/storage/FileIo.h"

namespace qm {
namespace {

using Json = nlohmann::ordered_json;

// The parent's view of one running battle. `fd` is the read end of its pipe, and `output` grows
// until end of file because a line may arrive in several pieces.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::uint64_t seed = 0;
    std::string output;
};

// Holds sums, not means; SummaryLine divides them by `played`. A failed battle adds to `failed`
// alone, so it does not pull the means down.
struct Totals {
    int played = 0;
    int failed = 0;
    double gameSeconds = 0.0;
    double battleWallSeconds = 0.0;
    double kills = 0.0;
    double level = 0.0;
    long maxRssKb = 0;
    double rssKb = 0.0;
    std::map<std::string, int> ends;
};

// write() may take just part of the text, so this goes on from where it stopped and repeats a call
// that a signal interrupted. False means the reader did not get the whole text.
bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// With record "out" and seed 7, a run of several battles gives out/7.qmreplay; a run of one battle
// uses "out" itself as the file.
std::string RecordPath(const SimulationPlan& plan, std::uint64_t seed) {
    if (plan.battles == 1) return plan.record;
    return (std::filesystem::path(plan.record) / (std::to_string(seed) + ".qmreplay")).string();
}

// The child's whole life: one battle, its line down the pipe, its recording.
[[noreturn]] void PlayInChild(const SimulationPlan& plan, std::uint64_t seed, int fd) {
    Log::SetEcho(false);
    BattleSetup setup = plan.setup;
    setup.seed = seed;
    const bool recording = !plan.record.empty();
    PlayedBattle played = PlayBattle(setup, recording);
    if (recording && played.tape) {
        ReplayFile file;
        file.kind = "battle";
        file.seed = seed;
        file.battle = setup;
        file.saveText = played.saveText;
        file.hash = played.record.hash;
        file.tape = std::move(*played.tape);
        // A recording that cannot be written does not fail the battle: it is counted as one more
        // log error, and an earlier first error keeps its place.
        if (!WriteFileAtomic(RecordPath(plan, seed), file.Write())) {
            played.record.logErrors += 1;
            if (played.record.firstError.empty())
                played.record.firstError = "the recording could not be written";
        }
    }
    // The newline marks the line as complete; Finish treats output without one as a failure.
    const bool sent = WriteAll(fd, played.record.ToJsonLine() + "\n");
    close(fd);
    // _exit leaves out the exit handlers and stdio flushing inherited from the parent, which are
    // the parent's to run. Status 3 makes Finish report the battle as failed.
    _exit(sent ? 0 : 3);
}

std::optional<Child> Spawn(const SimulationPlan& plan, std::uint64_t seed,
                           const std::vector<Child>& running) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        // The child inherits the read ends of its siblings' pipes. Kept open, they would stop a
        // sibling from noticing that the parent has gone.
        for (const Child& other : running) close(other.fd);
        PlayInChild(plan, seed, fds[1]);
    }
    // The parent has to drop its copy of the write end, or read() would never report end of file
    // and the battle would never be finished.
    close(fds[1]);
    return Child{pid, fds[0], seed, {}};
}

std::string FailureLine(std::uint64_t seed, const std::string& why) {
    Json line;
    line["seed"] = seed;
    line["error"] = why;
    return line.dump();
}

// Parsing is told not to throw, so a malformed line is counted as failed. A "duration" key is what
// tells a played battle from an error line.
void Count(Totals& totals, const std::string& line, const rusage& usage) {
    const Json record = Json::parse(line, nullptr, false);
    if (record.is_discarded() || !record.is_object() || !record.contains("duration")) {
        ++totals.failed;
        return;
    }
    ++totals.played;
    totals.gameSeconds += record.value("duration", 0.0);
    totals.battleWallSeconds += record.value("wallSeconds", 0.0);
    totals.kills += record.value("kills", 0);
    totals.level += record.value("level", 1);
    totals.ends[record.value("end", std::string("?"))] += 1;
    totals.maxRssKb = std::max(totals.maxRssKb, usage.ru_maxrss);
    totals.rssKb += static_cast<double>(usage.ru_maxrss);
}

// Reaps a child whose pipe has closed: prints its line, or says how it failed.
void Finish(Child& child, Totals& totals) {
    close(child.fd);
    int status = 0;
    rusage usage{};
    // wait4 also returns the resource usage of this one child, which Count needs for the memory
    // figures. The loop repeats a wait cut short by a signal.
    while (wait4(child.pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const std::size_t end = child.output.find('\n');
    std::string line = end == std::string::npos ? std::string() : child.output.substr(0, end);
    // A clean exit status and a complete line are both required; a line from a child that then
    // failed is replaced by the failure line.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || line.empty()) {
        const std::string why =
            WIFSIGNALED(status) ? "the battle's process died of signal " + std::to_string(WTERMSIG(status))
                                : "the battle's process ended without its line";
        line = FailureLine(child.seed, why);
        ++totals.failed;
    } else {
        Count(totals, line, usage);
    }
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// With 30 of 120 battles done in 10 seconds, 30 * 30 / 120 fills 7 of the 30 cells, the rate is
// 3.0 per second and 90 / 3 leaves 30 seconds.
void DrawProgress(int done, int total, double seconds) {
    constexpr int kWidth = 30;
    const int filled = total > 0 ? done * kWidth / total : kWidth;
    const double rate = seconds > 0.0 ? done / seconds : 0.0;
    const double left = rate > 0.0 ? (total - done) / rate : 0.0;
    std::fprintf(stderr, "\r[%s%s] %d/%d battles  %.1f/s  %.0f s left ", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), done, total, rate, left);
    std::fflush(stderr);
}

std::string SummaryLine(const SimulationPlan& plan, int jobs, const Totals& t, double wall) {
    // At least 1, so a run in which no battle was played gives means of 0 instead of dividing by
    // zero.
    const double n = std::max(1, t.played);
    Json line;
    line["summary"] = true;
    line["battles"] = plan.battles;
    line["played"] = t.played;
    line["failed"] = t.failed;
    line["jobs"] = jobs;
    line["firstSeed"] = plan.firstSeed;
    line["mode"] = plan.setup.royale ? "royale" : "deadly";
    line["accountLevel"] = plan.setup.accountLevel;
    line["policy"] = plan.setup.policy.name();
    line["meanDuration"] = std::round(t.gameSeconds / n * 10.0) / 10.0;
    line["meanKills"] = std::round(t.kills / n * 100.0) / 100.0;
    line["meanLevel"] = std::round(t.level / n * 100.0) / 100.0;
    Json ends = Json::object();
    for (const auto& [end, count] : t.ends) ends[end] = count;
    line["ends"] = ends;
    line["wallSeconds"] = std::round(wall * 100.0) / 100.0;
    // 50 battles played in 20 seconds give 50 / 20 * 60 = 150 per minute, kept to one decimal.
    line["battlesPerMinute"] = wall > 0.0 ? std::round(t.played / wall * 60.0 * 10.0) / 10.0 : 0.0;
    // Game time over the time the battles' own processes took: the speed of one core.
    line["gameSecondsPerWallSecondPerJob"] =
        t.battleWallSeconds > 0.0 ? std::round(t.gameSeconds / t.battleWallSeconds) : 0.0;
    line["meanRssMb"] = std::round(t.rssKb / n / 1024.0 * 10.0) / 10.0;
    line["maxRssMb"] = std::round(static_cast<double>(t.maxRssKb) / 1024.0 * 10.0) / 10.0;
    return line.dump();
}

}  // namespace

SimulationPlan PlanSimulation(const SimulationOptions& options, std::uint64_t seed, bool ads, bool royale) {
    SimulationPlan plan;
    plan.battles = options.simulate.value_or(1);
    plan.jobs = options.jobs;
    plan.firstSeed = seed;
    plan.record = options.record;
    plan.setup.royale = options.royale.value_or(royale);
    plan.setup.accountLevel = options.accountLevel;
    plan.setup.policy = options.policy;
    plan.setup.maxMinutes = options.maxMinutes;
    plan.setup.fighters = options.fighters;
    plan.setup.ads = ads;
    return plan;
}

int RunSimulation(const SimulationPlan& plan) {
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 when it cannot tell the number of processors; the lower bound turns that
    // into one job.
    int jobs = plan.jobs > 0 ? plan.jobs : static_cast<int>(std::max(1L, processors));
    jobs = std::max(1, std::min(jobs, plan.battles));
    if (!plan.record.empty() && plan.battles > 1) {
        std::error_code error;
        std::filesystem::create_directories(plan.record, error);
        if (error) {
            std::fprintf(stderr, "quillmarsh: cannot make the folder '%s' for the recordings: %s\n",
                         plan.record.c_str(), error.message().c_str());
            return 1;
        }
    }
    // A reader that stops reading (a pipe into `head`) ends the run quietly.
    std::signal(SIGPIPE, SIG_DFL);
    const bool progress = isatty(STDERR_FILENO) != 0;
    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };

    std::vector<Child> running;
    Totals totals;
    int next = 0;
    int done = 0;
    while (done < plan.battles) {
        while (static_cast<int>(running.size()) < jobs && next < plan.battles) {
            const std::uint64_t seed = plan.firstSeed + static_cast<std::uint64_t>(next++);
            std::optional<Child> child = Spawn(plan, seed, running);
            if (!child) {
                std::fputs((FailureLine(seed, "no process could be started for the battle") + "\n").c_str(),
                           stdout);
                ++totals.failed;
                ++done;
                // A battle that could not start still counts as done, or the outer loop would wait
                // for it forever.
                continue;
            }
            running.push_back(std::move(*child));
        }
        // Built anew on each round so that polls[i] and running[i] speak of the same child.
        std::vector<pollfd> polls;
        for (const Child& child : running) polls.push_back({child.fd, POLLIN, 0});
        // The 250 ms limit keeps the progress bar moving while no battle ends. With nothing
        // running the call is skipped, since an unlimited wait on no pipes would not return.
        if (!polls.empty() && poll(polls.data(), polls.size(), progress ? 250 : -1) < 0 && errno != EINTR)
            break;
        // Goes from the back because erasing an entry shifts those after it, which have been
        // visited already.
        for (std::size_t i = polls.size(); i-- > 0;) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = read(running[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                running[i].output.append(buffer, static_cast<std::size_t>(n));
                // A closed pipe can still hold data, so the child is finished on a later round,
                // once read() has returned 0.
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            Finish(running[i], totals);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            ++done;
        }
        if (progress) DrawProgress(done, plan.battles, elapsed());
    }
    if (progress) std::fputs("\n", stderr);
    std::fputs((SummaryLine(plan, jobs, totals, elapsed()) + "\n").c_str(), stdout);
    std::fflush(stdout);
    return totals.failed == 0 ? 0 : 1;
}

}  // namespace qm
