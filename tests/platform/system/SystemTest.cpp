/*
 * Checks how System picks a language, filters addresses before anything is launched, and calls the
 * installed handlers. The functions that only compute a result run against tables of inputs. The
 * ones that launch something are observed through an installed callback or through a script named
 * xdg-open found on PATH. The log, the quit handler and the URL launcher are static state shared
 * by the tests, so the log is cleared before each test and handlers are removed before the next
 * one can meet them.
 */
#include "platform/system/System.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/TestFiles.h"

#include "platform/core/Log.h"

namespace qm {
namespace {

using ::testing::ElementsAre;

using test::ScopedEnv;

class SystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing matters because the tests search the log with Contains, and a message left by
        // an earlier test would satisfy the search.
        Log::SetEcho(false);
        Log::Clear();
    }
    // A handler may capture locals of the test body by reference, as the quit test does with its
    // counter, so none may stay installed after the body returns.
    void TearDown() override { System::SetQuitHandler({}); }
};

struct LanguageCase {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
};

// The rows fix the precedence LANGUAGE, LC_ALL, LC_MESSAGES, LANG. The chosen value is cut down to
// its lower-case language part, so "sr_RS@latin" gives "sr" and "DE_de" gives "de". C, POSIX and a
// wholly unset environment give "en". A LANGUAGE of ":" holds only empty entries, so the search
// moves on to LANG.
TEST_F(SystemTest, DeviceLanguageTakesTheFirstSetVariable) {
    const LanguageCase cases[] = {
        {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "ru"},
        {nullptr, nullptr, nullptr, "uk_UA", "uk"},
        {nullptr, nullptr, nullptr, "be", "be"},
        {nullptr, nullptr, nullptr, "sr_RS@latin", "sr"},
        {nullptr, nullptr, nullptr, "DE_de", "de"},
        {nullptr, nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "be_BY.UTF-8", "en_US.UTF-8", "be"},
        {nullptr, "fr_FR", "be_BY.UTF-8", "en_US.UTF-8", "fr"},
        {"uk:ru:en", "fr_FR", "be_BY", "en_US", "uk"},
        {":ru", nullptr, nullptr, "en_US", "ru"},  // empty entries in the list are skipped
        {"", "", "", "ru_RU", "ru"},               // empty counts as unset
        {":", nullptr, nullptr, "uk_UA", "uk"},
    };
    for (const LanguageCase& c : cases) {
        // All four variables are set on each pass, so that the locale of the machine running the
        // test cannot leak into a row.
        ScopedEnv language("LANGUAGE", c.language);
        ScopedEnv lcAll("LC_ALL", c.lcAll);
        ScopedEnv lcMessages("LC_MESSAGES", c.lcMessages);
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(System::DeviceLanguage(), c.expected)
            << "LANGUAGE=" << (c.language ? c.language : "-") << " LC_ALL=" << (c.lcAll ? c.lcAll : "-")
            << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "-") << " LANG=" << (c.lang ? c.lang : "-");
    }
}

// The comparison is exact: upper-case "RU" does not match, so callers need the lower-case form
// that DeviceLanguage returns.
TEST_F(SystemTest, RussianIsShownForRussianUkrainianAndBelarusian) {
    const std::pair<const char*, bool> cases[] = {
        {"ru", true}, {"uk", true}, {"be", true}, {"en", false}, {"kk", false}, {"RU", false}, {"", false},
    };
    for (const auto& [code, russian] : cases) EXPECT_EQ(System::PrefersRussian(code), russian) << code;
}

// The address stays one element of the argument list, with shell characters unchanged. The scheme
// matches in either case, but something must follow the "//", and a space, tab or newline refuses
// the whole address.
TEST_F(SystemTest, BrowserCommandPassesTheAddressAsOneArgument) {
    const char* const accepted[] = {
        "https://example.com/a?b=1&c=$(touch${IFS}x);rm${IFS}-rf~'\"",
        "http://example.com",
        "HTTPS://EXAMPLE.COM/",
    };
    for (const char* url : accepted)
        EXPECT_THAT(System::BrowserCommand(url), ::testing::Optional(ElementsAre("xdg-open", url)));

    const char* const refused[] = {
        "",
        "ftp://example.com",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "https://",
        "http:/example.com",
        "https://a b",
        "https://a\nb",
        "https://a\tb",
        " https://example.com",
        "-https://example.com",
        "xdg-open",
        "httpsx://example.com",
    };
    for (const char* url : refused) EXPECT_EQ(System::BrowserCommand(url), std::nullopt) << url;
}

