/*
 * Checks that WriteFileAtomic fills a temporary beside the target and renames it into place, so
 * that readers find either the old contents or the new. A hook called between those two steps lets
 * tests make the write fail there, or hold a child process there until it is killed.
 * RemoveStaleTemporaries then clears what such interrupted writes leave behind, and ReadFile and
 * FileExists are checked on paths that are not plain files. Each test works on Save.json in its
 * own temporary folder.
 */
#include "platform/storage/FileIo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "StorageTestSupport.h"
#include "platform/core/Log.h"

namespace qm {
namespace {

using ::testing::ElementsAre;

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        target = temp.Path() / "Save.json";
    }
    // The hook is shared by later writes in the process, so one left in place would reach into the
    // next test.
    void TearDown() override { testing::SetAtomicWriteHook({}); }

    test::ScopedTempDir temp;
    std::filesystem::path target;
};

TEST_F(FileIoTest, WriteReplacesWholeFileByteForByteAndLeavesNoTemporary) {
    // The cases run in order over the same file: a shorter text after a longer one would show
    // leftover bytes if the file were overwritten in place. The text with a NUL needs its length
    // given, or the string would end at that byte.
    const std::string cases[] = {
        "first version, longer than what replaces it",
        "",
        std::string("nul\0in the middle\xff\xfe\r\n", 22),
        std::string(300 * 1024, 'q'),  // more than one write() of a pipe-sized buffer
        "short",
    };
    for (const std::string& contents : cases) {
        ASSERT_TRUE(WriteFileAtomic(target, contents));
        EXPECT_EQ(ReadFile(target), contents);
        EXPECT_THAT(test::FolderListing(temp.Path()), ElementsAre("Save.json"));
    }
    EXPECT_FALSE(Log::Contains("WriteFileAtomic"));
}

TEST_F(FileIoTest, FailureBeforeRenameKeepsOldFileAndRemovesTemporary) {
    ASSERT_TRUE(WriteFileAtomic(target, "old"));
    std::filesystem::path seenTemporary;
    // Returning false makes the write give up where the rename would have come, with the temporary
    // already complete.
    testing::SetAtomicWriteHook([&](const std::filesystem::path& temporary) {
        seenTemporary = temporary;
        EXPECT_EQ(ReadFile(temporary), "new") << "the hook runs once the temporary is complete";
        return false;
    });

    EXPECT_FALSE(WriteFileAtomic(target, "new"));
    // A rename cannot cross file systems, so a temporary kept elsewhere could fail to replace the
    // target.
    EXPECT_EQ(seenTemporary.parent_path(), temp.Path()) << "the temporary must sit beside the target";
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_THAT(test::FolderListing(temp.Path()), ElementsAre("Save.json"));
    EXPECT_EQ(
        Log::Count("WriteFileAtomic: cannot rename (failure injected by a test) for '" + target.string()), 1);
}

TEST_F(FileIoTest, SystemFailuresAreLoggedWithPathAndReason) {
    struct Case {
        std::filesystem::path path;
        std::string reason;
    };
    std::filesystem::create_directory(temp.Path() / "folder");
    // The first path fails because its parent folder is missing. The second gets as far as the
    // rename, so its temporary must be cleaned up, which the listing after the loop checks.
    const Case cases[] = {
        {temp.Path() / "missing" / "Save.json", "No such file or directory"},
        {temp.Path() / "folder", "Is a directory"},  // the rename over a folder fails
    };
    for (const Case& c : cases) {
        Log::Clear();
        EXPECT_FALSE(WriteFileAtomic(c.path, "x")) << c.path;
        EXPECT_TRUE(Log::Contains("'" + c.path.string() + "': " + c.reason)) << c.path;
    }
    EXPECT_THAT(test::FolderListing(temp.Path()), ElementsAre("folder"));
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path() / "folder"));
}

