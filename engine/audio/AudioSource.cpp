/*
 * Connects audio playback to assets, the frame loop and scene components. Static initialisers
 * register a clip loader, the mixer asset type and a system for the audio stage of the frame. An
 * AudioSource keeps its settings in its own fields and builds an AudioPlayer from them the first
 * time Player() is called; from then on the setters update both. Mixers go through LoadAudioMixer,
 * so sources naming the same path share one instance.
 */
#include "engine/audio/AudioSource.h"

#include <map>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneReader.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/scene/PlayerLoop.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource, "AudioSource");

namespace {

// Clips by path without extension: "Sounds/Click" reads Sounds/Click.wav or Sounds/Click.ogg.
[[maybe_unused]] const bool s_clipLoader = Assets::RegisterLoader<AudioClip>([](const std::string& path) {
    for (const char* extension : {".wav", ".ogg"}) {
        const auto file = Assets::Root() / (path + extension);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (auto clip = AudioClip::Load(file)) return std::shared_ptr<const AudioClip>(std::move(clip));
        // An existing but unplayable file ends the search: a bad Click.wav is reported even if
        // Click.ogg is there.
        throw AssetError(file.string() + ": not a playable WAV or Ogg file");
    }
    throw AssetError((Assets::Root() / path).string() + ": no such sound (.wav or .ogg)");
});

[[maybe_unused]] const bool s_mixerType =
    Assets::RegisterCustomType("AudioMixer", [](const std::string& path) { LoadAudioMixer(path); });

[[maybe_unused]] const bool s_audioStage = (PlayerLoop::SetSystem(FrameStage::Audio,
                                                                  [] {
                                                                      if (Audio::IsInitialised())
                                                                          Audio::Update(Time::unscaledDeltaTime());
                                                                  }),
                                            true);

}  // namespace

std::shared_ptr<AudioMixer> LoadAudioMixer(const std::string& path) {
    // Weak pointers let a mixer go once its last owner does; the next load then reads the file
    // again and begins from the start snapshot.
    static std::map<std::string, std::weak_ptr<AudioMixer>> cache;
    if (auto cached = cache[path].lock()) return cached;
    const std::string file = (Assets::Root() / (path + ".asset.json")).string();
    nlohmann::json description = SceneReader::ParseFile(file);
    if (!description.is_object() || description.value("type", "") != "AudioMixer")
        throw AssetError(file + ": expected an asset of type \"AudioMixer\"");
    // FromJson rejects unknown keys, and "type" is one to it.
    description.erase("type");
    std::shared_ptr<AudioMixer> mixer;
    try {
        mixer = AudioMixer::FromJson(description);
    } catch (const std::invalid_argument& e) {
        throw AssetError(file + ": " + e.what());
    }
    Audio::AttachMixer(mixer);
    // Stored only after success, so a file that failed is read again on the next call.
    cache[path] = mixer;
    return mixer;
}

void AudioSource::Reflect(Fields& f) {
    f("m_clip", m_clip);
    f("m_volume", m_volume);
    f("m_pitch", m_pitch);
    f("m_loop", m_loop);
    f("m_playOnAwake", m_playOnAwake);
    f("m_mixer", m_mixer);
    f("m_outputGroup", m_outputGroup);
}

AudioPlayer& AudioSource::Player() const {
    if (!m_player) {
        m_player = std::make_unique<AudioPlayer>();
        m_player->SetClip(m_clip);
        m_player->SetVolume(m_volume);
        m_player->SetPitch(m_pitch);
        m_player->SetLoop(m_loop);
        if (!m_mixer.empty() && !m_outputGroup.empty()) {
            const auto mixer = LoadAudioMixer(m_mixer);
            // Matches groups whose path contains the text. "Music" finds Master/Music and
            // Master/Music/Battle; the first is taken, and since parents are listed before
            // children that is Master/Music. No match leaves the output direct.
            const auto groups = mixer->FindMatchingGroups(m_outputGroup);
            if (!groups.empty()) m_player->SetOutputGroup(groups.front());
        }
    }
    return *m_player;
}

void AudioSource::Awake() {
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() {
    if (m_player) m_player->Stop();
}

// Ends the main sound, while one-shots already sounding play on to their end, as ~AudioPlayer
// arranges.
void AudioSource::OnDestroy() { m_player.reset(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    m_clip = clip;
    if (m_player) m_player->SetClip(std::move(clip));
}
void AudioSource::SetVolume(float volume) {
    // Kept as given, while the player clamps its copy: after SetVolume(2), volume() returns 2 and
    // the player uses 1.
    m_volume = volume;
    if (m_player) m_player->SetVolume(volume);
}
void AudioSource::SetPitch(float pitch) {
    m_pitch = pitch;
    if (m_player) m_player->SetPitch(pitch);
}
void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    if (m_player) m_player->SetLoop(loop);
}

// The three play calls create the player if needed; Stop, Pause and UnPause below do nothing for a
// source without one.
void AudioSource::Play(std::uint64_t delaySamples) { Player().Play(delaySamples); }
void AudioSource::PlayDelayed(float seconds) { Player().PlayDelayed(seconds); }
void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    Player().PlayOneShot(std::move(clip), volumeScale);
}
void AudioSource::Stop() {
    if (m_player) m_player->Stop();
}
void AudioSource::Pause() {
    if (m_player) m_player->Pause();
}
void AudioSource::UnPause() {
    if (m_player) m_player->UnPause();
}
bool AudioSource::isPlaying() const { return m_player && m_player->isPlaying(); }
float AudioSource::time() const { return m_player ? m_player->time() : 0.0f; }

}  // namespace engine
