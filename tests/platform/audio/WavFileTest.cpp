/*
 * Builds WAV files byte by byte, loads them, and checks that good ones become clips with the right
 * samples while bad ones are refused with a logged reason. WavBytes describes a file whose
 * defaults are well formed apart from its empty data, Build turns it into bytes, and the fixture
 * writes them into a temporary folder for the loader to read. The log and the content root are
 * shared by the whole process, so tests clear the log before looking for a message and the fixture
 * resets the root at the end.
 */
#include "platform/audio/WavFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// WAV fields are little-endian. Shifting the bytes out one by one gives that order on any host;
// bits above the low 16 are dropped.
void PutU16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xffu);
    out += static_cast<char>((value >> 8) & 0xffu);
}
// The low half goes first, so 0x11223344 is written as 44 33 22 11.
void PutU32(std::string& out, std::uint32_t value) {
    PutU16(out, value & 0xffffu);
    PutU16(out, value >> 16);
}

// Writes WAV bytes the way other tools do, with knobs to break each field.
struct WavBytes {
    // The format code: 1 is integer PCM, 3 is IEEE float.
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    int blockAlign = -1;      // -1: the right one
    bool extensible = false;  // write the format in the 40-byte extensible form
    std::string data;         // the data chunk's payload
    std::string extraChunks;  // whole chunks written between the header and fmt
    bool withFmt = true;
    bool withData = true;
    int fmtSize = -1;        // -1: the natural size
    long dataSizeDelta = 0;  // added to the data chunk's declared size

    // Each size is written after its content is complete, so the RIFF size and the fmt size match
    // the bytes present even when a knob has changed them. Only the data chunk can declare a wrong
    // size.
    std::string Build() const {
        std::string fmt;
        // In the extensible form this field holds only the marker 0xFFFE, and the real format code
        // moves into the extension below.
        PutU16(fmt, extensible ? 0xFFFEu : tag);
        PutU16(fmt, channels);
        PutU32(fmt, rate);
        // The bytes in one frame across all channels: 16-bit stereo gives 2 * 16 / 8 = 4.
        const std::uint32_t align =
            blockAlign >= 0 ? static_cast<std::uint32_t>(blockAlign) : channels * bits / 8u;
        PutU32(fmt, rate * align);
        PutU16(fmt, align);
        PutU16(fmt, bits);
        if (extensible) {
            // The extension holds 22 more bytes: 2 for the valid bits, 4 for the speaker mask and
            // 16 for the subformat. With the 16 basic bytes and this size field that makes 40.
            PutU16(fmt, 22);
            PutU16(fmt, bits);
            PutU32(fmt, channels == 2 ? 3u : 4u);
            PutU16(fmt, tag);
            // The format code and these 14 bytes form the 16-byte subformat id. The length is
            // given because the literal contains zero bytes, which would otherwise end the string
            // early.
            fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
        }
        // Cuts the format short but leaves the chunk's declared size equal to what is written, so
        // the loader meets a short chunk rather than a truncated file.
        if (fmtSize >= 0) fmt.resize(static_cast<std::size_t>(fmtSize));

        std::string body = "WAVE" + extraChunks;
        if (withFmt) {
            body += "fmt ";
            PutU32(body, static_cast<std::uint32_t>(fmt.size()));
            body += fmt;
        }
        if (withData) {
            body += "data";
            PutU32(body, static_cast<std::uint32_t>(static_cast<long>(data.size()) + dataSizeDelta));
            body += data;
        }
        std::string file = "RIFF";
        // Counts everything after this field, so it includes the WAVE mark but not the first eight
        // bytes.
        PutU32(file, static_cast<std::uint32_t>(body.size()));
        return file + body;
    }
};

// Negative values are stored in two's complement: -1 becomes FF FF and -32768 becomes 00 80.
std::string Int16s(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        PutU16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    return out;
}
// Copies the bit pattern instead of converting the value, so fractions and NaN reach the file
// unchanged.
std::string Floats(std::initializer_list<float> values) {
    std::string out;
    for (float v : values) PutU32(out, std::bit_cast<std::uint32_t>(v));
    return out;
}

