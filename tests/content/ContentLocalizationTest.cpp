// Checks the two shipped localization documents against what the game asks
// of them: the same groups and keys in both, a name for every catalogue item,
// spell and upgrade, the two format texts' placeholders, and no empty entry.
// Every failure names the document, the group and the key.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "framework/Spells.h"
#include "framework/Upgrads.h"
#include "localization/Localization.h"
#include "localization/LocalizationDocument.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "profile/EquipmentCatalogue.h"

namespace qm {
namespace {

// Each name is both the suffix of the resource path and the key into documents_.
const char* const kLanguages[] = {"RU", "EN"};

// One language's parsed document with an index of its contents. The keys sit in a vector, not a
// set, so that a repeated key stays visible to the test that looks for it.
struct Document {
    std::string path;
    pugi::xml_document xml;
    std::map<std::string, std::vector<std::string>> keys;  ///< group → keys, in document order
};

// Loads both documents once for the suite. A document that fails to load still gets its place in
// the map, with a path and no keys, so the first test can report it by name.
class ContentLocalizationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Log::SetEcho(false);
        documents_ = new std::map<std::string, Document>;
        for (const char* language : kLanguages) {
            // operator[] builds the Document in place, inside the map, because an xml_document
            // cannot be copied. It also runs before loading, which is why a failed load leaves an
            // entry behind.
            Document& document = (*documents_)[language];
            document.path = std::string(Localization::kPathPrefix) + language;
            const std::optional<std::string> text = Resources::LoadText(document.path);
            if (!text || !LocalizationDocument::Parse(*text, document.path, document.xml)) continue;
            for (pugi::xml_node group : document.xml.child(LocalizationDocument::kRoot).children()) {
                // Only elements are groups or keys; other nodes between them are passed over.
                if (group.type() != pugi::node_element) continue;
                // A group that occurs twice ends up in the same vector, so this index alone cannot
                // show the repetition.
                std::vector<std::string>& keys = document.keys[group.name()];
                for (pugi::xml_node entry : group.children()) {
                    if (entry.type() == pugi::node_element) keys.push_back(entry.name());
                }
            }
        }
    }
    static void TearDownTestSuite() {
        delete documents_;
        documents_ = nullptr;
    }

    // Throws for a language that is not in kLanguages, since setup made entries for those alone.
    static const Document& Of(const char* language) { return documents_->at(language); }
    static std::string Text(const char* language, const std::string& group, const std::string& key) {
        return LocalizationDocument::Lookup(Of(language).xml, group, key);
    }

    static std::map<std::string, Document>* documents_;
};

std::map<std::string, Document>* ContentLocalizationTest::documents_ = nullptr;

TEST_F(ContentLocalizationTest, BothDocumentsLoadWithOneRootAndNoRepeatedGroupOrKey) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(Of(language).path);
        // Ends the test when there is nothing to look at; the loops below would pass on an empty
        // index.
        ASSERT_FALSE(Of(language).keys.empty()) << "missing, malformed or without groups";
        // Roots are counted by hand because child() returns only the first match, so a second root
        // would go unread without notice.
        int roots = 0;
        std::multiset<std::string> groups;
        for (pugi::xml_node node : Of(language).xml.children()) {
            if (node.type() == pugi::node_element) ++roots;
        }
        EXPECT_EQ(roots, 1);
        // A repeated group would let the last one hide the first; a repeated key is never read.
        for (pugi::xml_node group : Of(language).xml.child(LocalizationDocument::kRoot).children()) {
            if (group.type() == pugi::node_element) groups.insert(group.name());
        }
        // The groups are counted from the XML itself, as the index has already merged repeated
        // ones. Keys are compared by size: a set drops repeats, so three keys with one repeated
        // give 2 against 3.
        for (const auto& [group, keys] : Of(language).keys) {
            EXPECT_EQ(groups.count(group), 1u) << "group " << group << " is repeated";
            const std::set<std::string> unique(keys.begin(), keys.end());
            EXPECT_EQ(unique.size(), keys.size()) << "group " << group << " repeats a key";
        }
    }
}

TEST_F(ContentLocalizationTest, BothDocumentsHoldTheSameGroupsAndKeys) {
    // Flattens a document to names such as "UI/RankLock", so a key that sits in the wrong group
    // counts as a difference too.
    const auto keysOf = [](const char* language) {
        std::set<std::string> all;
        for (const auto& [group, keys] : Of(language).keys) {
            for (const std::string& key : keys) all.insert(group + "/" + key);
        }
        return all;
    };
    const std::set<std::string> russian = keysOf("RU");
    const std::set<std::string> english = keysOf("EN");
    // Both directions are needed: each loop finds only the keys that the other document lacks.
    for (const std::string& key : russian) EXPECT_TRUE(english.count(key)) << key << " is only in RU";
    for (const std::string& key : english) EXPECT_TRUE(russian.count(key)) << key << " is only in EN";
}

TEST_F(ContentLocalizationTest, NoEntryIsEmpty) {
    for (const char* language : kLanguages) {
        for (const auto& [group, keys] : Of(language).keys) {
            for (const std::string& key : keys) {
                const std::string text = Text(language, group, key);
                // Looks for a character other than white space, so an entry holding only blanks or
                // line breaks is as empty as one with no text.
                EXPECT_NE(text.find_first_not_of(" \t\r\n"), std::string::npos)
                    << Of(language).path << ": " << group << "/" << key << " is empty";
            }
        }
    }
}

