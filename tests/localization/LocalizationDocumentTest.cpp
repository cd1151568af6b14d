// The lookup rules of a localization document, on texts written here: which
// group and entry decide, and what a broken or hostile document yields.

#include <gtest/gtest.h>

#include <string>

#include "localization/LocalizationDocument.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace qm {
namespace {

// Checks how a group and a key are resolved to text, and that text which is not well-formed gives
// an empty string instead of part of an answer. A table of small documents fixes the choice among
// repeated, missing and nested elements. The other tests reuse one document object across two
// parses, nest elements very deeply, and feed in random bytes and truncated text. Lookup is used
// in two forms: on raw text, which it parses itself, and on a document already filled by Parse.
struct LookupCase {
    const char* what;
    std::string document;
    std::string group;
    // A std::string, not a char pointer, so that a key can hold a NUL byte: the case below passes
    // the length 6 to keep the x after Play\0, where a plain literal would end at Play.
    std::string key;
    std::string expected;
};

class LocalizationDocumentTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so it is emptied before each test; an old entry
    // could otherwise satisfy the Log::Contains check.
    LocalizationDocumentTest() {
        Log::SetEcho(false);
        Log::Clear();
    }
};

TEST_F(LocalizationDocumentTest, LookupFollowsGroupAndEntryOrder) {
    // The group is settled before the key is looked at, and there is no way back: with Play in the
    // first UI and Quit alone in the second, the second UI is chosen and Play yields empty.
    // Repeats go opposite ways, the last group but the first entry. A missing group, a missing key
    // and an empty entry all give the same empty string, so a caller cannot tell them apart.
    const LookupCase cases[] = {
        {"plain entry", "<Localization><UI><Play>Play</Play></UI></Localization>", "UI", "Play", "Play"},
        {"the last of repeated groups decides",
         "<Localization><UI><Play>first</Play></UI><UI><Play>second</Play></UI></Localization>", "UI", "Play",
         "second"},
        {"a last group without the key yields empty even when an earlier one has it",
         "<Localization><UI><Play>first</Play></UI><UI><Quit>q</Quit></UI></Localization>", "UI", "Play", ""},
        {"the first of repeated entries in a group decides",
         "<Localization><UI><Play>first</Play><Play>second</Play></UI></Localization>", "UI", "Play",
         "first"},
        {"every Localization root is walked, the last decides",
         "<Localization><UI><Play>a</Play></UI></Localization><Localization><UI><Play>b</Play></UI></"
         "Localization>",
         "UI", "Play", "b"},
        {"missing group", "<Localization><UI><Play>Play</Play></UI></Localization>", "Menu", "Play", ""},
        {"missing key", "<Localization><UI><Play>Play</Play></UI></Localization>", "UI", "Quit", ""},
        {"empty entry", "<Localization><UI><Play/></UI></Localization>", "UI", "Play", ""},
        {"names are case-sensitive", "<Localization><UI><Play>Play</Play></UI></Localization>", "ui", "play",
         ""},
        {"a root of another name is not a localization", "<Texts><UI><Play>Play</Play></UI></Texts>", "UI",
         "Play", ""},
        {"groups are direct children of the root only",
         "<Localization><Wrap><UI><Play>deep</Play></UI></Wrap></Localization>", "UI", "Play", ""},
        {"placeholders and escaped colour tags stay as written",
         "<Localization><UI><LvlUpWindow>Rank &lt;b&gt;{1}{0}{2}&lt;/b&gt;</LvlUpWindow></UI></Localization>",
         "UI", "LvlUpWindow", "Rank <b>{1}{0}{2}</b>"},
        {"CDATA keeps markup as text",
         "<Localization><UI><Tip><![CDATA[<color=orange>hot</color>]]></Tip></UI></Localization>", "UI",
         "Tip", "<color=orange>hot</color>"},
        {"text around a comment is joined, the comment left out",
         "<Localization><UI><Tip>one <!-- note --> two</Tip></UI></Localization>", "UI", "Tip", "one  two"},
        {"a key with a NUL byte never matches a shorter name",
         "<Localization><UI><Play>Play</Play></UI></Localization>", "UI", std::string("Play\0x", 6), ""},
        {"an empty key matches nothing", "<Localization><UI><Play>Play</Play></UI></Localization>", "UI", "",
         ""},
        {"not well-formed: everything empty", "<Localization><UI><Play>Play</UI></Localization>", "UI",
         "Play", ""},
        {"empty text", "", "UI", "Play", ""},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LocalizationDocument::Lookup(c.document, c.group, c.key), c.expected);
    }
}

TEST_F(LocalizationDocumentTest, MalformedTextIsLoggedAndLeavesTheDocumentEmpty) {
    pugi::xml_document document;
    ASSERT_TRUE(
        LocalizationDocument::Parse("<Localization><UI><A>a</A></UI></Localization>", "first", document));
    EXPECT_EQ(LocalizationDocument::Lookup(document, "UI", "A"), "a");

    // The same object is parsed into again on purpose: after a failure it must hold nothing, or a
    // lookup would still return the "a" read above.
    EXPECT_FALSE(LocalizationDocument::Parse("<Localization><UI>", "XML/Localization_XX", document));
    EXPECT_EQ(LocalizationDocument::Lookup(document, "UI", "A"), "")
        << "the earlier document must not survive";
    EXPECT_TRUE(Log::Contains("XML/Localization_XX"));
}

TEST_F(LocalizationDocumentTest, DeepNestingIsReadWithoutRecursion) {
    // Far deeper than any call stack would survive if walked recursively.
    constexpr int kDepth = 200000;
    std::string entry;
    for (int i = 0; i < kDepth; ++i) entry += "<b>";
    entry += "core";
    for (int i = 0; i < kDepth; ++i) entry += "</b>";
    // The text is gathered in document order through all 200000 levels, with the tags adding
    // nothing, so the spaces in the expected result come from "start " and " end" alone.
    const std::string document = "<Localization><UI><Deep>start " + entry + " end</Deep></UI></Localization>";
    EXPECT_EQ(LocalizationDocument::Lookup(document, "UI", "Deep"), "start core end");

    // Here the nesting is never closed, so the parser meets the end of the text with every level
    // still open and has to return from that too.
    std::string unclosed = "<Localization><UI>";
    for (int i = 0; i < kDepth; ++i) unclosed += "<x>";
    EXPECT_EQ(LocalizationDocument::Lookup(unclosed, "UI", "x"), "");
}

TEST_F(LocalizationDocumentTest, GarbageYieldsEmptyLookups) {
    // A fixed seed gives the same texts on every run, so the round number in the trace is enough
    // to find a failing input again.
    Random::InitState(7);
    const std::string valid = "<Localization><UI><Play>Play</Play></UI></Localization>";
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::string text;
        const int length = Random::Range(0, 400);
        for (int i = 0; i < length; ++i) text += static_cast<char>(Random::Range(0, 256));
        EXPECT_EQ(LocalizationDocument::Lookup(text, "UI", "Play"), "");
        // A valid document cut short anywhere is malformed, never half-read.
        const std::string cut =
            valid.substr(0, static_cast<std::size_t>(Random::Range(0, static_cast<int>(valid.size()))));
        // Range leaves out its upper bound, so the 55 characters are cut to between 0 and 54. The
        // full text must not come up, as it would rightly yield Play.
        EXPECT_EQ(LocalizationDocument::Lookup(cut, "UI", "Play"), "");
    }
}

}  // namespace
}  // namespace qm
