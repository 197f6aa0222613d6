/*
 * Forwards static calls from game code to the services that Vavivaza holds. Core, Audio and
 * Haptics fetch the matching access object at each call and throw std::logic_error while it is
 * missing; saved values, sounds and pulses go through them. Saved values also pass through Store,
 * where a core without a save manager makes reads return the default and writes do nothing. The
 * advertising and rating calls touch no service: they either run the success or finished callback
 * at once or have an empty body.
 */
#include "framework/core/services/Pallix.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/core/services/CoreUI.h"
#include "framework/core/services/NetworkSettingsManager.h"
#include "framework/core/services/StoredValueRead.h"
#include "framework/core/services/UseStatsManager.h"
#include "framework/core/ui/PopUpBase.h"

namespace PXCore {

CoreAccess& Pallix::Core() {
    CoreAccess* core = Vavivaza::Instance().Core();
    if (!core) throw std::logic_error("Pallix used before the bootstrap created the core services");
    return *core;
}

// Audio is created after the core services, so there is a stretch of start-up in which Core
// succeeds and this still throws.
AudioAccess& Pallix::Audio() {
    AudioAccess* audio = Vavivaza::Instance().Audio();
    if (!audio) throw std::logic_error("Pallix used before the bootstrap created the audio manager");
    return *audio;
}

HapticsAccess& Pallix::Haptics() {
    HapticsAccess* haptics = Vavivaza::Instance().Haptics();
    if (!haptics) throw std::logic_error("Pallix used before the bootstrap created the haptics manager");
    return *haptics;
}

// defaultValue comes back without a save manager, and also when the stored value's read throws
// std::logic_error, which ReadStoredValue logs and does not pass on.
std::int32_t Pallix::GetInt(std::string_view bucketKey, std::int32_t defaultValue, std::string_view subKey) {
    auto* store = Store();
    if (!store) return defaultValue;
    return ReadStoredValue(defaultValue, [&] { return store->GetInt(bucketKey, subKey, defaultValue); });
}

float Pallix::GetFloat(std::string_view bucketKey, float defaultValue, std::string_view subKey) {
    auto* store = Store();
    if (!store) return defaultValue;
    return ReadStoredValue(defaultValue, [&] { return store->GetFloat(bucketKey, subKey, defaultValue); });
}

bool Pallix::GetBool(std::string_view bucketKey, bool defaultValue, std::string_view subKey) {
    auto* store = Store();
    if (!store) return defaultValue;
    return ReadStoredValue(defaultValue, [&] { return store->GetBool(bucketKey, subKey, defaultValue); });
}

std::int64_t Pallix::GetLong(std::string_view bucketKey, std::int64_t defaultValue, std::string_view subKey) {
    auto* store = Store();
    return store ? store->GetLong(bucketKey, subKey, defaultValue) : defaultValue;
}

// The store takes the sub-key before the default, the reverse of this signature. All three are
// string views, so swapped arguments would compile and read the wrong entry.
std::string Pallix::GetString(std::string_view bucketKey, std::string_view defaultValue, std::string_view subKey) {
    auto* store = Store();
    if (!store) return std::string(defaultValue);
    return ReadStoredValue(std::string(defaultValue),
                           [&] { return store->GetString(bucketKey, subKey, defaultValue); });
}

void Pallix::SetInt(std::string_view bucketKey, std::int32_t value, std::string_view subKey) {
    if (auto* store = Store()) store->SetInt(bucketKey, subKey, value);
}

void Pallix::SetFloat(std::string_view bucketKey, float value, std::string_view subKey) {
    if (auto* store = Store()) store->SetFloat(bucketKey, subKey, value);
}

void Pallix::SetBool(std::string_view bucketKey, bool value, std::string_view subKey) {
    if (auto* store = Store()) store->SetBool(bucketKey, subKey, value);
}

void Pallix::SetLong(std::string_view bucketKey, std::int64_t value, std::string_view subKey) {
    if (auto* store = Store()) store->SetLong(bucketKey, subKey, value);
}

void Pallix::SetString(std::string_view bucketKey, std::string_view value, std::string_view subKey) {
    if (auto* store = Store()) store->SetString(bucketKey, subKey, value);
}

// Reads, adds and writes back, counting from 0 when no usable value is stored. The sum is formed
// in 64 bits, so 2147483647 plus 1 is clamped to 2147483647 instead of overflowing. The result
// reaches the store through SetInt; Save is not called here.
std::int32_t Pallix::IncrementAndSetInt(std::string_view bucketKey, std::string_view subKey, std::int32_t increment) {
    // A count past the 32-bit range stops at its end rather than wrapping.
    const auto value = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(GetInt(bucketKey, 0, subKey)) + increment,
                                 std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    SetInt(bucketKey, value, subKey);
    return value;
}

void Pallix::Save() {
    if (auto* store = Store()) store->Save();
}

void Pallix::PlaySFX(const PXAudio::AudioClipReference& clipRef, int delay, bool force, bool looping,
                     const Callback& callback, int channel, float pitch) {
    Audio().PlaySFX(clipRef, delay, force, looping, callback, channel, pitch);
}

void Pallix::PlayMusic(const PXAudio::AudioClipReference& clipRef, int delay, bool force, bool looping,
                       const Callback& callback, int channel, float pitch) {
    Audio().PlayMusic(clipRef, delay, force, looping, callback, channel, pitch);
}

void Pallix::StopSFX(int channel) { Audio().StopSFX(channel); }

void Pallix::PlayOneShotSFX(const PXAudio::AudioClipReference& clip, float volume, int channel, float pitch) {
    Audio().PlayOneShotSFX(clip, volume, channel, pitch);
}

void Pallix::SetChannelVolume(int channel, float volume) { Audio().SetChannelVolume(channel, volume); }

void Pallix::SetChannelVolumeInTime(int channel, float volume, float time) {
    Audio().SetChannelVolumeInTime(channel, volume, time);
}

void Pallix::TriggerHaptics(PXHaptics::HapticType type) { Haptics().TriggerHaptics(type); }

void Pallix::TriggerHapticsBurst(int hapticBurstAmount, float timeBetweenHapticsBurst, PXHaptics::HapticType hapticType,
                                 bool useRealTime) {
    Haptics().TriggerHapticsBurst(hapticBurstAmount, timeBetweenHapticsBurst, hapticType, useRealTime);
}

namespace {

// The information template's text that an override replaces: the Text on its object named "Body".
constexpr std::string_view INFO_BODY_NAME = "Body";

// Returns the first match in the order the engine lists the children, or null when the pop-up has
// no text object of that name.
engine::Text* InfoBodyText(UI::PopUpBase& popup) {
    for (engine::Text* text : popup.gameObject().GetComponentsInChildren<engine::Text>(true))
        if (text->gameObject().name() == INFO_BODY_NAME) return text;
    return nullptr;
}

}  // namespace

// Returns without showing anything or running closedCallback when no template is configured. An
// override needs both a shown pop-up and a Body text; lacking the latter, the pop-up keeps its own
// wording.
void Pallix::ShowPopUpInfo(const Callback& closedCallback, std::string_view overrideBodyText) {
    const CoreUI* coreUI = Core().coreUI();
    const CoreUIConfig* config = coreUI ? coreUI->config() : nullptr;
    if (!config || config->m_infoPopup.empty()) return;
    UI::PopUpBase* popup = UI::PopUpBase::ShowPopup<UI::PopUpBase>(config->m_infoPopup, closedCallback);
    if (!popup || overrideBodyText.empty()) return;
    if (engine::Text* body = InfoBodyText(*popup)) body->SetText(std::string(overrideBodyText));
}

// Does not go through Core, so it needs no bootstrap.
bool Pallix::IsInAirplaneMode() { return NetworkSettingsManager::IsAirplaneMode(); }

bool Pallix::CheckCanPlay(const Callback&) { return true; }

void Pallix::RecordNewPlay() {
    // A missing statistics manager drops the play silently, while missing core services still
    // throw.
    if (auto* stats = Core().useStatsManager()) stats->RecordNewPlay();
}

void Pallix::ShowRewardAd(std::string_view, const Callback& success, const Callback&) {
    // Runs before ShowRewardAd returns, so the caller must be ready for the reward by then. The
    // fail callback is never used.
    if (success) success();
}

void Pallix::ShowInterstitialAd(std::string_view, const Callback& finished) {
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (finished) finished();
}

void Pallix::EnableBannerAds(bool) {}
void Pallix::TryToShowSpecialOfferAtLocation(std::string_view) {}
void Pallix::IncreaseRewardAdOfferedCount() {}
void Pallix::ShowRateUs() {}

}  // namespace PXCore