TEST_F(ContentLocalizationTest, EveryCatalogueItemSpellAndUpgradeHasAName) {
    std::vector<std::string> wanted;  // group/key
    for (EquipmentType::EquipmentPart part : EquipmentType::kParts) {
        for (const TextResource& resource : Resources::LoadAll(EquipmentCatalogue::Folder(part))) {
            const EquipmentItemReading reading = EquipmentCatalogue::ReadItem(resource.text, resource.path);
            // Without an item there is no id to build the key from, so an unreadable file ends the
            // test here.
            ASSERT_TRUE(reading.item) << resource.path;
            wanted.push_back("ItemName/ItemID_" + std::to_string(reading.item->itemId));
        }
    }
    // Checked before the spells and upgrades are added, since their names would hide an empty
    // catalogue.
    ASSERT_GE(wanted.size(), 4u) << "the catalogue was not found";
    for (std::string_view name : Spells::kNames) wanted.push_back("Spells/" + std::string(name));
    for (std::string_view name : Upgrads::kNames) wanted.push_back("Upgrads/" + std::string(name));

    for (const char* language : kLanguages) {
        for (const std::string& groupKey : wanted) {
            // Splits at the first slash: "ItemName/ItemID_20" becomes the group "ItemName" and the
            // key "ItemID_20".
            const std::size_t slash = groupKey.find('/');
            EXPECT_FALSE(Text(language, groupKey.substr(0, slash), groupKey.substr(slash + 1)).empty())
                << Of(language).path << " lacks " << groupKey;
        }
    }
}

// Placeholders in order of appearance, e.g. "{1}{0}{2}" → 1, 0, 2.
std::vector<int> Placeholders(const std::string& text) {
    std::vector<int> found;
    // Matches only digits between braces, so "{}" or "{name}" is not found; being static, the
    // pattern is compiled once. The digits alone are the first capture, which is what goes to
    // stoi.
    static const std::regex placeholder(R"(\{(\d+)\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
         ++it) {
        found.push_back(std::stoi((*it)[1].str()));
    }
    return found;
}

TEST_F(ContentLocalizationTest, FormatTextsKeepTheirPlaceholdersAndNoOtherTextHasAny) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(Of(language).path);
        // The colour tags {1} and {2} must wrap the level {0}, or the level is not the orange part.
        EXPECT_EQ(Placeholders(Text(language, "UI", "LvlUpWindow")), (std::vector<int>{1, 0, 2}))
            << Text(language, "UI", "LvlUpWindow");
        const std::vector<int> rankLock = Placeholders(Text(language, "UI", "RankLock"));
        // Compared as a multiset: a translation may swap {0} and {1}, but using either one twice
        // or leaving it out fails.
        EXPECT_EQ(std::multiset<int>(rankLock.begin(), rankLock.end()), (std::multiset<int>{0, 1}))
            << Text(language, "UI", "RankLock");
        for (const auto& [group, keys] : Of(language).keys) {
            for (const std::string& key : keys) {
                if (group == "UI" && (key == "LvlUpWindow" || key == "RankLock")) continue;
                const std::string text = Text(language, group, key);
                // Rejects any single brace, not only a whole placeholder, so a half-deleted "{0"
                // is caught as well.
                EXPECT_EQ(text.find_first_of("{}"), std::string::npos)
                    << group << "/" << key << " is shown as plain text: " << text;
            }
        }
    }
}

// Characters, not bytes: a Cyrillic letter takes two bytes in UTF-8.
std::size_t CodePoints(const std::string& text) {
    std::size_t count = 0;
    // Continuation bytes in UTF-8 have the top bits 10, so masking with 0xC0 gives 0x80 for them
    // and they add nothing. The four bytes D0 94 D0 B0 thus count as two characters. The unsigned
    // type keeps bytes above 0x7F from turning negative.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

TEST_F(ContentLocalizationTest, ButtonTextsStayShortEnoughForAPhoneScreen) {
    // Longest text, in characters, that a button, tab or stat row of these
    // groups holds on one line at a phone's font size; a longer one asks for a
    // new layout, not a label that quietly runs over its button.
    const std::map<std::string, std::size_t> limits = {
        {"Equipment", 12}, {"Stats", 20}, {"Spells", 20}, {"Upgrads", 20}, {"ItemName", 28},
    };
    for (const char* language : kLanguages) {
        // Only the groups listed above are measured; a group such as "UI" has no limit here. The
        // limit itself still fits: an "Equipment" text of 12 characters passes and one of 13
        // fails.
        for (const auto& [group, limit] : limits) {
            const auto found = Of(language).keys.find(group);
            // Must stop the test, because found is dereferenced in the loop below.
            ASSERT_NE(found, Of(language).keys.end()) << Of(language).path << " lacks group " << group;
            for (const std::string& key : found->second) {
                const std::string text = Text(language, group, key);
                EXPECT_LE(CodePoints(text), limit)
                    << Of(language).path << ": " << group << "/" << key << " \"" << text << "\"";
            }
        }
    }
}

}  // namespace
}  // namespace qm
