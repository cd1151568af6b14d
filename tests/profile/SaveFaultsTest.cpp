// The save and the preferences against the faults of a real machine: a
// process killed in the middle of its writes, a disk that is full, a folder
// that cannot be written.

#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include "ProfileTestSupport.h"
#include "platform/json/Json.h"
#include "profile/SaveFile.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

bool IsTemporary(const std::string& name) { return name.find(".tmp-") != std::string::npos; }
bool IsAside(const std::string& name) { return name.find(".corrupt-") != std::string::npos; }

// ---- a writer killed at random moments ----

// What the child tells the parent through shared memory: how many of its
// writes it began and how many returned.
struct WriterProgress {
    std::atomic<int> begun{0};
    std::atomic<int> finished{0};
};

// The child: starts the game over the folder, as a player would, and changes
// the save and the preferences without pause until it is killed.
[[noreturn]] void WriteUntilKilled(ProfileTest& fixture, WriterProgress& progress) {
    PlayerProfile* profile = fixture.Restart();
    for (int i = 1; i < 1'000'000; ++i) {
        progress.begun.store(i);
        profile->CoinsUpdate(1);
        progress.finished.store(i);
        PlayerPrefs::SetInt("Coins", profile->coins);
        PlayerPrefs::Save();
    }
    _exit(2);  // never killed: the parent's check fails on the exit status
}

TEST_F(ProfileTest, AWriterKilledAtRandomMomentsAlwaysLeavesAWholeSaveOfAVersionItWrote) {
    constexpr int kTrials = 300;
    constexpr int kLongestWaitMicroseconds = 6000;  // a child's start and a few of its writes
    PlayerProfile::Save version = CreateProfile()->sv;
    world.reset();
    auto* progress = static_cast<WriterProgress*>(
        mmap(nullptr, sizeof(WriterProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);

    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> wait(0, kLongestWaitMicroseconds);
    int killedInsideAWrite = 0;
    int temporariesLeft = 0;
    int prefsCoins = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        new (progress) WriterProgress();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteUntilKilled(*this, *progress);
        std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own with " << status;

        // Whole, and exactly a version written: every write that returned is
        // in it, and at most the one under way besides.
        const int begun = progress->begun.load();
        const int finished = progress->finished.load();
        if (begun != finished) ++killedInsideAWrite;
        const std::optional<std::string> text = ReadFile(file);
        ASSERT_TRUE(text);
        const std::optional<SaveFile::Reading> reading = SaveFile::Read(*text, "after the kill");
        ASSERT_TRUE(reading);
        ASSERT_TRUE(reading->repaired.empty());
        ASSERT_TRUE(reading->coins);
        const int startCoins = version.coins;
        const int written = *reading->coins - startCoins;
        ASSERT_GE(written, finished);
        ASSERT_LE(written, begun);
        version.coins += written;
        ASSERT_EQ(SaveFile::Write(version), *text) << "nothing but the coins changed";

        // The preferences take the coins after each save: never ahead of it,
        // never behind what they held, and holding every write that returned.
        const fs::path prefsFile = data / PlayerPrefs::kFileName;
        if (FileExists(prefsFile)) {
            const std::optional<nlohmann::ordered_json> prefs =
                Json::Parse(ReadFile(prefsFile).value_or(""), "preferences after the kill");
            ASSERT_TRUE(prefs && prefs->is_object());
            if (prefs->contains("Coins")) {
                const int coins = (*prefs)["Coins"].get<int>();
                ASSERT_LE(coins, version.coins);
                ASSERT_GE(coins, prefsCoins);
                if (finished >= 2) {
                    ASSERT_GE(coins, startCoins + finished - 1);
                }
                prefsCoins = coins;
            }
        }
        for (const std::string& name : OtherFiles()) {
            ASSERT_FALSE(IsAside(name)) << name;
            if (IsTemporary(name)) ++temporariesLeft;
        }
    }
    munmap(progress, sizeof(WriterProgress));
    std::printf(
        "kill trials: %d, %d inside a save, %d temporaries left behind and removed at the next start\n",
        kTrials, killedInsideAWrite, temporariesLeft);
    EXPECT_GT(killedInsideAWrite, kTrials / 10) << "the waits should catch the writer inside its writes";

    EXPECT_EQ(Restart()->sv, version);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), prefsCoins);  // the store's first read
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{}) << "no temporary, no copy aside";
}

