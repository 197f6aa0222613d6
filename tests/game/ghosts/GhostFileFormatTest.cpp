/*
 * Pins down the binary layout of ghost runs: recording time and frame rate as 64-bit floats, a
 * 32-bit frame count, then eight 32-bit floats per frame for position, rotation and event mask.
 * Encode and Decode are each compared with the same handwritten bytes, so a mistake made alike in
 * both can't hide in a round trip. Further tests cover how the mask passes through a float, and
 * what Decode leaves in the run when the bytes end early or the count is impossible.
 */
#include "game/ghosts/GhostFileFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/ghosts/GhostIoError.h"

namespace {

// Takes ints so that callers can write plain hex values; the cast keeps the low eight bits, and
// 0xF4 becomes the byte 244.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Two frames written by hand from the IEEE 754 encodings, little-endian.
std::vector<std::uint8_t> HandMadeTwoFrameFile() {
    std::vector<std::uint8_t> file;
    Append(file, Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF4, 0x3F}));  // 1.25 as f64
    Append(file, Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40}));  // 10.0 as f64
    Append(file, Bytes({0x02, 0x00, 0x00, 0x00}));                          // 2 frames
    // Frame 0: position (1, -2, 0.5), rotation (0, 0, 0, 1), mask 0.
    Append(file, Bytes({0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x3F}));
    Append(file, Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    Append(file, Bytes({0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00}));
    // Frame 1: position (3, 0, -4), rotation (0, 0.5, 0, 0.5), mask 36 stored as 36.0.
    Append(file, Bytes({0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xC0}));
    Append(file, Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00}));
    Append(file, Bytes({0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x10, 0x42}));
    // The result is 84 bytes long: 20 for the header and 32 for each of the two frames.
    return file;
}

// Must stay in step with HandMadeTwoFrameFile. The second rotation is not of unit length, so a
// codec that normalised rotations would fail the comparisons.
const std::vector<GhostFrame> TWO_FRAMES = {
    GhostFrame{{1.0f, -2.0f, 0.5f}, {0.0f, 0.0f, 0.0f, 1.0f}, 0},
    GhostFrame{{3.0f, 0.0f, -4.0f}, {0.0f, 0.5f, 0.0f, 0.5f}, 36},
};

TEST(GhostFileFormat, EncodesTheDocumentedByteLayout) {
    EXPECT_EQ(GhostFileFormat::Encode(1.25f, 10.0f, TWO_FRAMES), HandMadeTwoFrameFile());
}

TEST(GhostFileFormat, DecodesTheDocumentedByteLayout) {
    GhostRunData run;
    GhostFileFormat::Decode(HandMadeTwoFrameFile(), run);
    EXPECT_FLOAT_EQ(run.m_recordingTime, 1.25f);
    EXPECT_FLOAT_EQ(run.m_frameRate, 10.0f);
    ASSERT_TRUE(run.m_frames.has_value());
    EXPECT_EQ(*run.m_frames, TWO_FRAMES);
}

TEST(GhostFileFormat, HeaderNumbersAreWidenedFrom32Bits) {
    // 0.1f widened is 0.100000001490116..., not the double 0.1.
    const auto bytes = GhostFileFormat::Encode(0.1f, 30.0f, {});
    double stored = 0.0;
    // Copied out because the byte buffer need not be aligned for a double. The copy takes the
    // bytes in host order, so the check assumes a little-endian machine.
    std::memcpy(&stored, bytes.data(), sizeof stored);
    // Exact on purpose: the two doubles differ only far behind the decimal point, and a tolerance
    // would hide the difference.
    EXPECT_EQ(stored, static_cast<double>(0.1f));
}

TEST(GhostFileFormat, EmptyRunIsTwentyBytesAndDecodesToNoFrames) {
    const auto bytes = GhostFileFormat::Encode(0.0f, 30.0f, {});
    // Two 8-byte numbers and a 4-byte count make 20.
    EXPECT_EQ(bytes.size(), 20u);
    GhostRunData run;
    GhostFileFormat::Decode(bytes, run);
    // An empty run has a frame array with nothing in it. An absent array means the frames could
    // not be read, as the truncation test below shows.
    ASSERT_TRUE(run.m_frames.has_value());
    EXPECT_TRUE(run.m_frames->empty());
    EXPECT_FLOAT_EQ(run.m_frameRate, 30.0f);
}

TEST(GhostFileFormat, FileSizeIsTwentyPlusThirtyTwoPerFrame) {
    const std::vector<GhostFrame> frames(7);
    EXPECT_EQ(GhostFileFormat::Encode(1.0f, 5.0f, frames).size(), 20u + 32u * 7u);
}

struct MaskCase {
    std::int32_t mask;
    float stored;
};

class GhostMaskEncoding : public ::testing::TestWithParam<MaskCase> {};

TEST_P(GhostMaskEncoding, StoresTheMaskAsItsFloatValueAndReadsItBack) {
    const MaskCase c = GetParam();
    // One frame gives eight floats: indices 0 to 2 hold the position, 3 to 6 the rotation and 7
    // the mask.
    const std::vector<float> floats = GhostFileFormat::FramesToFloats({GhostFrame{{}, {}, c.mask}});
    ASSERT_EQ(floats.size(), 8u);
    EXPECT_EQ(floats[7], c.stored);
    EXPECT_EQ(GhostFileFormat::FloatsToFrames(floats, 1).front().frameEvent, c.mask);
}