class WavFileTest : public ::testing::Test {
protected:
    WavFileTest() {
        Log::SetEcho(false);
        Log::Clear();
        // The process id and the test name keep test programs running at the same time out of each
        // other's folders. Removing the folder first clears what an earlier run with the same id
        // may have left.
        folder =
            fs::temp_directory_path() / ("qm-wav-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~WavFileTest() override {
        // The root outlives the fixture, so without this reset a later test could look for
        // resources in a deleted folder.
        Resources::SetContentRoot({});
        fs::remove_all(folder);
    }

    // Creates parent folders so a name may contain a subfolder. The stream is a temporary, closed
    // at the end of its statement, so the bytes are written out before the path is returned.
    fs::path Write(const std::string& name, const std::string& bytes) const {
        fs::path path = folder / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path folder;
};

TEST_F(WavFileTest, ReadsBackWhatWasWritten) {
    struct Case {
        const char* what;
        WavBytes wav;
        int channels;
        std::vector<float> samples;
    };
    WavBytes pcm16Stereo;
    pcm16Stereo.channels = 2;
    pcm16Stereo.rate = 44100;
    // Samples are divided by 32768, so 16384 gives 0.5 and -32768 gives -1, while 32767 stays just
    // under 1.
    pcm16Stereo.data = Int16s({0, 16384, -32768, 32767, -1, 1});
    // A LIST chunk of odd length before fmt: skipped, with its pad byte.
    pcm16Stereo.extraChunks = std::string(
        "LIST\x03\x00\x00\x00"
        "abc\x00",
        12);

    WavBytes pcm8;
    pcm8.bits = 8;
    pcm8.rate = 8000;
    // Bytes are offset by 128 and then divided by it: 0xff gives 127/128, 0x00 gives -1 and 0xc0
    // gives 0.5. The explicit length keeps the zero byte from ending the string.
    pcm8.data = std::string("\x80\xff\x00\xc0", 4);

    WavBytes ieee;
    ieee.tag = 3;
    ieee.bits = 32;
    ieee.data = Floats({0.25f, -0.5f, 1.5f, -3.0f});

    // Has the same samples as the plain stereo case and only a different format chunk, so both
    // must load alike.
    WavBytes extensible16 = pcm16Stereo;
    extensible16.extensible = true;
    extensible16.extraChunks.clear();

    const Case cases[] = {
        {"16-bit stereo",
         pcm16Stereo,
         2,
         {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f, -1.0f / 32768.0f, 1.0f / 32768.0f}},
        {"8-bit mono, unsigned around 128", pcm8, 1, {0.0f, 127.0f / 128.0f, -1.0f, 0.5f}},
        {"32-bit float, held within full scale", ieee, 1, {0.25f, -0.5f, 1.0f, -1.0f}},
        {"16-bit in the extensible form",
         extensible16,
         2,
         {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f, -1.0f / 32768.0f, 1.0f / 32768.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = Write("clip.wav", c.wav.Build());
        auto clip = WavFile::LoadFile(path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), "clip");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), static_cast<int>(c.wav.rate));
        ASSERT_EQ(clip->samples().size(), c.samples.size());
        for (std::size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_FLOAT_EQ(clip->samples()[i], c.samples[i]) << i;
    }
    // Good files must load without any message from the loader, even when float samples had to be
    // held to full scale.
    EXPECT_EQ(Log::Count("WavFile"), 0);
}

TEST_F(WavFileTest, LoadsFromTheContentFolderByResourcePath) {
    WavBytes wav;
    wav.data = Int16s({100, -100, 200});
    Write("Audio/beep.wav", wav.Build());
    Resources::SetContentRoot(folder);

    // A resource path has no extension, and the clip keeps the whole path as its name, whereas
    // LoadFile names a clip after the file alone.
    auto clip = WavFile::Load("Audio/beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Audio/beep");
    EXPECT_EQ(clip->frames(), 3);

    // Climbing out of the folder, an absolute path and an empty path are refused for their form,
    // with a different message from that for a missing file.
    for (const char* refused : {"../Audio/beep", "/Audio/beep", ""}) {
        Log::Clear();
        EXPECT_FALSE(WavFile::Load(refused)) << refused;
        EXPECT_TRUE(Log::Contains("refused the path")) << refused;
    }
    Log::Clear();
    EXPECT_FALSE(WavFile::Load("Audio/absent"));
    EXPECT_TRUE(Log::Contains((folder / "Audio/absent.wav").string()));
}

TEST_F(WavFileTest, RefusesMalformedFilesNamingThePathAndTheFault) {
    WavBytes good;
    good.data = Int16s({1, 2, 3, 4});
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Each change works on a fresh copy of the good file, so one case's fault cannot leak into the
    // next.
    auto with = [&](auto change) {
        WavBytes wav = good;
        change(wav);
        return wav.Build();
    };
    std::string notRiff = good.Build();
    notRiff.replace(0, 4, "RIFX");
    std::string notWave = good.Build();
    // The form type sits at offset 8, after the RIFF mark and the four size bytes.
    notWave.replace(8, 4, "AVI ");
    const Case cases[] = {
        {"big-endian RIFX", notRiff, "RIFF/WAVE header"},
        {"not WAVE", notWave, "RIFF/WAVE header"},
        {"shorter than a header", "RIFF", "RIFF/WAVE header"},
        {"no fmt chunk", with([](WavBytes& w) { w.withFmt = false; }), "no fmt chunk"},
        {"short fmt chunk", with([](WavBytes& w) { w.fmtSize = 14; }), "fewer than the 16"},
        {"short extensible fmt", with([](WavBytes& w) {
             w.extensible = true;
             // Long enough for the 16 basic bytes but not for the 40 of the extensible form, so
             // the second length check must catch it.
             w.fmtSize = 24;
         }),
         "fewer than 40"},
        {"ADPCM", with([](WavBytes& w) {
             w.tag = 2;
             w.bits = 4;
         }),
         "format 2 at 4 bits"},
        {"24-bit PCM", with([](WavBytes& w) {
             w.bits = 24;
             // Six bytes are two whole 3-byte frames, which leaves the bit depth as the only
             // fault.
             w.data = std::string(6, '\0');
         }),
         "format 1 at 24 bits"},
        {"64-bit float", with([](WavBytes& w) {
             w.tag = 3;
             w.bits = 64;
         }),
         "format 3 at 64 bits"},
        {"three channels", with([](WavBytes& w) {
             w.channels = 3;
             w.data = Int16s({1, 2, 3});
         }),
         "3 channels"},
        {"no channels", with([](WavBytes& w) { w.channels = 0; }), "0 channels"},
        {"sample rate 0", with([](WavBytes& w) { w.rate = 0; }), "sample rate is 0"},
        {"wrong block size", with([](WavBytes& w) { w.blockAlign = 4; }), "block size is 4"},
        {"no data chunk", with([](WavBytes& w) { w.withData = false; }), "no data chunk"},
        {"empty data", with([](WavBytes& w) { w.data.clear(); }), "data chunk is empty"},
        {"truncated data", with([](WavBytes& w) { w.dataSizeDelta = 2; }), "truncated"},
        {"half a frame", with([](WavBytes& w) { w.data.pop_back(); }), "not a whole number of 2-byte frames"},
        {"float that is not a number", with([](WavBytes& w) {
             w.tag = 3;
             w.bits = 32;
             w.data = Floats({0.5f, std::numeric_limits<float>::quiet_NaN()});
         }),
         "sample 1 is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reuses the same file name, so an old message would match the path check if
        // the log were not cleared.
        Log::Clear();
        const fs::path path = Write("bad.wav", c.bytes);
        EXPECT_FALSE(WavFile::LoadFile(path));
        EXPECT_TRUE(Log::Contains(path.string()));
        EXPECT_TRUE(Log::Contains(c.reason));
    }
}

}  // namespace
}  // namespace qm
