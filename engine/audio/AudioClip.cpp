/*
 * Turns an audio file or raw samples into a clip. Load reads the whole file, picks a decoder by
 * content and passes the result through FromSamples, so both routes meet the same checks. The
 * steps report failure by throwing; Load turns that into a log entry and nullptr, while direct
 * callers of FromSamples get the exception.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/audio/VorbisDecoder.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open the file");
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        throw std::runtime_error("cannot read the file");
    }
    return bytes;
}

DecodedAudio Decode(std::span<const std::uint8_t> bytes) {
    if (LooksLikeWav(bytes)) {
        return DecodeWav(bytes);
    }
    if (LooksLikeOgg(bytes)) {
        return DecodeVorbis(bytes);
    }
    throw std::runtime_error("neither a WAV nor an Ogg Vorbis file");
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> data)
    : m_name(std::move(name)),
      m_channels(channels),
      m_frequency(frequency),
      m_data(std::move(data)),
      m_id(NextClipId()) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<std::int16_t> interleaved) {
    // Checked before the frame test below, which divides by the channel count.
    // AudioClip::samples() relies on it too.
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("audio clip \"" + name + "\": " + std::to_string(channels) +
                                    " channels; 1 or 2 expected");
    }
    if (frequency <= 0) {
        throw std::invalid_argument("audio clip \"" + name + "\": frequency must be positive");
    }
    // Seven samples in stereo would leave half a frame and are refused. An empty list passes and
    // gives a clip of length 0.
    if (interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("audio clip \"" + name + "\": sample count is not a whole number of frames");
    }
    // The constructor is private, so std::make_shared cannot reach it and the clip is created with
    // new.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(interleaved)));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    try {
        // The temporary byte vector lives until the end of this statement, so the span stays valid
        // for the whole of Decode.
        DecodedAudio audio = Decode(ReadWholeFile(path));
        return FromSamples(path.stem().string(), audio.channels, audio.frequency, std::move(audio.samples));
    } catch (const std::exception& error) {
        Log::Error("Cannot load audio clip " + path.string() + ": " + error.what());
        return nullptr;
    }
}

}  // namespace engine
