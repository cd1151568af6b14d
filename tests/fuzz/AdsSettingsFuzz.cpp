// The advertising settings document, loaded as the game loads it at start.
//
// Properties: an identifier it keeps is 1 to 32 digits; a document that
// yields none says so in the log; the settings it gives, written back as a
// document, read back unchanged (silently when usable); a second load gives
// the same settings; reading never changes the document.

#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "ads/AdsSettings.h"
#include "platform/resources/Resources.h"
#include "platform/storage/FileIo.h"

namespace qm::fuzz {
namespace {

int Errors() {
    return static_cast<int>(
        std::count_if(Log::Entries().begin(), Log::Entries().end(),
                      [](const LogEntry& entry) { return entry.level == LogLevel::Error; }));
}

bool IsIdentifier(const std::string& id) {
    return id.size() <= 32 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Document(const AdsSettings& settings) {
    return "<AdsConfigs><GameId>" + settings.gameId + "</GameId><TestMode>" +
           (settings.testMode ? "true" : "false") + "</TestMode></AdsConfigs>";
}

bool Same(const AdsSettings& a, const AdsSettings& b) {
    return a.gameId == b.gameId && a.testMode == b.testMode;
}

}  // namespace
}  // namespace qm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    fuzz::StartInput();
    const std::string text(fuzz::Text(data, size));
    const std::filesystem::path root = fuzz::Scratch::Fresh("content");
    std::filesystem::create_directories(root / "XML");
    QM_FUZZ_CHECK(WriteFileAtomic(root / "XML" / "AdsConfigs.xml", text));
    Resources::SetContentRoot(root);

    const AdsSettings first = AdsSettings::Load();
    QM_FUZZ_CHECK(fuzz::IsIdentifier(first.gameId));
    QM_FUZZ_CHECK(first.usable() == !first.gameId.empty());
    if (!first.usable()) QM_FUZZ_CHECK(fuzz::Errors() > 0);
    QM_FUZZ_CHECK(ReadFile(root / "XML" / "AdsConfigs.xml") == text);
    QM_FUZZ_CHECK(fuzz::Same(AdsSettings::Load(), first));

    Log::Clear();
    QM_FUZZ_CHECK(fuzz::Same(AdsSettings::Parse(fuzz::Document(first), "written"), first));
    if (first.usable()) QM_FUZZ_CHECK(fuzz::Errors() == 0);

    Resources::SetContentRoot({});
    return 0;
}
