#include "framework/audio/AudioSoundList.h"

#include "engine/assets/Assets.h"

namespace PXAudio {

ENGINE_REGISTER_ASSET(AudioSoundList, "AudioSoundList");

void AudioSoundList::Reflect(engine::Fields& f) {
    f("Example", Example);
    f("ButtonPositive", ButtonPositive);
    f("ButtonNegative", ButtonNegative);
    f("AutoButton", AutoButton);
    f("UpgradeButton", UpgradeButton);
    f("Talk", Talk);
    f("NewRecord", NewRecord);
    f("PrizeBoxCoins", PrizeBoxCoins);
    f("PrizeBoxTopReward", PrizeBoxTopReward);
    f("PrizeBoxKeyUnlocked", PrizeBoxKeyUnlocked);
    f("ProgressRewardTargetHit", ProgressRewardTargetHit);
    f("MusicMain", MusicMain);
    f("MusicMenu", MusicMenu);
}

namespace {

// Walks the reflected entries so that the lookup by name can never drift from the field list.
class EntryFinder final : public engine::Fields {
public:
    explicit EntryFinder(std::string_view name) : m_name(name) {}
    const AudioClipReference* found() const { return m_found; }

protected:
    void Visit(const engine::FieldRef& field) override {
        if (!m_found && field.name == m_name) m_found = static_cast<const AudioClipReference*>(field.value);
    }

private:
    std::string_view m_name;
    const AudioClipReference* m_found = nullptr;
};

}  // namespace

const AudioClipReference* AudioSoundList::Find(std::string_view name) const {
    EntryFinder finder(name);
    // Reflect only lists the fields; it does not change them.
    const_cast<AudioSoundList*>(this)->Reflect(finder);
    return finder.found();
}

}  // namespace PXAudio
