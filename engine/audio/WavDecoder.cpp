/*
 * Reads a RIFF/WAVE file from memory into 16-bit samples. DecodeWav walks the chunk list, has
 * ReadFormat validate the fmt chunk and remembers where the data chunk lies; ConvertSamples runs
 * after the walk, so the two chunks may come in either order. ConvertSamples relies on the checks
 * in ReadFormat, above all for a block alignment that is not zero. Bad input ends in a
 * std::runtime_error.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_IEEE_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr int MAX_FREQUENCY = 384'000;

// Little-endian: bytes 44 AC (hex) give 0xAC44, or 44100. The caller must have checked that the
// bytes exist; ReadU32 asks the same.
std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Each byte is widened before its shift; as a plain int, a high byte shifted by 24 would reach
    // the sign bit.
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// Checks the size itself, so input that is too short simply does not match.
bool HasTag(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
};

Format ReadFormat(std::span<const std::uint8_t> chunk) {
    if (chunk.size() < 16) {
        throw std::runtime_error("fmt chunk is too short");
    }
    Format format;
    format.tag = ReadU16(chunk, 0);
    format.channels = ReadU16(chunk, 2);
    // A 32-bit rate may not fit an int. Capping it one above the maximum keeps the cast in range
    // and still fails the rate check below.
    format.frequency = static_cast<int>(std::min<std::uint32_t>(ReadU32(chunk, 4), MAX_FREQUENCY + 1));
    format.blockAlign = ReadU16(chunk, 12);
    format.bitsPerSample = ReadU16(chunk, 14);
    if (format.tag == FORMAT_EXTENSIBLE) {
        // The real format is the first two bytes of the sub-format GUID.
        if (chunk.size() < 40) {
            throw std::runtime_error("extensible fmt chunk is too short");
        }
        // Overwrites the extensible tag, so the checks below and ConvertSamples see only PCM or
        // float.
        format.tag = ReadU16(chunk, 24);
    }

    const bool pcm = format.tag == FORMAT_PCM && (format.bitsPerSample == 8 || format.bitsPerSample == 16);
    const bool floats = format.tag == FORMAT_IEEE_FLOAT && format.bitsPerSample == 32;
    if (!pcm && !floats) {
        throw std::runtime_error("unsupported sample format (tag " + std::to_string(format.tag) + ", " +
                                 std::to_string(format.bitsPerSample) +
                                 " bits); PCM 8/16-bit or float 32-bit expected");
    }
    if (format.channels < 1 || format.channels > 2) {
        throw std::runtime_error("unsupported channel count " + std::to_string(format.channels));
    }
    if (format.frequency <= 0 || format.frequency > MAX_FREQUENCY) {
        throw std::runtime_error("unsupported sample rate");
    }
    // For 16-bit stereo this is 2 * 16 / 8 = 4. Equality also proves the alignment is not zero,
    // and ConvertSamples divides by it.
    if (format.blockAlign != format.channels * format.bitsPerSample / 8) {
        throw std::runtime_error("block alignment does not match the sample format");
    }
    return format;
}

std::int16_t FromFloat(float value) {
    // Clamping would let NaN through, and rounding that to an integer has no defined result.
    // Infinities become silence as well, not full scale.
    if (!std::isfinite(value)) {
        return 0;
    }
    // The scale is symmetric: 1.0 gives 32767 and -1.0 gives -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

std::vector<std::int16_t> ConvertSamples(const Format& format, std::span<const std::uint8_t> data) {
    const std::size_t bytesPerSample = static_cast<std::size_t>(format.bitsPerSample / 8);
    // A trailing partial frame carries no complete sample for every channel; it is dropped.
    const std::size_t frames = data.size() / static_cast<std::size_t>(format.blockAlign);
    // Ten bytes of 16-bit stereo hold 10 / 4 = 2 frames, so 4 samples; the last two bytes are
    // ignored.
    const std::size_t count = frames * static_cast<std::size_t>(format.channels);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i * bytesPerSample;
        if (format.tag == FORMAT_IEEE_FLOAT) {
            const std::uint32_t bits = ReadU32(data, at);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            samples[i] = FromFloat(value);
        } else if (format.bitsPerSample == 8) {
            // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            samples[i] = static_cast<std::int16_t>((data[at] - 128) * 256);
        } else {
            samples[i] = static_cast<std::int16_t>(ReadU16(data, at));
        }
    }
    return samples;
}

}  // namespace

bool LooksLikeWav(std::span<const std::uint8_t> bytes) { return HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE"); }

DecodedAudio DecodeWav(std::span<const std::uint8_t> bytes) {
    if (!LooksLikeWav(bytes)) {
        throw std::runtime_error("not a RIFF/WAVE file");
    }
    std::optional<Format> format;
    std::optional<std::span<const std::uint8_t>> data;
    // The chunks start after "RIFF", a 4-byte size, which is not checked, and "WAVE".
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = ReadU32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas
        // body + size could where std::size_t has 32 bits.
        if (size > bytes.size() - body) {
            throw std::runtime_error("chunk runs past the end of the file");
        }
        // The pad byte stays outside the chunk: with size 5 at offset 12, the body is bytes 20 to
        // 24 and the next header starts at 26.
        const auto chunk = bytes.subspan(body, size);
        if (HasTag(bytes, at, "fmt ")) {
            format = ReadFormat(chunk);
        } else if (HasTag(bytes, at, "data")) {
            // If a chunk kind is repeated, the last one wins.
            data = chunk;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1u);
    }
    if (!format) {
        throw std::runtime_error("no fmt chunk");
    }
    // A data chunk of size zero counts as present and gives no samples.
    if (!data) {
        throw std::runtime_error("no data chunk");
    }
    DecodedAudio audio;
    audio.channels = format->channels;
    audio.frequency = format->frequency;
    audio.samples = ConvertSamples(*format, *data);
    return audio;
}

}  // namespace engine
