#pragma once

#include <string>

namespace qm {

/// The advertising settings of the content document "XML/AdsConfigs": the
/// service's game identifier and whether to ask for test ads.
///
///     <AdsConfigs>
///       <GameId>5418203</GameId>      digits only, 1 to 32 of them
///       <TestMode>false</TestMode>    "true" or "false"
///     </AdsConfigs>
struct AdsSettings {
    static constexpr const char* kResource = "XML/AdsConfigs";

    std::string gameId;     ///< empty when the document gives none that can be used
    bool testMode = false;  ///< off unless the document says "true"

    /// A service may be initialised with these settings: there is a game identifier.
    bool usable() const { return !gameId.empty(); }

    /// Reads the document. A missing or malformed document, or an identifier
    /// that is not 1 to 32 digits, is logged naming the document and the
    /// element, and leaves the identifier empty (no ads this run); a test
    /// mode other than "true" or "false" is logged and read as off.
    static AdsSettings Load();
    /// The same rules applied to a document's text, `resource` naming it in the log.
    static AdsSettings Parse(const std::string& text, const char* resource);
};

}  // namespace qm
