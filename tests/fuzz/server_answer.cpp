// A server's answer as the requester turns it into its record: any text either fills the fields
// whose keys it has, leaving the others at their defaults, or is refused with a one-line reason.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "game/net/ServerData.h"

namespace {

using fuzz_support::Require;

// One field of each kind an answer may carry.
struct Answer : ServerDataOf<Answer> {
    int score = -7;
    float time = 1.5f;
    bool best = true;
    std::string player = "nobody";
    std::vector<float> splits{2.5f};
    std::vector<std::string> names{"first"};

    void Reflect(engine::Fields& f) override {
        f("score", score);
        f("time", time);
        f("best", best);
        f("player", player);
        f("splits", splits);
        f("names", names);
    }
};

void CheckUntouched(const Answer& read, const nlohmann::json& keys) {
    const Answer defaults;
    auto untouched = [&](const char* key, bool same) {
        Require(keys.contains(key) || same, std::string("the answer has no \"") + key + "\" key but the field changed");
    };
    untouched("score", read.score == defaults.score);
    untouched("time", read.time == defaults.time);
    untouched("best", read.best == defaults.best);
    untouched("player", read.player == defaults.player);
    untouched("splits", read.splits == defaults.splits);
    untouched("names", read.names == defaults.names);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz_support::AsText(data, size));
    std::shared_ptr<ServerData> record;
    try {
        record = Answer().CreateFromJSON(text);
    } catch (const ServerDataError& error) {
        const std::string reason = error.what();
        Require(!reason.empty() && fuzz_support::IsOneLine(reason),
                "a refused answer's reason is empty or not one line: " + reason);
        return 0;
    }
    const auto* answer = dynamic_cast<const Answer*>(record.get());
    Require(answer != nullptr, "an accepted answer did not give a record of the asked type");
    const nlohmann::json keys = nlohmann::json::parse(text, nullptr, false);
    Require(keys.is_object(), "an answer that is no JSON object was accepted");
    CheckUntouched(*answer, keys);
    return 0;
}
