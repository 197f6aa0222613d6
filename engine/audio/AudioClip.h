#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved 16-bit samples of one or two channels. Immutable once made.
class AudioClip {
public:
    // WAV (PCM 8/16-bit, float 32-bit) or Ogg Vorbis, told apart by content. On failure logs an error
    // naming the file and returns nullptr. The clip's name is the file name without extension.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);

    // Throws std::invalid_argument for a channel count other than 1 or 2, a frequency of 0 or less,
    // or a sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<std::int16_t> interleaved);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    // Frames per channel.
    std::size_t samples() const { return m_data.size() / static_cast<std::size_t>(m_channels); }
    // Seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(m_frequency); }
    const std::vector<std::int16_t>& data() const { return m_data; }
    // Unique for the process; back-ends key their caches by it.
    std::uint64_t id() const { return m_id; }

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> data);

    std::string m_name;
    int m_channels;
    int m_frequency;
    std::vector<std::int16_t> m_data;
    std::uint64_t m_id;
};

}  // namespace engine
