/*
 * Checks that a frame's pixels survive being written as a PNG, by reading the file back with
 * stb_image, and that unwritable input throws. Each test has its own temporary folder, made before
 * it and removed after it. Frames hold their bottom row first while PNG starts at the top, so the
 * writer has to flip the rows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include <stb_image.h>

#include "engine/render/FrameImage.h"

namespace {

class FrameImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("cellbreak-png-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(FrameImageTest, WritesTheTopRowFirst) {
    // Bottom-up rows: the first row in memory is the bottom of the picture.
    engine::FrameImage image;
    image.width = 2;
    image.height = 2;
    image.rgba = {255, 0, 0,   255, 255, 0,   0, 255,   // bottom: red
                  0,   0, 255, 255, 0,   255, 0, 255};  // top: blue, green
    const auto file = dir / "shot.png";
    engine::WritePng(image, file);

    int w = 0, h = 0, channels = 0;
    // Asking for four channels fixes the layout whatever the file holds: a row of two pixels is 8
    // bytes, so p[8] starts the second row. The deleter frees the buffer even when an assertion
    // returns early.
    std::unique_ptr<stbi_uc, void (*)(void*)> read(stbi_load(file.c_str(), &w, &h, &channels, 4), stbi_image_free);
    ASSERT_TRUE(read);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 2);
    const stbi_uc* p = read.get();
    EXPECT_EQ(p[2], 255);      // top-left blue
    EXPECT_EQ(p[4 + 1], 255);  // top-right green
    EXPECT_EQ(p[8], 255);      // bottom-left red
    EXPECT_EQ(p[8 + 2], 0);
}

TEST_F(FrameImageTest, RefusesWhatItCannotWrite) {
    EXPECT_THROW(engine::WritePng(engine::FrameImage{}, dir / "empty.png"), std::runtime_error);
    engine::FrameImage shortOfPixels;
    shortOfPixels.width = 4;
    shortOfPixels.height = 4;
    // 4 x 4 pixels need 64 bytes.
    shortOfPixels.rgba.resize(10);
    EXPECT_THROW(engine::WritePng(shortOfPixels, dir / "short.png"), std::runtime_error);
    engine::FrameImage fine;
    fine.width = fine.height = 1;
    fine.rgba = {1, 2, 3, 4};
    // The image itself is valid, so only the missing folder can cause the failure.
    EXPECT_THROW(engine::WritePng(fine, dir / "no-such-folder" / "shot.png"), std::runtime_error);
}

}  // namespace
