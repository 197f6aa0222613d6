#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/save/SaveDataManager.h"
#include "framework/core/services/Vavivaza.h"
#include "framework/haptics/HapticType.h"

namespace PXCore {

// The static facade game code reaches the framework's services through. Every operation is a
// one-line forward; an empty sub-key means none. Calling it before the bootstrap has made the
// core services is a programming error (std::logic_error).
class Pallix {
public:
    using Callback = std::function<void()>;

    static std::int32_t GetInt(std::string_view bucketKey, std::int32_t defaultValue, std::string_view subKey = {});
    static float GetFloat(std::string_view bucketKey, float defaultValue, std::string_view subKey = {});
    static bool GetBool(std::string_view bucketKey, bool defaultValue, std::string_view subKey = {});
    static std::int64_t GetLong(std::string_view bucketKey, std::int64_t defaultValue, std::string_view subKey = {});
    static std::string GetString(std::string_view bucketKey, std::string_view defaultValue,
                                 std::string_view subKey = {});

    static void SetInt(std::string_view bucketKey, std::int32_t value, std::string_view subKey = {});
    static void SetFloat(std::string_view bucketKey, float value, std::string_view subKey = {});
    static void SetBool(std::string_view bucketKey, bool value, std::string_view subKey = {});
    static void SetLong(std::string_view bucketKey, std::int64_t value, std::string_view subKey = {});
    static void SetString(std::string_view bucketKey, std::string_view value, std::string_view subKey = {});

    static std::int32_t IncrementAndSetInt(std::string_view bucketKey, std::string_view subKey = {},
                                           std::int32_t increment = 1);

    template <class T>
    static std::vector<T> GetList(std::string_view bucketKey, std::string_view subKey = {}) {
        auto* store = Store();
        return store ? store->GetList<T>(bucketKey, subKey) : std::vector<T>{};
    }
    template <class T>
    static void SetList(std::string_view bucketKey, const std::vector<T>& value, std::string_view subKey = {}) {
        if (auto* store = Store()) store->SetList<T>(bucketKey, subKey, value);
    }
    template <class K, class V>
    static std::map<K, V> GetDictionary(std::string_view bucketKey, std::string_view subKey = {}) {
        auto* store = Store();
        return store ? store->GetDictionary<K, V>(bucketKey, subKey) : std::map<K, V>{};
    }
    template <class K, class V>
    static void SetDictionary(std::string_view bucketKey, const std::map<K, V>& value, std::string_view subKey = {}) {
        if (auto* store = Store()) store->SetDictionary<K, V>(bucketKey, subKey, value);
    }

    // Writes every dirty bucket, then flushes the preferences store.
    static void Save();

    // Sounds, through the audio manager.
    static void PlaySFX(const PXAudio::AudioClipReference& clipRef, int delay = 0, bool force = true,
                        bool looping = false, const Callback& callback = nullptr, int channel = 2, float pitch = 1.0f);
    static void PlayMusic(const PXAudio::AudioClipReference& clipRef, int delay = 0, bool force = true,
                          bool looping = false, const Callback& callback = nullptr, int channel = 1,
                          float pitch = 1.0f);
    static void StopSFX(int channel = 2);
    static void PlayOneShotSFX(const PXAudio::AudioClipReference& clip, float volume = 1.0f, int channel = 2,
                               float pitch = 1.0f);
    static void SetChannelVolume(int channel, float volume);
    static void SetChannelVolumeInTime(int channel, float volume, float time);

    // Pulses, through the haptics manager.
    static void TriggerHaptics(PXHaptics::HapticType type);
    static void TriggerHapticsBurst(int hapticBurstAmount = 15, float timeBetweenHapticsBurst = 0.1f,
                                    PXHaptics::HapticType hapticType = PXHaptics::HapticType::MEDIUM,
                                    bool useRealTime = false);

    // Shows the core UI's information pop-up; a non-empty overrideBodyText replaces its body text.
    // Nothing is shown without a configured information template.
    static void ShowPopUpInfo(const Callback& closedCallback, std::string_view overrideBodyText = {});

    static bool IsInAirplaneMode();
    // Always true; the callback is never called.
    static bool CheckCanPlay(const Callback& closeCallback = nullptr);
    static void RecordNewPlay();

    // Advertising is not part of this game: rewards are granted at once, nothing is shown.
    static void ShowRewardAd(std::string_view location, const Callback& success, const Callback& fail = nullptr);
    static void ShowInterstitialAd(std::string_view location, const Callback& finished = nullptr);
    static void EnableBannerAds(bool enabled);
    static void TryToShowSpecialOfferAtLocation(std::string_view location);
    static void IncreaseRewardAdOfferedCount();
    static void ShowRateUs();

    static CoreAccess& Core();
    static AudioAccess& Audio();
    static HapticsAccess& Haptics();

private:
    static SaveData::SaveDataManager* Store() { return Core().saveDataManager(); }
};

}  // namespace PXCore
