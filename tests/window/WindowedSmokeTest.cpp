#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Pixel {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    std::error_code ec;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && fs::is_regular_file(fs::path(folder) / program, ec)) return true;
    return false;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs the render test scene in a window under a virtual X server and reads its screenshot.
class WindowedSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
        std::random_device seed;
        dir = fs::temp_directory_path() /
              ("cellbreak-window-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
        // Only what the scene uses, so unrelated content being edited elsewhere cannot break this run.
        const fs::path source(CELLBREAK_TEST_ASSETS);
        fs::create_directories(dir / "assets" / "Scenes" / "Samples");
        fs::copy_file(source / "Scenes" / "Samples" / "RenderTest.scene.json",
                      dir / "assets" / "Scenes" / "Samples" / "RenderTest.scene.json");
        for (const char* kind : {"Materials", "Sprites"}) {
            fs::create_directories(dir / "assets" / kind);
            fs::copy(source / kind / "Samples", dir / "assets" / kind / "Samples", fs::copy_options::recursive);
        }
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    int RunGame(const fs::path& screenshot) const {
        // Under the address sanitizer the GL driver, unloaded at exit, leaves allocations that cannot
        // be traced to a module; the game's own code is leak-checked by the headless suites.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 " + std::to_string(kWidth) +
                                    "x" + std::to_string(kHeight) + "x24' " + Quoted(CELLBREAK_APP) + " --assets " +
                                    Quoted(dir / "assets") + " --data-dir " + Quoted(dir / "data") +
                                    " --scene Samples/RenderTest --frames 60" + " --width " + std::to_string(kWidth) +
                                    " --height " + std::to_string(kHeight) + " --screenshot " + Quoted(screenshot) +
                                    " > " + Quoted(dir / "output.txt") + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Output() const {
        std::ifstream in(dir / "output.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Top-left origin, as the picture file stores it.
    Pixel At(int x, int y) const {
        const stbi_uc* p =
            pixels.get() +
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {p[0], p[1], p[2]};
    }

    fs::path dir;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels{nullptr, stbi_image_free};
    int width = 0, height = 0;
};

TEST_F(WindowedSmokeTest, RenderTestSceneShowsMeshesLetterboxTextSpriteAndWorldCanvas) {
    const fs::path shot = dir / "shot.png";
    ASSERT_EQ(RunGame(shot), 0) << Output();
    int channels = 0;
    pixels.reset(stbi_load(shot.c_str(), &width, &height, &channels, 4));
    ASSERT_TRUE(pixels) << "no readable screenshot\n" << Output();
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);

    // The camera covers the middle 80 % of the height; above and below, the background gradient made
    // from the camera's colour (0.16, 0.2, 0.28) shows: lighter at the top, darker at the bottom.
    const auto expectNear = [](const Pixel p, const Pixel expected) {
        EXPECT_NEAR(p.r, expected.r, 3) << p;
        EXPECT_NEAR(p.g, expected.g, 3) << p;
        EXPECT_NEAR(p.b, expected.b, 3) << p;
    };
    expectNear(At(640, 10), {53, 66, 91});
    expectNear(At(10, 60), {52, 65, 90});
    expectNear(At(640, 710), {33, 41, 58});
    expectNear(At(1270, 665), {35, 43, 61});
    // The same gradient stands behind the meshes inside the camera's rectangle.
    expectNear(At(640, 240), {47, 59, 83});

    // The cube's front face: its red material, lit, and darker than the face turned to the light.
    const Pixel front = At(490, 400);
    const Pixel top = At(500, 318);
    EXPECT_GT(front.r, 120) << front;
    EXPECT_LT(front.g, front.r / 3) << front;
    EXPECT_LT(front.b, front.r / 3) << front;
    EXPECT_GT(top.r, front.r) << "top " << top << " front " << front;

    // The transparent green quad lets the grey floor show through.
    const Pixel glass = At(760, 380);
    EXPECT_GT(glass.g, glass.r + 40) << glass;
    EXPECT_GT(glass.g, glass.b + 20) << glass;
    EXPECT_LT(glass.g, 220) << glass;  // not the material's own 0.9 green
    EXPECT_GT(glass.r, 40) << glass;

    // The title's glyphs: near-white pixels inside the blue panel, and panel blue around them.
    int white = 0, blue = 0;
    for (int y = 100; y < 190; ++y) {
        for (int x = 40; x < 400; ++x) {
            const Pixel p = At(x, y);
            white += p.r > 200 && p.g > 200 && p.b > 200;
            blue += p.b > 150 && p.r < 80;
        }
    }
    EXPECT_GT(white, 500);
    EXPECT_GT(blue, 20000);

    // The checker sprite, top-left texel magenta, at the centres of its cells.
    const Pixel magenta = At(56, 508), right = At(88, 508), below = At(56, 540);
    EXPECT_TRUE(magenta.r > 240 && magenta.g < 15 && magenta.b > 240) << magenta;
    EXPECT_TRUE(right.r > 240 && right.g > 240 && right.b > 240) << right;
    EXPECT_TRUE(below.r > 240 && below.g > 240 && below.b > 240) << below;

    // The world-space canvas's orange label above the glass.
    const Pixel label = At(775, 240);
    EXPECT_TRUE(label.r > 230 && label.g > 100 && label.g < 150 && label.b < 50) << label;
}

}  // namespace