// The large masks are powers of two, which a float holds exactly. A mask with many bits set above
// 2^24 could lose its low bits on the way through.
INSTANTIATE_TEST_SUITE_P(Masks, GhostMaskEncoding,
                         ::testing::Values(MaskCase{0, 0.0f}, MaskCase{5, 5.0f}, MaskCase{36, 36.0f},
                                           MaskCase{1 << 23, 8388608.0f},
                                           // Bit 31 alone: the sign bit of the 32-bit mask.
                                           MaskCase{INT_MIN, -2147483648.0f}),
                         [](const ::testing::TestParamInfo<MaskCase>& info) {
                             // Test names may not contain a minus sign, so the mask is printed
                             // unsigned: INT_MIN becomes Mask2147483648.
                             return "Mask" + std::to_string(static_cast<std::uint32_t>(info.param.mask));
                         });

struct StoredMaskCase {
    float stored;
    std::int32_t expected;
};

class GhostStoredMask : public ::testing::TestWithParam<StoredMaskCase> {};

// Converting a float that is out of range for the integer type is undefined in C++, so these
// values have to be sorted out before the cast. 2^31 is one more than INT_MAX and maps to bit 31,
// while 1e20, NaN and infinity give an empty mask.
TEST_P(GhostStoredMask, TruncatesTowardZeroAndNeverOverflows) {
    EXPECT_EQ(GhostFileFormat::MaskFromFloat(GetParam().stored), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(StoredValues, GhostStoredMask,
                         ::testing::Values(StoredMaskCase{36.9f, 36}, StoredMaskCase{-3.7f, -3},
                                           // Written by another tool as the unsigned value of bit 31.
                                           StoredMaskCase{2147483648.0f, INT_MIN}, StoredMaskCase{1e20f, 0},
                                           StoredMaskCase{std::numeric_limits<float>::quiet_NaN(), 0},
                                           StoredMaskCase{-std::numeric_limits<float>::infinity(), 0}),
                         [](const ::testing::TestParamInfo<StoredMaskCase>& info) {
                             // Numbered by index, since values such as 36.9 or NaN don't make
                             // valid or readable test names.
                             return "Case" + std::to_string(info.index);
                         });

TEST(GhostFileFormat, TruncatedBytesKeepTheFieldsReadBeforeTheEnd) {
    const std::vector<std::uint8_t> whole = HandMadeTwoFrameFile();
    struct Cut {
        std::size_t length;
        bool hasTime;
        bool hasRate;
    };
    // Lengths 0 and 7 end inside the time, 12 inside the rate, and 19 one byte short of the count.
    // 20 + 31 is one byte short of the first frame, and the last cut one byte short of the whole
    // file.
    for (const Cut cut : {Cut{0, false, false}, Cut{7, false, false}, Cut{12, true, false}, Cut{19, true, true},
                          Cut{20 + 31, true, true}, Cut{whole.size() - 1, true, true}}) {
        SCOPED_TRACE(cut.length);
        GhostRunData run;
        run.m_fileName = "Track_l1_g0";
        const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(cut.length));
        // Caught by hand instead of with EXPECT_THROW, because the stage carried by the error is
        // checked too.
        try {
            GhostFileFormat::Decode(part, run);
            ADD_FAILURE() << "no read error";
        } catch (const GhostIoError& error) {
            EXPECT_EQ(error.stage(), GhostIoError::Stage::Read);
        }
        EXPECT_EQ(run.m_fileName, "Track_l1_g0");
        EXPECT_EQ(run.m_recordingTime, cut.hasTime ? 1.25f : 0.0f);
        EXPECT_EQ(run.m_frameRate, cut.hasRate ? 10.0f : 0.0f);
        // Frames come all or none: the longest cut contains the whole of frame 0, and the array is
        // still absent.
        EXPECT_FALSE(run.m_frames.has_value());
    }
}

TEST(GhostFileFormat, HostileFrameCountsFailAsReadErrorsWithoutAllocating) {
    // As a signed 32-bit number the first count is -1 and the second 2147483647. At 32 bytes a
    // frame the second would ask for over 68 billion bytes, so the count has to be held against
    // the bytes that are left before memory is reserved.
    for (const std::vector<std::uint8_t>& count : {Bytes({0xFF, 0xFF, 0xFF, 0xFF}), Bytes({0xFF, 0xFF, 0xFF, 0x7F})}) {
        std::vector<std::uint8_t> file = GhostFileFormat::Encode(1.0f, 10.0f, {});
        // The count starts at byte 16, behind the two 8-byte header numbers.
        std::copy(count.begin(), count.end(), file.begin() + 16);
        GhostRunData run;
        EXPECT_THROW(GhostFileFormat::Decode(file, run), GhostIoError);
        EXPECT_FALSE(run.m_frames.has_value());
    }
}

TEST(GhostFileFormat, FloatsToFramesRefusesTooFewNumbers) {
    const std::vector<float> sevenNumbers(7, 0.0f);
    // One frame needs eight numbers, so seven are one too few. A negative count is refused as well
    // instead of giving an empty result.
    EXPECT_THROW(GhostFileFormat::FloatsToFrames(sevenNumbers, 1), std::invalid_argument);
    EXPECT_THROW(GhostFileFormat::FloatsToFrames(sevenNumbers, -1), std::invalid_argument);
}

}  // namespace
