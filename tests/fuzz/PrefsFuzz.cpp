// The preferences file, read as the store reads it on first use.
//
// Properties: a file the store accepts is not touched by reading, and what it
// holds writes and reads back unchanged; a file it rejects is kept aside byte
// for byte and the store starts empty.

#include <string>

#include "FuzzSupport.h"
#include "platform/json/Json.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileIo.h"
#include "platform/storage/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    fuzz::StartInput();
    const std::string text(fuzz::Text(data, size));
    const std::optional<nlohmann::ordered_json> parsed = Json::Parse(text, "fuzz");
    const bool accepted = parsed && parsed->is_object();

    const std::filesystem::path folder = fuzz::Scratch::Fresh("prefs");
    const std::filesystem::path file = folder / PlayerPrefs::kFileName;
    QM_FUZZ_CHECK(WriteFileAtomic(file, text));
    DataDirectory::SetOverride(folder);
    PlayerPrefs::Unload();

    const bool has = PlayerPrefs::HasKey("PlayerExp");
    if (accepted) {
        QM_FUZZ_CHECK(has == parsed->contains("PlayerExp"));
        QM_FUZZ_CHECK(ReadFile(file) == text);
        PlayerPrefs::Save();
        const std::optional<std::string> written = ReadFile(file);
        QM_FUZZ_CHECK(written == Json::Dump(*parsed));
        PlayerPrefs::Unload();
        PlayerPrefs::Save();
        QM_FUZZ_CHECK(ReadFile(file) == written);
    } else {
        QM_FUZZ_CHECK(!has);
        const std::vector<std::string> names = fuzz::Listing(folder);
        QM_FUZZ_CHECK(names.size() == 1);
        QM_FUZZ_CHECK(names[0].rfind(std::string(PlayerPrefs::kFileName) + ".corrupt-", 0) == 0);
        QM_FUZZ_CHECK(ReadFile(folder / names[0]) == text);
    }
    DataDirectory::SetOverride({});
    PlayerPrefs::Unload();
    return 0;
}
