/*
 * Builds mixers from JSON descriptions and checks the volumes their groups end up with. Groups
 * form a tree in which a group's gain is multiplied by the gains above it, and a snapshot names
 * the volumes to move to. A transition of zero seconds takes effect within the call, while a
 * longer one advances only through Update. Volumes are set and faded in decibels, but gains are
 * read as linear factors.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// The game's layout: master first, then music and effects, with one snapshot per switch setting.
json GameMixer() {
    // The order of the groups matters: GroupVolumeDb takes their index, 0 for Master, 1 for Music
    // and 2 for SFX. A group that a snapshot leaves out goes to its own volume, so All means 0, -6
    // and 0 dB.
    return json::parse(R"({
        "groups": [
            {"name": "Master"},
            {"name": "Music", "parent": "Master", "volume": -6},
            {"name": "SFX", "parent": "Master"}
        ],
        "snapshots": [
            {"name": "All"},
            {"name": "Music", "volumes": {"SFX": -80}},
            {"name": "SFX", "volumes": {"Music": -80}},
            {"name": "None", "volumes": {"Music": -80, "SFX": -80}},
            {"name": "Quiet", "volumes": {"Master": -20, "Music": -20}}
        ]
    })");
}

// Converts decibels to a linear factor: -20 dB gives 0.1. It never reaches zero, so -80 dB gives
// 0.0001 here, while the mixer is expected to return exactly 0 for it.
float Db(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

TEST(AudioMixer, GroupsKeepTheirOrderAndMatchBySubPath) {
    const auto mixer = AudioMixer::FromJson(GameMixer());
    const auto all = mixer->FindMatchingGroups("");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name(), "Master");
    EXPECT_EQ(all[1].name(), "Music");
    EXPECT_EQ(all[2].name(), "SFX");
    EXPECT_EQ(all[2].path(), "Master/SFX");

    const auto music = mixer->FindMatchingGroups("Music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0], mixer->Group("Music"));
    // The search runs over paths such as Master/SFX, so the root's name finds its children too. A
    // search without a match gives an empty list, but Group() throws for an unknown name.
    EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 3u);
    EXPECT_TRUE(mixer->FindMatchingGroups("Voice").empty());
    EXPECT_THROW(mixer->Group("Voice"), std::out_of_range);
}

TEST(AudioMixer, EffectiveGainMultipliesDownTheTree) {
    const auto mixer = AudioMixer::FromJson(GameMixer());
    mixer->TransitionToSnapshot("Quiet", 0.0f);
    EXPECT_NEAR(mixer->Group("Master").EffectiveGain(), Db(-20), 1e-6f);
    // Two factors of 0.1 make 0.01. Music's own -6 dB plays no part because the snapshot sets its
    // volume.
    EXPECT_NEAR(mixer->Group("Music").EffectiveGain(), Db(-20) * Db(-20), 1e-6f);
    EXPECT_NEAR(mixer->Group("SFX").EffectiveGain(), Db(-20), 1e-6f) << "SFX keeps its own 0 dB";
}

TEST(AudioMixer, StartsInTheFirstSnapshotUnlessToldOtherwise) {
    const auto first = AudioMixer::FromJson(GameMixer());
    EXPECT_EQ(first->currentSnapshot(), "All");
    EXPECT_FLOAT_EQ(first->GroupVolumeDb(1), -6.0f) << "unlisted groups take their own volume";

    json described = GameMixer();
    // Overrides the rule that the first snapshot listed is the one to start in.
    described["startSnapshot"] = "None";
    const auto muted = AudioMixer::FromJson(described);
    EXPECT_EQ(muted->currentSnapshot(), "None");
    EXPECT_EQ(muted->Group("Music").EffectiveGain(), 0.0f) << "-80 dB is silence";
    EXPECT_EQ(muted->Group("SFX").EffectiveGain(), 0.0f);
    EXPECT_EQ(muted->Group("Master").EffectiveGain(), 1.0f);
}

TEST(AudioMixer, SnapshotAtOnceAppliesInTheCallAndNotifies) {
    const auto mixer = AudioMixer::FromJson(GameMixer());
    int changes = 0;
    mixer->AddChangeListener([&] { ++changes; });

    mixer->TransitionToSnapshot("SFX", 0.0f);
    // No Update has been called, so the notification must come from the transition itself, and
    // only once.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(mixer->transitioning());
    EXPECT_EQ(mixer->Group("Music").EffectiveGain(), 0.0f);
    EXPECT_FLOAT_EQ(mixer->Group("SFX").EffectiveGain(), 1.0f);
    EXPECT_THROW(mixer->TransitionToSnapshot("Loud", 0.0f), std::out_of_range);
}

TEST(AudioMixer, SnapshotOverTimeMovesLinearlyInDecibels) {
    const auto mixer = AudioMixer::FromJson(GameMixer());
    mixer->TransitionToSnapshot("Quiet", 2.0f);
    EXPECT_FLOAT_EQ(mixer->GroupVolumeDb(0), 0.0f) << "nothing moves before the first update";

    // A quarter of the 2 s: Master has gone a quarter of the way from 0 to -20, and Music from -6
    // to -20, which is -6 - 14 / 4 = -9.5.
    mixer->Update(0.5f);
    EXPECT_FLOAT_EQ(mixer->GroupVolumeDb(0), -5.0f);
    EXPECT_FLOAT_EQ(mixer->GroupVolumeDb(1), -9.5f);
    mixer->Update(1.0f);
    EXPECT_FLOAT_EQ(mixer->GroupVolumeDb(0), -15.0f);
    EXPECT_TRUE(mixer->transitioning());

    // Brings the total to 2.5 s, beyond the 2 s asked for, so the volume must stop at the target
    // and not run past it.
    mixer->Update(1.0f);
    EXPECT_FLOAT_EQ(mixer->GroupVolumeDb(0), -20.0f) << "lands exactly on the target";
    EXPECT_FLOAT_EQ(mixer->GroupVolumeDb(1), -20.0f);
    EXPECT_FALSE(mixer->transitioning());
}

TEST(AudioMixer, NewTransitionStartsFromWhereTheOldOneIs) {
    const auto mixer = AudioMixer::FromJson(GameMixer());
    mixer->TransitionToSnapshot("Quiet", 1.0f);
    mixer->Update(0.5f);  // Master at -10 dB
    // Master leaves from the -10 dB it has reached, so half of the way to 0 is -5. Starting from
    // Quiet's full -20 would give -10 instead.
    mixer->TransitionToSnapshot("All", 1.0f);
    mixer->Update(0.5f);
    EXPECT_FLOAT_EQ(mixer->GroupVolumeDb(0), -5.0f);
    mixer->TransitionToSnapshot("None", 0.0f);
    // Would carry on the fade towards All if the instant switch had left it running, and SFX would
    // be heard again.
    mixer->Update(1.0f);
    EXPECT_EQ(mixer->Group("SFX").EffectiveGain(), 0.0f) << "an instant switch ends the running fade";
}

TEST(AudioMixer, ListenerMayRemoveItselfWhileNotified) {
    const auto mixer = AudioMixer::FromJson(GameMixer());
    int firstCalls = 0;
    int secondCalls = 0;
    // Declared before the first listener because that one captures it by reference; the real id is
    // filled in once the second listener exists.
    AudioMixer::ListenerId second = 0;
    const auto first = mixer->AddChangeListener([&] {
        ++firstCalls;
        // Removes a listener that is still due in the notification now running. It must be skipped
        // in that same round, so secondCalls stays 0.
        mixer->RemoveChangeListener(second);
    });
    second = mixer->AddChangeListener([&] { ++secondCalls; });
    mixer->TransitionToSnapshot("None", 0.0f);
    // Taken off before the next transition, which is why firstCalls ends at 1.
    mixer->RemoveChangeListener(first);
    mixer->TransitionToSnapshot("All", 0.0f);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
}

TEST(AudioMixer, MalformedDescriptionsAreRejectedNamingTheField) {
    // Each row pairs a description with a piece of text the error must contain. Together they fix
    // the rules: the first group is the only one without a parent, a parent is listed before its
    // children, names are unique and not empty, unknown keys are refused, and snapshots may only
    // name existing groups.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"groups": []})", "\"groups\""},
        {R"({"groups": [{"name": "Master"}], "snapshot": []})", "\"snapshot\""},
        {R"({"groups": [{"name": "Master", "parent": "X"}]})", "root"},
        {R"({"groups": [{"name": "Master"}, {"name": "Music"}]})", "\"Music\""},
        {R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "SFX"}, {"name": "SFX", "parent": "Master"}]})",
         "\"SFX\""},
        {R"({"groups": [{"name": "Master"}, {"name": "Master", "parent": "Master"}]})", "twice"},
        {R"({"groups": [{"name": "Master", "volume": 30}]})", "\"volume\""},
        {R"({"groups": [{"name": "Master", "volum": 0}]})", "\"volum\""},
        {R"({"groups": [{"name": "Master"}], "snapshots": [{"name": "A", "volumes": {"Music": -80}}]})", "\"Music\""},
        {R"({"groups": [{"name": "Master"}], "snapshots": [{"name": "A", "volumes": {"Master": "loud"}}]})",
         "\"Master\""},
        {R"({"groups": [{"name": "Master"}], "snapshots": [{"name": "A"}], "startSnapshot": "B"})", "startSnapshot"},
        {R"({"groups": [{"name": ""}]})", "\"name\""},
        {R"([1, 2])", "object"},
    };
    for (const auto& [text, mentioned] : cases) {
        SCOPED_TRACE(text);
        try {
            // The rows must be valid JSON: a parse error is not a std::invalid_argument, so it
            // would escape the handler and end the whole test.
            AudioMixer::FromJson(json::parse(text));
            // Records the failure without leaving the loop, so the remaining rows are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(mentioned), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace engine
