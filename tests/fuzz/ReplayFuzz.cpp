// A recording, read as --replay reads it: the header and the input tape.
//
// Property: a recording the reader accepts, written back, reads back to the
// same text, and every event on its tape is one this game can be given.

#include <string>

#include "FuzzSupport.h"
#include "app/ReplayFile.h"
#include "platform/input/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    fuzz::StartInput();
    std::string error;
    const std::optional<ReplayFile> file = ReplayFile::Read(fuzz::Text(data, size), error);
    QM_FUZZ_CHECK(file.has_value() == error.empty());
    if (!file) return 0;
    for (const InputTape::Entry& entry : file->tape.events()) {
        QM_FUZZ_CHECK(Input::IsUsable(entry.event));
        QM_FUZZ_CHECK(entry.frame >= 1 && entry.frame <= file->tape.frameCount());
    }
    const std::string written = file->Write();
    std::string again;
    const std::optional<ReplayFile> reread = ReplayFile::Read(written, again);
    QM_FUZZ_CHECK(reread.has_value());
    QM_FUZZ_CHECK(reread->Write() == written);
    return 0;
}
