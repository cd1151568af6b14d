#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qm {

/// A data folder of its own for a run the game plays by itself (a simulated
/// battle, a replay): a new temporary folder holding the save and the
/// preferences the run starts from, removed with everything in it when this
/// goes. While it is in use the game reads and writes there, so the player's
/// own save is never read nor touched.
class ScratchProfile {
public:
    /// A folder whose save is an account at `accountLevel` (at least 1)
    /// wearing, in each of the four parts, the strongest piece that level has
    /// unlocked (the highest lock level not above it; the first piece when
    /// none is), bought and never upgraded: what a player who buys the best
    /// piece within reach wears. At level 1 that is the starting outfit.
    static std::optional<ScratchProfile> ForAccountLevel(int accountLevel, std::string& error);
    /// A folder holding these two files as given; an empty text leaves its
    /// file out (a first run).
    static std::optional<ScratchProfile> WithFiles(const std::string& saveText, const std::string& prefsText,
                                                   std::string& error);

    ScratchProfile(ScratchProfile&& other) noexcept;
    ScratchProfile& operator=(ScratchProfile&& other) = delete;
    ScratchProfile(const ScratchProfile&) = delete;
    ScratchProfile& operator=(const ScratchProfile&) = delete;
    /// Stops using the folder (if in use) and removes it.
    ~ScratchProfile();

    /// Makes the folder the game's data directory (preferences are read
    /// again from it on first use).
    void Use();
    const std::filesystem::path& folder() const { return folder_; }
    /// The save text the folder started with ("" for none).
    const std::string& saveText() const { return saveText_; }

    /// Where the folders are made: $TMPDIR when set, else /dev/shm when it
    /// is there (a battle's saves are fsynced; memory makes that free), else
    /// the system's temporary folder.
    static std::filesystem::path Base();

private:
    ScratchProfile() = default;
    static std::optional<ScratchProfile> Make(std::string& error);

    std::filesystem::path folder_;
    std::string saveText_;
    bool inUse_ = false;
};

}  // namespace qm