// ---- a small filesystem of its own ----

// A tmpfs of `kilobytes` mounted over a fresh folder, unmounted at the end.
// Mounting needs root; where it is refused the test says so and is skipped.
class SmallFilesystem {
public:
    SmallFilesystem(const fs::path& at, int kilobytes) : at_(at) {
        fs::create_directories(at_);
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        if (geteuid() != 0) {
            refused_ =
                "not running as root (uid " + std::to_string(geteuid()) + "), so no tmpfs can be mounted";
        } else if (mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            refused_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
        } else {
            mounted_ = true;
        }
    }
    ~SmallFilesystem() {
        if (mounted_) umount2(at_.c_str(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Refused() const { return refused_; }

    /// Remounts it read-only; false when that is refused.
    bool MakeReadOnly() const {
        return mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    /// Writes `filler` until the filesystem has no room left.
    void Fill(const fs::path& filler) const {
        std::FILE* out = std::fopen(filler.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        const std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), out) == block.size() && std::fflush(out) == 0) {
        }
        std::fclose(out);
    }

private:
    fs::path at_;
    bool mounted_ = false;
    std::string refused_;
};

class SaveOnAFaultyDisk : public ProfileTest {
protected:
    ~SaveOnAFaultyDisk() override {
        if (locked_) fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
    }
    /// Moves the data directory onto `disk`.
    void UseDisk(const SmallFilesystem& disk, const fs::path& root) {
        if (!disk.Mounted()) GTEST_SKIP() << disk.Refused();
        world.reset();
        data = root / "data";
        file = data / PlayerProfile::kFileName;
        DataDirectory::SetOverride(data);
        PlayerPrefs::Unload();
        world.emplace();
    }
    /// A data directory that can be made read-only: on `disk` for root, who
    /// writes through permission bits; else the fixture's own folder.
    void UseLockableFolder(const SmallFilesystem& disk, const fs::path& root) {
        if (geteuid() == 0) UseDisk(disk, root);
    }
    /// Makes the data directory read-only.
    void Lock(const SmallFilesystem& disk) {
        if (disk.Mounted()) {
            ASSERT_TRUE(disk.MakeReadOnly()) << std::strerror(errno);
        } else {
            fs::permissions(data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
            locked_ = true;
        }
    }
    std::string PrefsOnDisk() const { return ReadFile(data / PlayerPrefs::kFileName).value_or("(no file)"); }

private:
    bool locked_ = false;
};

TEST_F(SaveOnAFaultyDisk, AFullDiskKeepsTheLastSaveAndThePreferencesAndTheGameGoesOn) {
    const fs::path root = temp.Path() / "disk";
    SmallFilesystem disk(root, 256);
    UseDisk(disk, root);
    if (IsSkipped()) return;
    PlayerProfile* profile = CreateProfile();
    profile->CoinsUpdate(100);
    PlayerPrefs::SetInt("PlayerExp", 30);
    PlayerPrefs::Save();
    const std::string save = OnDisk();
    const std::string prefs = PrefsOnDisk();
    disk.Fill(root / "filler");

    Log::Clear();
    profile->CoinsUpdate(250);
    PlayerPrefs::SetInt("PlayerExp", 60);
    PlayerPrefs::Save();
    EXPECT_EQ(profile->coins, 1350) << "the run goes on with what it has";
    EXPECT_EQ(OnDisk(), save);
    EXPECT_EQ(PrefsOnDisk(), prefs);
    EXPECT_TRUE(
        Log::Contains("the profile was not saved; '" + file.string() + "' keeps its previous contents"));
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{}) << "no partial temporary is left on the full disk";

    // Started again with the disk still full: the last save, whole.
    profile = Restart();
    EXPECT_EQ(profile->coins, 1100);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerExp"), 30);

    // A save that needs repair while the disk is full is left as it was found:
    // no empty copy beside it, at this start or the next.
    ordered_json damaged = *Json::Parse(save, "save");
    damaged.erase("diamonds");
    fs::remove(root / "filler");
    ASSERT_TRUE(WriteFileAtomic(file, Json::Dump(damaged)));
    disk.Fill(root / "filler");
    for (int start = 0; start < 2; ++start) {
        profile = Restart();
        EXPECT_EQ(profile->coins, 1100);
        EXPECT_EQ(OnDisk(), Json::Dump(damaged));
        EXPECT_EQ(OtherFiles(), std::vector<std::string>{});
    }

    // Room again: the next change writes everything.
    fs::remove(root / "filler");
    profile->CoinsUpdate(5);
    EXPECT_EQ(Restart()->coins, 1105);
}

TEST_F(SaveOnAFaultyDisk, AReadOnlyFolderKeepsEveryFileAsItWasAndTheGameGoesOn) {
    const fs::path root = temp.Path() / "disk";
    SmallFilesystem disk(root, 256);
    UseLockableFolder(disk, root);
    if (IsSkipped()) return;
    PlayerProfile* profile = CreateProfile();
    profile->CoinsUpdate(100);
    PlayerPrefs::SetInt("PlayerExp", 30);
    PlayerPrefs::Save();
    // A temporary of a write that was killed: it cannot be removed now.
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string stale = std::string(PlayerProfile::kFileName) + ".tmp-" + std::to_string(ended) + "-0";
    ASSERT_TRUE(WriteFileAtomic(data / stale, "{\"coins\":"));
    const std::vector<std::string> before = FolderListing(data);
    const std::string save = OnDisk();
    const std::string prefs = PrefsOnDisk();
    Lock(disk);

    Log::Clear();
    profile->CoinsUpdate(250);
    PlayerPrefs::SetInt("PlayerExp", 60);
    PlayerPrefs::Save();
    EXPECT_EQ(profile->coins, 1350);
    EXPECT_TRUE(Log::Contains("keeps its previous contents"));

    profile = Restart();
    EXPECT_EQ(profile->coins, 1100);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerExp"), 30);
    EXPECT_TRUE(Log::Contains("cannot remove '" + (data / stale).string() + "'"));
    profile->DiamondsUpdate(3);
    EXPECT_EQ(profile->diamonds, 3);

    EXPECT_EQ(FolderListing(data), before);
    EXPECT_EQ(OnDisk(), save);
    EXPECT_EQ(PrefsOnDisk(), prefs);
}

TEST_F(SaveOnAFaultyDisk, ADamagedSaveInAReadOnlyFolderIsLeftInPlaceAndAFirstRunProfilePlays) {
    const fs::path root = temp.Path() / "disk";
    SmallFilesystem disk(root, 256);
    UseLockableFolder(disk, root);
    if (IsSkipped()) return;
    fs::create_directories(data);
    ASSERT_TRUE(WriteFileAtomic(file, "{\"coins\": 12"));
    Lock(disk);

    PlayerProfile* profile = CreateProfile();
    EXPECT_EQ(profile->coins, 1000);
    EXPECT_TRUE(Log::Contains("cannot be moved aside"));
    EXPECT_EQ(OnDisk(), "{\"coins\": 12") << "the only copy of what the player had stays";
    EXPECT_EQ(FolderListing(data), std::vector<std::string>{PlayerProfile::kFileName});
}

}  // namespace
}  // namespace qm::test
