#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

/// Replaces the whole file at `path` with `contents` so that a crash, a power
/// cut or a full disk leaves either the old file or the new one, never a mix:
/// the bytes go to a temporary file in the same folder, are flushed to disk,
/// and the temporary is renamed over `path`; then the folder is flushed so the
/// rename itself survives. On failure the temporary is removed, the error is
/// logged with the path and the system's reason, and the old file is untouched.
/// The folder must already exist.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents);

/// The whole file, byte for byte. Logs and returns nothing if it cannot be
/// read, including when it is missing: check FileExists first where a missing
/// file is normal (a first start).
std::optional<std::string> ReadFile(const std::filesystem::path& path);

/// Whether `path` names a regular file (following symbolic links).
bool FileExists(const std::filesystem::path& path);

/// A free name beside `file` for keeping a damaged copy of it for a human to
/// look at: "<file>.corrupt-<UTC time>", with "-N" added while that is taken.
std::filesystem::path SetAsideName(const std::filesystem::path& file);

/// Removes what interrupted writes of `file` left beside it: files named
/// "<file name>.tmp-<process id>-<number>", exactly as WriteFileAtomic names
/// its temporaries, whose process no longer runs (a running game's write in
/// progress is left alone). Anything else in the folder is untouched. Logs
/// and returns how many were removed; a missing folder removes nothing.
int RemoveStaleTemporaries(const std::filesystem::path& file);

namespace testing {

/// Called by WriteFileAtomic after the temporary file is written, flushed and
/// closed, just before the rename. Returning false makes the write fail there,
/// as a failed rename would. Tests use it to fail or crash at the worst moment;
/// pass an empty function to remove it.
using AtomicWriteHook = std::function<bool(const std::filesystem::path& temporaryPath)>;
void SetAtomicWriteHook(AtomicWriteHook hook);

}  // namespace testing

}  // namespace qm
