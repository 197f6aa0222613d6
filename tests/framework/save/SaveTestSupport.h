/*
 * Gives save tests a preferences store on disk and separate means to inspect the bytes it wrote.
 * Each test gets its own directory: setup creates it and opens the store there, ReopenPrefs cycles
 * the store so later reads come from the file, and teardown closes it before deleting. The free
 * functions can be chained, from raw file bytes through base64 to unzipped text, and the two
 * decoders return nullopt for input they cannot decode.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/prefs/PlayerPrefs.h"

namespace save_test {

// A preferences store backed by a real file in a fresh directory, removed afterwards.
class PrefsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "cellbreak-save-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the name is copied to m_dir only after it
        // succeeds.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "mkdtemp failed for " << pattern;
        m_dir = pattern;
        engine::PlayerPrefs::Open(m_dir);
    }

    void TearDown() override {
        engine::PlayerPrefs::Close();
        // With an error_code, a failed removal is dropped instead of throwing out of teardown.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // Drops everything in memory and reads the file again, as a new launch would.
    void ReopenPrefs() {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::Open(m_dir);
    }

    const std::filesystem::path& dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};

// Decoders written apart from the product's, so a test does not check the code with itself.
inline std::optional<std::string> DecodeBase64ForTest(std::string_view text) {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') {
            break;
        }
        const auto index = alphabet.find(c);
        // Line breaks and spaces are outside the alphabet too, so wrapped base64 is rejected.
        if (index == std::string_view::npos) {
            return std::nullopt;
        }
        // "TQ==" puts 19 and then 16 in the buffer, 1232 in 12 bits; shifting right by 4 gives 77,
        // 'M', and the 4 spare bits are dropped.
        buffer = (buffer << 6U) | static_cast<unsigned>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> static_cast<unsigned>(bits)) & 0xFFU));
        }
    }
    return out;
}

inline std::optional<std::string> GunzipForTest(const std::string& gz) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib accept only a gzip wrapper, not a bare zlib stream.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
    stream.avail_in = static_cast<uInt>(gz.size());
    std::string out;
    std::array<char, 4096> chunk{};
    int status = Z_OK;
    // Truncated input ends the loop as well: inflate can make no more progress and returns an
    // error instead of Z_OK, so the result is nullopt, not partial text.
    do {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = chunk.size();
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk.data(), chunk.size() - stream.avail_out);
    } while (status == Z_OK);
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace save_test
