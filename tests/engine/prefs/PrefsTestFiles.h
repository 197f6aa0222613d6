/*
 * Moves whole files between disk and string through binary streams, so no newline translation
 * alters a byte. WriteBytes replaces earlier content and records a fatal gtest failure if the
 * write fails, while ReadBytes returns an empty string for a file it cannot open.
 */
#pragma once

// Scratch folders and whole-file reads and writes for the preferences tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "support/ScratchDir.h"

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
