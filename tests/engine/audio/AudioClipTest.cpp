/*
 * Checks that AudioClip turns WAV and Ogg Vorbis files into interleaved 16-bit samples, and that
 * unusable input is refused. WAV input is mostly assembled in memory by a small builder, written
 * to a temporary directory and loaded back, while a few recorded files come from the test data
 * directory. Loading a bad file gives null and a logged error, whereas building a clip from
 * samples of a bad shape throws.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// CELLBREAK_TEST_DATA has to be defined as a path string when this is compiled.
const fs::path DATA = fs::path(CELLBREAK_TEST_DATA) / "audio";

// Builds RIFF/WAVE files byte by byte, so malformed ones can be made too.
class WavBuilder {
public:
    // Derives the two dependent fields from the others: for 2 channels, 44100 Hz and 16 bits,
    // 176400 bytes per second and 4 bytes per frame. Nothing is validated, so that tests can ask
    // for 24 bits, three channels or a rate of zero.
    WavBuilder& Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
        std::string chunk;
        Put16(chunk, tag);
        Put16(chunk, channels);
        Put32(chunk, rate);
        Put32(chunk, rate * channels * bits / 8);
        Put16(chunk, static_cast<std::uint16_t>(channels * bits / 8));
        Put16(chunk, bits);
        return Chunk("fmt ", chunk);
    }

    // Writes the extensible form, in which the tag in the usual place only says that the real one
    // follows in the extension.
    WavBuilder& Extensible(std::uint16_t realTag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
        Format(0xFFFE, channels, rate, bits);
        std::string extra;
        // Size of what follows: 2 bytes of valid bits, 4 of channel mask and a 16-byte format
        // identifier, which is the real tag plus 14 fixed bytes.
        Put16(extra, 22);
        Put16(extra, bits);
        Put32(extra, channels == 2 ? 3 : 4);
        Put16(extra, realTag);
        // The explicit length is needed because the bytes include zeros, the first of which would
        // otherwise end the string at once.
        extra += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
        // Rewrites the fmt chunk just added with the extension appended.
        std::string& body = m_chunks.back().second;
        // Growing the body afterwards is fine because Format() declares no size, so Bytes()
        // measures the body only when the file is put together.
        body += extra;
        return *this;
    }

    // The id must be exactly four characters, which is not checked. A declaredSize replaces the
    // true size in the header alone, so a chunk can claim 1000 bytes and hold 2.
    WavBuilder& Chunk(const std::string& id, std::string body, std::optional<std::uint32_t> declaredSize = {}) {
        m_chunks.push_back({id, std::move(body)});
        m_declared.push_back(declaredSize);
        return *this;
    }

    std::string Bytes() const {
        std::string riff;
        for (std::size_t i = 0; i < m_chunks.size(); ++i) {
            const auto& [id, body] = m_chunks[i];
            riff += id;
            Put32(riff, m_declared[i].value_or(static_cast<std::uint32_t>(body.size())));
            riff += body;
            // RIFF chunks start at even offsets, so an odd body gets a pad byte that its size
            // field does not count. A 3-byte body is declared as 3 and takes up 4.
            if (body.size() % 2 == 1) {
                riff += '\0';
            }
        }
        std::string file = "RIFF";
        // The extra 4 bytes are the word WAVE. With a 16-byte fmt body and 3 data bytes the chunks
        // take 24 + 12 = 36 bytes, and the field holds 40.
        Put32(file, static_cast<std::uint32_t>(riff.size() + 4));
        return file + "WAVE" + riff;
    }

    fs::path WriteTo(const fs::path& path) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the path is handed on. Binary mode keeps bytes that look like line ends unchanged.
        std::ofstream(path, std::ios::binary) << Bytes();
        return path;
    }

    // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
    static void Put16(std::string& out, std::uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    }
    static void Put32(std::string& out, std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) {
            out += static_cast<char>((v >> shift) & 0xff);
        }
    }
    static std::string Floats(std::initializer_list<float> values) {
        std::string out;
        for (const float f : values) {
            std::uint32_t bits;
            // Copies the bit pattern; a cast would convert the number instead.
            std::memcpy(&bits, &f, 4);
            Put32(out, bits);
        }
        return out;
    }
    static std::string Int16s(std::initializer_list<std::int16_t> values) {
        std::string out;
        for (const auto v : values) {
            // The conversion to unsigned keeps the two's complement bits: -2 becomes 0xFFFE and is
            // written as FE FF.
            Put16(out, static_cast<std::uint16_t>(v));
        }
        return out;
    }

private:
    // Runs in step with m_declared: entry i of both describes the same chunk, so they must be
    // extended together.
    std::vector<std::pair<std::string, std::string>> m_chunks;
    std::vector<std::optional<std::uint32_t>> m_declared;
};

class AudioClipFileTest : public ::testing::Test {
protected:
    // The directory is named after the seed and the running test, which keeps the files of
    // different tests apart.
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("cellbreak-clip-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

// The expected samples are interleaved, so their number is channels times frames.
struct DecodeCase {
    const char* label;
    WavBuilder wav;
    int channels;
    int frequency;
    std::vector<std::int16_t> samples;
};

// The expected values follow from the scaling. Unsigned 8-bit input is centred on 128 and
// multiplied by 256, so 255 gives 127 * 256 = 32512. Floats are limited to -1..1 and multiplied by
// 32767, so 0.5 gives 16383.5, rounded to 16384, and 2.0 gives 32767.
TEST_F(AudioClipFileTest, DecodesEverySupportedWavEncodingTo16Bit) {
    // Two rows test the layout. The LIST chunk has an odd length, so the reader must skip its pad
    // byte as well to find the data. Three samples in stereo make one and a half frames, and the
    // half is dropped.
    const DecodeCase cases[] = {
        {"pcm8_mono",
         WavBuilder().Format(1, 1, 8000, 8).Chunk("data", std::string("\x00\x80\xff", 3)),
         1,
         8000,
         {-32768, 0, 32512}},
        {"pcm16_stereo",
         WavBuilder().Format(1, 2, 44100, 16).Chunk("data", WavBuilder::Int16s({1, -2, 32767, -32768})),
         2,
         44100,
         {1, -2, 32767, -32768}},
        {"float32_clamped",
         WavBuilder().Format(3, 1, 22050, 32).Chunk("data", WavBuilder::Floats({0.0f, 0.5f, -1.0f, 2.0f})),
         1,
         22050,
         {0, 16384, -32767, 32767}},
        {"extensible_pcm16",
         WavBuilder().Extensible(1, 1, 16000, 16).Chunk("LIST", "odd").Chunk("data", WavBuilder::Int16s({7, 8})),
         1,
         16000,
         {7, 8}},
        {"partial_last_frame_dropped",
         WavBuilder().Format(1, 2, 8000, 16).Chunk("data", WavBuilder::Int16s({1, 2, 3})),
         2,
         8000,
         {1, 2}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto clip = AudioClip::Load(c.wav.WriteTo(m_dir / (std::string(c.label) + ".wav")));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), c.label);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->data(), c.samples);
        // samples() counts frames, not single values.
        EXPECT_EQ(clip->samples(), c.samples.size() / static_cast<std::size_t>(c.channels));
    }
}

TEST_F(AudioClipFileTest, BadFilesGiveNullAndAnErrorNamingTheFile) {
    // Files are written under a .wav name whatever they contain, including the Ogg and text rows.
    // In the first row the data chunk declares more bytes than the file has.
    const std::pair<const char*, std::string> cases[] = {
        {"truncated_data", WavBuilder().Format(1, 1, 8000, 16).Chunk("data", "ab", 1000).Bytes()},
        {"no_data", WavBuilder().Format(1, 1, 8000, 16).Bytes()},
        {"no_fmt", WavBuilder().Chunk("data", "abcd").Bytes()},
        {"pcm24", WavBuilder().Format(1, 1, 8000, 24).Chunk("data", "abc").Bytes()},
        {"three_channels", WavBuilder().Format(1, 3, 8000, 16).Chunk("data", "abcdef").Bytes()},
        {"zero_rate", WavBuilder().Format(1, 1, 0, 16).Chunk("data", "ab").Bytes()},
        {"broken_ogg", std::string("OggS") + std::string(60, '\x01')},
        {"text", "just some text"},
        {"empty", ""},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        const fs::path path = m_dir / (std::string(label) + ".wav");
        std::ofstream(path, std::ios::binary) << bytes;
        // A new capture for each file, so the count of exactly one error belongs to that file
        // alone.
        LogCapture log(true);
        EXPECT_EQ(AudioClip::Load(path), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, path.string()));
    }
}

TEST_F(AudioClipFileTest, MissingFileGivesNullAndAnError) {
    LogCapture log(true);
    EXPECT_EQ(AudioClip::Load(m_dir / "absent.ogg"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "absent.ogg"));
}

TEST(AudioClip, DecodesOggVorbisMonoAndStereo) {
    const auto mono = AudioClip::Load(DATA / "tone_440hz_0.1s.ogg");
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->name(), "tone_440hz_0.1s");
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->frequency(), 22050);
    // 22050 Hz for 0.1 s makes 2205 frames. The stereo file below has 44100 * 0.25 = 11025 frames
    // and twice as many values.
    EXPECT_EQ(mono->samples(), 2205u);
    EXPECT_NEAR(mono->length(), 0.1f, 1e-4f);
    const auto loudest = *std::max_element(mono->data().begin(), mono->data().end());
    EXPECT_GT(loudest, 16000) << "a full-scale sine must decode loud, not as silence";

    const auto stereo = AudioClip::Load(DATA / "chord_stereo_0.25s.ogg");
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->frequency(), 44100);
    EXPECT_EQ(stereo->samples(), 11025u);
    EXPECT_EQ(stereo->data().size(), 22050u);
}

TEST(AudioClip, DecodesAFloatWavWrittenByAnotherTool) {
    const auto clip = AudioClip::Load(DATA / "sine_float32_stereo_8khz.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->samples(), 400u);
    // The file's own statistics give a peak of +-0.705 of full scale.
    EXPECT_EQ(*std::max_element(clip->data().begin(), clip->data().end()), 23101);
    // 0.705 * 32767 is about 23101, and the trough must reach the same size as the peak.
    EXPECT_EQ(*std::min_element(clip->data().begin(), clip->data().end()), -23101);
}

TEST(AudioClip, FromSamplesChecksItsShape) {
    // 50 values in 2 channels are 25 frames, which last 0.25 s at 100 Hz.
    const auto clip = AudioClip::FromSamples("beep", 2, 100, std::vector<std::int16_t>(50, 0));
    EXPECT_EQ(clip->samples(), 25u);
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
    // An equal name does not make an equal id. An empty sample list is accepted as long as the
    // channels and rate are valid.
    EXPECT_NE(clip->id(), AudioClip::FromSamples("beep", 2, 100, {})->id());

    // Three values cannot be split evenly between two channels.
    EXPECT_THROW(AudioClip::FromSamples("odd", 2, 100, std::vector<std::int16_t>(3, 0)), std::invalid_argument);
    EXPECT_THROW(AudioClip::FromSamples("surround", 6, 100, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip::FromSamples("rateless", 1, 0, {}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
