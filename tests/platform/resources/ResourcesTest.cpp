/*
 * Checks how Resources turns a path without extension into text from a folder tree, and how it
 * picks that tree. The fixture builds a fresh root on disk and installs it with SetContentRoot;
 * tests fill it through Put, call LoadText or LoadAll, and compare both the answer and the log.
 * Root and log are reached through static calls and outlive a single test, so SetUp clears the log
 * and TearDown puts the default root back. The last two tests leave that root aside and look at
 * the places searched beside an executable.
 */
#include "platform/resources/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/core/Log.h"

namespace qm {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

// Each test gets its own content root inside a temporary folder; the folder
// around it holds a file the escape tests must not reach.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-resources-XXXXXX").string();
        // mkdtemp writes the unique name over the six X's in place, so it needs a writable buffer,
        // and the pattern holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        outer = pattern;
        root = outer / "content";
        std::filesystem::create_directory(root);
        Resources::SetContentRoot(root);
    }
    void TearDown() override {
        Resources::SetContentRoot({});
        std::filesystem::remove_all(outer);
    }

    // Creates the parent folders first, since an ofstream does not make them and would fail
    // without a word. An existing file of that name is overwritten.
    void Put(const std::filesystem::path& relative, std::string_view text) const {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    std::filesystem::path outer;
    std::filesystem::path root;
};

TEST_F(ResourcesTest, LoadTextFindsTheFileWithATextExtension) {
    Put("XML/MainConfigs.xml", "<Configs/>");
    Put("Data/Table.json", "{}");
    Put("Notes/Readme.txt", "plain text");
    Put("Other/Picture.png", "not text");

    // Other/Picture exists on disk, so its nullopt comes from the extension not counting as text,
    // not from a missing file.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"XML/MainConfigs", "<Configs/>"},     {"Data/Table", "{}"},
        {"Notes/Readme", "plain text"},        {"Other/Picture", std::nullopt},
        {"XML/MainConfigs.xml", std::nullopt},  // paths carry no extension
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(Resources::LoadText(path), expected) << path;
}

// Files are added from the weakest extension to the strongest, so each new one must displace the
// answer before it: txt, then json, then xml. An answer remembered from the earlier call would
// fail here too.
TEST_F(ResourcesTest, FirstExtensionInOrderWins) {
    Put("Config.txt", "txt");
    EXPECT_EQ(Resources::LoadText("Config"), "txt");
    Put("Config.json", "json");
    EXPECT_EQ(Resources::LoadText("Config"), "json");
    Put("Config.xml", "xml");
    EXPECT_EQ(Resources::LoadText("Config"), "xml");
}

TEST_F(ResourcesTest, MissingResourceIsLoggedWithPathAndRoot) {
    EXPECT_EQ(Resources::LoadText("XML/Missing"), std::nullopt);
    EXPECT_TRUE(Log::Contains("'XML/Missing' under the content root '" + root.string() + "'"));
}

TEST_F(ResourcesTest, PathsOutsideTheRootAreRefused) {
    // The file really exists, so a path that leaves the root and still gives nothing was refused,
    // not merely unmatched.
    std::ofstream(outer / "outside.xml") << "secret";
    Put("XML/Inside.xml", "inside");
    // Climbing out at the start, climbing out midway, an absolute path, an empty path, and one
    // whose ".." would still end inside the root: the last is refused as well.
    const std::string cases[] = {
        "../outside", "XML/../../outside", (outer / "outside").string(), "", "XML/Inside/..",
    };
    for (const std::string& path : cases) {
        Log::Clear();
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
        EXPECT_TRUE(Log::Contains("refused the path '" + path + "'")) << path;
        EXPECT_TRUE(Resources::LoadAll(path).empty()) << path;
    }
}