TEST_F(SystemTest, OpenURLRefusesOtherAddressesAndLogs) {
    EXPECT_FALSE(System::OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(Log::Contains("System::OpenURL: refused 'file:///etc/passwd'"));
}

// The folder name holds a space and a '#' to force escaping: they must come out as %20 and %23,
// since a bare '#' in an address would start a fragment. The extension matches in either case.
TEST_F(SystemTest, OnlyAnExistingHtmlPageByAbsolutePathBecomesAFileAddress) {
    test::ScopedTempDir dir;
    const std::filesystem::path folder = dir.Path() / "pages #1";
    std::filesystem::create_directories(folder);
    for (const char* name : {"Policy.html", "Policy.HTM", "run.sh", "notes.txt"})
        std::ofstream(folder / name) << "x";
    const std::string base = "file://" + dir.Path().string() + "/pages%20%231/";
    EXPECT_EQ(System::LocalPageAddress(folder / "Policy.html"), base + "Policy.html");
    EXPECT_EQ(System::LocalPageAddress(folder / "Policy.HTM"), base + "Policy.HTM");
    EXPECT_EQ(System::LocalPageAddress(folder / "run.sh"), std::nullopt) << "nothing the desktop might run";
    EXPECT_EQ(System::LocalPageAddress(folder / "notes.txt"), std::nullopt);
    EXPECT_EQ(System::LocalPageAddress(folder / "missing.html"), std::nullopt);
    EXPECT_EQ(System::LocalPageAddress("pages #1/Policy.html"), std::nullopt) << "relative";
    EXPECT_EQ(System::LocalPageAddress(folder), std::nullopt) << "a folder";
}

TEST_F(SystemTest, AnInstalledLauncherReceivesCheckedAddressesOnly) {
    // The launcher captures this list by reference, so the list has to outlive the installed
    // callback.
    std::vector<std::string> launched;
    System::SetUrlLauncher([&](const std::string& address) {
        launched.push_back(address);
        return true;
    });
    test::ScopedTempDir dir;
    std::ofstream(dir.Path() / "Policy.html") << "x";
    EXPECT_TRUE(System::OpenURL("https://example.com/a?b=c"));
    EXPECT_FALSE(System::OpenURL("javascript:alert(1)"));
    EXPECT_TRUE(System::OpenLocalPage(dir.Path() / "Policy.html"));
    EXPECT_FALSE(System::OpenLocalPage(dir.Path() / "missing.html"));
    // Exactly two entries show that the refused script address and the missing page never reached
    // the callback.
    EXPECT_THAT(launched,
                ElementsAre("https://example.com/a?b=c", "file://" + (dir.Path() / "Policy.html").string()));
    // TearDown resets only the quit handler, so the launcher is removed here. The checks above are
    // EXPECTs, which let the test run on to this line after a mismatch.
    System::SetUrlLauncher({});
}

// A stand-in xdg-open on PATH records what it was given; no browser is involved.
class OpenURLTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-system-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, and the final name is read back from it.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        SystemTest::TearDown();
    }

    // PATH will hold nothing but this folder, hence the absolute /bin/sh and /bin/mv. The script
    // writes to args.tmp and renames it afterwards, so a reader waiting for "args" to appear
    // cannot catch it half written.
    void InstallFakeXdgOpen() const {
        const std::filesystem::path script = folder / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "printf '%s\\n' \"$#\" \"$1\" > '" << (folder / "args.tmp").string() << "'\n"
                              << "/bin/mv '" << (folder / "args.tmp").string() << "' '"
                              << (folder / "args").string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    /// What the stand-in wrote; it runs detached, so this waits for it (10 s at most).
    std::string RecordedArguments() const {
        // If the file never appears, the stream below fails to open and the result is an empty
        // string, which the caller's comparison reports.
        for (int attempt = 0; attempt < 1000 && !std::filesystem::exists(folder / "args"); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(folder / "args");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder;
};

TEST_F(OpenURLTest, StartsXdgOpenWithTheAddressUntouched) {
    InstallFakeXdgOpen();
    ScopedEnv path("PATH", folder.c_str());
    // Shell characters are allowed in an address and must arrive as they are.
    const std::string url = "https://example.com/?q=a&x=$(id);`id`|'\"*";
    ASSERT_TRUE(System::OpenURL(url));
    // The leading "1" is the script's argument count, which proves the address was not split.
    EXPECT_EQ(RecordedArguments(), "1\n" + url + "\n");
}

TEST_F(OpenURLTest, ReportsWhenXdgOpenCannotBeRun) {
    ScopedEnv path("PATH", folder.c_str());  // an empty folder: no xdg-open anywhere
    EXPECT_FALSE(System::OpenURL("https://example.com"));
    EXPECT_TRUE(Log::Contains("cannot run xdg-open: No such file or directory"));
}

TEST_F(SystemTest, QuitCallsTheInstalledHandler) {
    System::Quit();
    EXPECT_TRUE(Log::Contains("System::Quit: no quit handler is installed"));

    int calls = 0;
    System::SetQuitHandler([&] { ++calls; });
    System::Quit();
    EXPECT_EQ(calls, 1);

    System::SetQuitHandler({});
    // Without this the message from the first Quit would still be in the log and the last check
    // would pass by itself.
    Log::Clear();
    System::Quit();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Log::Contains("no quit handler"));
}

}  // namespace
}  // namespace qm
