/*
 * Checks how the ad settings document is read, first on small documents built in the test and then
 * on the one Load() finds. Each table row empties the shared log, parses its text, and compares
 * the identifier, the test mode and what was logged. The log is global, so it has to be emptied
 * before each parse, or one row's errors would count against the next.
 */
#include "ads/AdsSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"

namespace qm {
namespace {

// Counts error entries only, so a message of a lower level does not fail a row that expects a
// quiet read.
int Errors() {
    int errors = 0;
    for (const LogEntry& entry : Log::Entries())
        if (entry.level == LogLevel::Error) ++errors;
    return errors;
}

std::string Document(const std::string& body) { return "<AdsConfigs>" + body + "</AdsConfigs>"; }

TEST(AdsSettingsTest, TheIdentifierIsDigitsAndTestModeIsTrueOrFalse) {
    struct Case {
        const char* name;
        std::string text;
        const char* gameId;
        bool testMode;
        const char* logged;  // "" for a document read silently
    };
    // The two fields fail apart: a missing GameId keeps testMode true, and an unclear TestMode
    // keeps the identifier 42 and falls back to false. The 33 nines are one digit over the limit.
    const Case cases[] = {
        {"as shipped", Document("<GameId>5418203</GameId><TestMode>false</TestMode>"), "5418203", false, ""},
        {"test ads", Document("<GameId>42</GameId><TestMode>true</TestMode>"), "42", true, ""},
        {"laid out over lines", Document("<GameId>\n  77\n</GameId>"), "77", false, ""},
        {"letters", Document("<GameId>5418x03</GameId>"), "", false, "1 to 32 digits"},
        {"a command in disguise", Document("<GameId>1; rm -rf ~</GameId>"), "", false, "1 to 32 digits"},
        {"too long", Document("<GameId>" + std::string(33, '9') + "</GameId>"), "", false, "1 to 32 digits"},
        {"empty", Document("<GameId></GameId>"), "", false, "1 to 32 digits"},
        {"no identifier", Document("<TestMode>true</TestMode>"), "", true, "GameId"},
        {"test mode unclear", Document("<GameId>42</GameId><TestMode>yes</TestMode>"), "42", false,
         "write true or false"},
        {"another root", "<Configs><GameId>42</GameId></Configs>", "", false, "AdsConfigs"},
        {"not XML", "<AdsConfigs><GameId>42</Game", "", false, "test.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::SetEcho(false);
        Log::Clear();
        const AdsSettings settings = AdsSettings::Parse(c.text, "test.xml");
        EXPECT_EQ(settings.gameId, c.gameId);
        // Usability hangs on the identifier alone, whatever the test mode says.
        EXPECT_EQ(settings.usable(), !std::string(c.gameId).empty());
        EXPECT_EQ(settings.testMode, c.testMode);
        // An empty string starts with its terminator, so such a row takes the branch that demands
        // no errors.
        if (*c.logged) {
            EXPECT_TRUE(Log::Contains(c.logged));
        } else {
            EXPECT_EQ(Errors(), 0);
        }
    }
}

TEST(AdsSettingsTest, TheShippedDocumentNamesAGameAndAsksForRealAds) {
    Log::SetEcho(false);
    Log::Clear();
    const AdsSettings settings = AdsSettings::Load();
    EXPECT_TRUE(settings.usable());
    EXPECT_FALSE(settings.testMode);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace qm
