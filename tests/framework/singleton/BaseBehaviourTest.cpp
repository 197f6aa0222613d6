/*
 * Checks that a BaseBehaviour hands its image requests to the installed WebImageLoader and cancels
 * their keys when its object is destroyed. The fixture installs a recording loader before each
 * test, the behaviour fills its two lists, and the tests compare them. The installed loader is
 * shared static state, so teardown clears it again.
 */
#include "framework/core/singleton/BaseBehaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "framework/core/singleton/WebImageLoader.h"
#include "support/HeadlessFixture.h"

namespace {

class RecordingLoader : public PXCore::Utils::WebImageLoader {
public:
    void Request(PXCore::Utils::WebImageRequest request) override {
        // URL and cancel key go into one string, so a single list comparison checks the pairing
        // and the order.
        requested.push_back(request.url + "@" + request.cancelKey);
    }
    void Cancel(const std::string& cancelKey) override { cancelled.push_back(cancelKey); }

    std::vector<std::string> requested;
    std::vector<std::string> cancelled;
};

class BaseBehaviourTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        PXCore::Utils::WebImageLoader::Install(loader);
    }
    void TearDown() override {
        PXCore::Utils::WebImageLoader::Install(nullptr);
        HeadlessTest::TearDown();
    }

    std::shared_ptr<RecordingLoader> loader = std::make_shared<RecordingLoader>();
};

TEST_F(BaseBehaviourTest, RequestsAreForwardedAndEveryRecordedKeyIsCancelledWhenDestroyed) {
    auto* behaviour = Create("Avatar")->AddComponent<PXCore::Utils::BaseBehaviour>();
    // No cancel key is passed, so the request is recorded under "default_url".
    behaviour->ImageRequest("https://example.test/a.png", [](const std::vector<std::uint8_t>&) {});
    behaviour->ImageRequest(
        "https://example.test/b.png", [](const std::vector<std::uint8_t>&) {}, {}, {}, "avatar");

    EXPECT_EQ(loader->requested, (std::vector<std::string>{"https://example.test/a.png@default_url",
                                                           "https://example.test/b.png@avatar"}));
    EXPECT_TRUE(loader->cancelled.empty());

    // Destroy needs the following frame to take effect, unlike DestroyImmediate in the next test.
    engine::Destroy(&behaviour->gameObject());
    Step();

    EXPECT_EQ(loader->cancelled, (std::vector<std::string>{"default_url", "avatar"}));
}

TEST_F(BaseBehaviourTest, WithoutALoaderRequestsAreStillRecordedAndDestructionIsSafe) {
    PXCore::Utils::WebImageLoader::Install(nullptr);
    auto* behaviour = Create("Avatar")->AddComponent<PXCore::Utils::BaseBehaviour>();
    behaviour->ImageRequest("https://example.test/a.png", {});

    // The key is kept although no loader received the request.
    EXPECT_EQ(behaviour->imageRequests(), std::vector<std::string>{"default_url"});
    engine::DestroyImmediate(&behaviour->gameObject());
}

}  // namespace