// Bronze exists as .xml and .txt but must appear once, with the .xml text. ItemSets begins with
// the same letters as Item, so choosing files by comparing bare string prefixes would wrongly take
// it in.
TEST_F(ResourcesTest, LoadAllIsRecursiveSortedAndTextOnly) {
    Put("Item/Helmet/Iron.xml", "iron");
    Put("Item/Helmet/Bronze.xml", "bronze");
    Put("Item/Helmet/Bronze.txt", "loses to .xml");
    Put("Item/Armor/Zeta.json", "zeta");
    Put("Item/Armor/alpha.xml", "lowercase sorts after uppercase");
    Put("Item/.keep", "");
    Put("Item/Helmet/.Iron.xml.swp", "editor leftovers");
    Put("Item/.drafts/Draft.xml", "hidden folder");
    Put("Item/Helmet/notes.md", "not a text extension");
    Put("ItemSets/Set.xml", "a sibling folder with a longer name");

    const std::vector<TextResource> all = Resources::LoadAll("Item");
    EXPECT_THAT(all, ElementsAre(Field(&TextResource::path, "Item/Armor/Zeta"),
                                 Field(&TextResource::path, "Item/Armor/alpha"),
                                 Field(&TextResource::path, "Item/Helmet/Bronze"),
                                 Field(&TextResource::path, "Item/Helmet/Iron")));
    // Stops the test here on a wrong count, because the next line indexes the third element.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2].text, "bronze");

    // A trailing slash is accepted and names the same folder.
    EXPECT_THAT(Resources::LoadAll("Item/Helmet/"),
                ElementsAre(Field(&TextResource::text, "bronze"), Field(&TextResource::text, "iron")));
    // Skipping hidden files, other extensions and the losing .txt is normal, so none of it may be
    // logged.
    EXPECT_FALSE(Log::Contains("Resources"));
}

TEST_F(ResourcesTest, LoadAllOfAMissingFolderIsLoggedAndAnEmptyOneIsNot) {
    EXPECT_TRUE(Resources::LoadAll("Item/Missing").empty());
    EXPECT_TRUE(Log::Contains("no folder 'Item/Missing' under the content root"));

    Log::Clear();
    // The folder exists but holds nothing, which gives the same empty list as a missing one; only
    // the log tells them apart.
    std::filesystem::create_directories(root / "Item" / "Empty");
    EXPECT_TRUE(Resources::LoadAll("Item/Empty").empty());
    EXPECT_FALSE(Log::Contains("Resources"));
}

TEST_F(ResourcesTest, DefaultRootIsContentBesideTheExecutable) {
    Resources::SetContentRoot({});
    // On Linux this link leads to the running program's own file, which gives the expected folder
    // whatever the working directory is.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(Resources::ContentRoot(), executable.parent_path() / "content");
}

// With the usual layout the installed place is ../share/quillmarsh/content;
// scripts/check-package.sh checks the real installation.
TEST_F(ResourcesTest, AnInstalledExecutableFindsItsContentWhereTheInstallPutsIt) {
    const std::filesystem::path bin = outer / "prefix" / "bin";
    // Folds the ".." by text alone, as the folder does not exist yet: prefix/bin/../share becomes
    // prefix/share.
    const std::filesystem::path installed = (bin / Resources::InstalledContent()).lexically_normal();
    ASSERT_EQ(installed.string().rfind((outer / "prefix").string(), 0), 0u) << "inside the prefix";
    const struct {
        const char* layout;
        bool beside, underShare;
        std::optional<std::filesystem::path> found;
    } cases[] = {
        {"a build tree or a copy carried anywhere", true, false, bin / "content"},
        {"an installed game", false, true, installed},
        {"both: the copy beside wins", true, true, bin / "content"},
        {"neither", false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // Each layout starts from an empty prefix, so folders of the previous case cannot satisfy
        // this one.
        std::filesystem::remove_all(outer / "prefix");
        std::filesystem::create_directories(bin);
        std::ofstream(bin / "quillmarsh") << "#!";
        if (c.beside) std::filesystem::create_directories(bin / "content");
        if (c.underShare) std::filesystem::create_directories(installed);
        EXPECT_EQ(Resources::FindContentFor(bin / "quillmarsh"), c.found);
    }
    // A file where the folder should be is no content.
    std::filesystem::remove_all(outer / "prefix");
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(installed.parent_path());
    std::ofstream(installed) << "not a folder";
    EXPECT_EQ(Resources::FindContentFor(bin / "quillmarsh"), std::nullopt);
}

}  // namespace
}  // namespace qm
