/*
 * Parses a small document and checks what the Xml helpers return from it and what they log when
 * they fail. The fixture builds the document and finds the Player element before each test, and
 * the reading tests start from that node. A failed read shows both in an empty result and in a log
 * entry, so the failure tests check the two together. The log is shared state reached through
 * static calls and has to be cleared before a call whose message is looked for.
 */
#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Log.h"

namespace qm {
namespace {

class XmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Entries left by an earlier test would break the check for an empty log in
        // ReadsChildrenAttributesAndText.
        Log::Clear();
        document = Xml::Parse(R"(<Configs>
  <Player speed="5.5" lives="3" name="Тень" bad="5,5">
    <Health> 100 </Health>
    <Armor>lots</Armor>
  </Player>
</Configs>)",
                              "XML/MainConfigs");
        ASSERT_TRUE(document);
        player = Xml::Child(document->document_element(), "Player");
        ASSERT_TRUE(player);
    }

    // Owns the tree that player refers to. A pugi::xml_node is only a handle, so the document has
    // to live as long as the node is used.
    std::unique_ptr<pugi::xml_document> document;
    pugi::xml_node player;
};

TEST_F(XmlTest, ParseErrorsNameResourceLineColumnAndReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"<a>\n  <b></a>", ":2:8: cannot parse XML (byte offset 11): Start-end tags mismatch"},
        {"<a>\n<b>", ":2:3: cannot parse XML (byte offset 6): Start-end tags mismatch"},
        {"", ":1:1: cannot parse XML (byte offset 0): No document element found"},
    };
    for (const auto& [text, message] : cases) {
        Log::Clear();
        EXPECT_EQ(Xml::Parse(text, "XML/Broken"), nullptr) << text;
        EXPECT_TRUE(Log::Contains(std::string("XML/Broken") + message))
            << text << " → " << (Log::Entries().empty() ? "(nothing logged)" : Log::Entries().back().message);
    }
}

TEST_F(XmlTest, ReadsChildrenAttributesAndText) {
    EXPECT_EQ(Xml::Attribute(player, "name"), "Тень");
    EXPECT_EQ(Xml::Attribute(player, "missing"), std::nullopt);
    EXPECT_EQ(Xml::Text(Xml::Child(player, "Armor")), "lots");
    // A missing child reads as empty text here, while reading a number from one fails, as the last
    // case of the next test shows.
    EXPECT_EQ(Xml::Text(Xml::Child(player, "Missing")), "");
    EXPECT_EQ(Xml::PathOf(Xml::Child(player, "Health")), "/Configs/Player/Health");

    EXPECT_EQ(Xml::FloatAttribute(player, "speed", "XML/MainConfigs"), 5.5f);
    EXPECT_EQ(Xml::IntAttribute(player, "lives", "XML/MainConfigs"), 3);
    EXPECT_EQ(Xml::IntText(Xml::Child(player, "Health"), "XML/MainConfigs"), 100);
    EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(XmlTest, FailuresNameResourceElementAndWhatWasExpected) {
    // The calls are wrapped in lambdas so that each runs inside the loop, after the log is
    // cleared. A null node and an empty optional both become false, which lets one loop check them
    // all.
    const std::pair<std::function<bool()>, const char*> cases[] = {
        {[&] { return Xml::RequireChild(player, "Shield", "XML/MainConfigs"); },
         "XML/MainConfigs: /Configs/Player has no element <Shield>, which is required"},
        {[&] { return Xml::FloatAttribute(player, "bad", "XML/MainConfigs").has_value(); },
         "XML/MainConfigs: attribute 'bad' of /Configs/Player is '5,5', expected a number"},
        {[&] { return Xml::IntAttribute(player, "speed", "XML/MainConfigs").has_value(); },
         "XML/MainConfigs: attribute 'speed' of /Configs/Player is '5.5', expected a whole number"},
        {[&] { return Xml::FloatAttribute(player, "absent", "XML/MainConfigs").has_value(); },
         "XML/MainConfigs: attribute 'absent' of /Configs/Player is missing"},
        {[&] { return Xml::FloatText(Xml::Child(player, "Armor"), "XML/MainConfigs").has_value(); },
         "XML/MainConfigs: the text of /Configs/Player/Armor is 'lots', expected a number"},
        {[&] { return Xml::IntText(Xml::Child(player, "Absent"), "XML/MainConfigs").has_value(); },
         "XML/MainConfigs: no element to read a number from"},
    };
    for (const auto& [call, message] : cases) {
        Log::Clear();
        EXPECT_FALSE(call()) << message;
        EXPECT_TRUE(Log::Contains(message))
            << message
            << "\n  got: " << (Log::Entries().empty() ? "(nothing)" : Log::Entries().back().message);
    }
}

}  // namespace
}  // namespace qm