// The real crash: a process killed between writing the temporary and the
// rename must leave the previous file readable and whole.
TEST_F(FileIoTest, ProcessKilledBeforeRenameLeavesOldContents) {
    ASSERT_TRUE(WriteFileAtomic(target, "old contents"));
    // The child sends one byte through this pipe once it stands in the hook, so the parent kills
    // it at that point and not after some guessed delay.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        testing::SetAtomicWriteHook([&](const std::filesystem::path&) {
            const char byte = 1;
            [[maybe_unused]] const ssize_t written = write(ready[1], &byte, 1);
            for (;;) pause();  // wait here for the parent's SIGKILL
            return true;
        });
        WriteFileAtomic(target, "new contents that never land");
        // Ends the child without running exit handlers or destructors, which would otherwise act
        // on the parent's temporary folder and test state.
        _exit(0);  // not reached unless the hook was skipped
    }
    // The parent must drop its own write end: if the child ends without writing, read then returns
    // 0, whereas an open write end would leave it waiting forever.
    close(ready[1]);
    char byte = 0;
    const bool childReachedRename = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (childReachedRename) kill(child, SIGKILL);
    int status = 0;
    // The child is reaped before the assertions, which may leave the test early. If it never
    // reached the hook, no signal is sent and it ends through _exit.
    waitpid(child, &status, 0);

    ASSERT_TRUE(childReachedRename) << "the child exited without stopping before the rename";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadFile(target), "old contents");
    // The crash leaves its temporary behind; it never takes the target's name
    // and does not stop the next write.
    EXPECT_EQ(test::FolderListing(temp.Path()).size(), 2u);
    // The new write succeeds although the dead child's temporary still lies in the folder.
    EXPECT_TRUE(WriteFileAtomic(target, "after the crash"));
    EXPECT_EQ(ReadFile(target), "after the crash");
}

// A process id that no process has now: a child that has already ended.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    // Waiting matters: a child that has ended but is not reaped still occupies its process id and
    // would look alive.
    waitpid(child, &status, 0);
    return child;
}

TEST_F(FileIoTest, StaleTemporariesOfThisFileAndOnlyThoseAreRemoved) {
    const std::string ended = std::to_string(EndedProcess());
    const std::string self = std::to_string(getpid());
    // A name counts as stale only if it is the target's name, ".tmp-", the id of an ended process,
    // "-" and a number, with nothing before or after. The rows each break one part of that, apart
    // from the first two.
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"Save.json.tmp-" + ended + "-0", true},
        {"Save.json.tmp-" + ended + "-815", true},
        {"Save.json.tmp-" + self + "-2", false},  // this process may be writing it now
        {"Save.json.tmp-1-0", false},             // a process that runs
        {"Save.json.tmp-" + ended, false},
        {"Save.json.tmp-" + ended + "-", false},
        {"Save.json.tmp-" + ended + "-1.bak", false},
        {"Save.json.tmp-x-1", false},
        {"Save.json.tmp--1", false},
        {"Other.json.tmp-" + ended + "-0", false},
        {"xSave.json.tmp-" + ended + "-0", false},
        {"Save.json.corrupt-20240101T000000Z", false},
        {"Save.json", false},
    };
    for (const auto& c : cases) ASSERT_TRUE(WriteFileAtomic(temp.Path() / c.name, "x")) << c.name;
    // Its name fits the pattern, but it is a folder, so it must stay and not be counted.
    const std::filesystem::path folderNamedLikeOne = temp.Path() / ("Save.json.tmp-" + ended + "-9");
    std::filesystem::create_directory(folderNamedLikeOne);

    EXPECT_EQ(RemoveStaleTemporaries(target), 2);

    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(temp.Path() / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(folderNamedLikeOne));
    EXPECT_TRUE(
        Log::Contains("removed 2 temporary file(s) of interrupted writes of '" + target.string() + "'"));
    // A missing parent folder means there is nothing to remove, not an error.
    EXPECT_EQ(RemoveStaleTemporaries(temp.Path() / "missing" / "Save.json"), 0);
}

TEST_F(FileIoTest, ReadFileLogsWhatItCannotRead) {
    std::filesystem::create_directory(temp.Path() / "folder");
    // On Linux a folder can be opened for reading and fails only at the read itself, so it tests a
    // different step from the absent file.
    for (const std::filesystem::path& path : {temp.Path() / "absent", temp.Path() / "folder"}) {
        Log::Clear();
        EXPECT_EQ(ReadFile(path), std::nullopt) << path;
        EXPECT_TRUE(Log::Contains("ReadFile: cannot")) << path;
        EXPECT_TRUE(Log::Contains(path.string())) << path;
    }
}

TEST_F(FileIoTest, FileExistsOnlyForRegularFiles) {
    std::ofstream(temp.Path() / "regular") << "x";
    std::filesystem::create_directory(temp.Path() / "folder");
    // Links are judged by what they lead to: one to a regular file counts as existing, one to
    // nothing does not.
    std::filesystem::create_symlink(temp.Path() / "regular", temp.Path() / "link");
    std::filesystem::create_symlink(temp.Path() / "gone", temp.Path() / "dangling");

    const std::pair<const char*, bool> cases[] = {
        {"regular", true}, {"link", true}, {"folder", false}, {"absent", false}, {"dangling", false},
    };
    for (const auto& [name, exists] : cases) EXPECT_EQ(FileExists(temp.Path() / name), exists) << name;
}

}  // namespace
}  // namespace qm
