/*
 * Maps each voice onto an OpenAL source and each clip onto an OpenAL buffer. Open makes the device
 * and context, OpenVoice gives a voice a source, and ApplyClip attaches the buffer that BufferFor
 * finds or uploads; the sound calls then drive that source. CloseVoice puts the source back in the
 * pool for the next voice. The buffer cache watches clips through weak pointers, so it keeps none
 * alive. Source and buffer name 0 stands for "none" throughout.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

namespace {

ALCdevice* Device(void* device) { return static_cast<ALCdevice*>(device); }

}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::Open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        error = "no OpenAL output device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The null test comes first because making a null context current would succeed and merely
    // clear the current one.
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        error = "no OpenAL context could be made on the output device";
        return nullptr;
    }
    // Stays 0 if the query fails, which selects the 44100 fallback.
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    if (frequency <= 0) {
        frequency = 44'100;
    }
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(device, context, frequency));
}

OpenALBackend::OpenALBackend(void* device, void* context, int outputRate)
    : m_device(device), m_context(context), m_outputRate(outputRate) {}

OpenALBackend::~OpenALBackend() {
    // Voices are closed here, while this class's CloseVoice override can still be reached; in the
    // base destructor it no longer could. Sources must also go before buffers, since OpenAL
    // refuses to delete a buffer that a source still holds.
    CloseAllVoices();
    if (!m_freeSources.empty()) {
        alDeleteSources(static_cast<ALsizei>(m_freeSources.size()), m_freeSources.data());
    }
    for (const auto& [clipId, cached] : m_buffers) {
        alDeleteBuffers(1, &cached.buffer);
    }
    // A context has to stop being current before it is destroyed, and be destroyed before its
    // device closes.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(m_context));
    alcCloseDevice(Device(m_device));
}

unsigned OpenALBackend::SourceOf(VoiceId id) const {
    const auto found = m_sources.find(id);
    return found == m_sources.end() ? 0 : found->second;
}

bool OpenALBackend::OpenVoice(VoiceId id) {
    ALuint source = 0;
    // A pooled source keeps the gain, pitch and looping of its last voice until ApplySettings
    // overwrites them.
    if (!m_freeSources.empty()) {
        source = m_freeSources.back();
        m_freeSources.pop_back();
    } else {
        // OpenAL holds an error until it is read, so an old one would otherwise pass for a failure
        // of alGenSources.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("OpenAL has no free source for another voice");
            return false;
        }
    }
    // Plain playback: the sound sits on the listener and never fades with distance.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    m_sources[id] = source;
    return true;
}

void OpenALBackend::CloseVoice(VoiceId id) {
    const ALuint source = SourceOf(id);
    // Closing an unknown or already closed voice does nothing, so no source enters the pool twice.
    if (source == 0) {
        return;
    }
    alSourceStop(source);
    // Detaching lets DropBuffersOfFreedClips delete the buffer later even though the source lives
    // on in the pool.
    alSourcei(source, AL_BUFFER, 0);
    m_sources.erase(id);
    m_freeSources.push_back(source);
}

void OpenALBackend::DropBuffersOfFreedClips() {
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = m_buffers.erase(it);
        } else {
            ++it;
        }
    }
}

unsigned OpenALBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->data().empty()) {
        return 0;
    }
    if (const auto found = m_buffers.find(clip->id()); found != m_buffers.end()) {
        return found->second.buffer;
    }
    // Voices hold their clips, so a clip that is gone has no source left on its buffer.
    DropBuffersOfFreedClips();

    // ALsizei is a signed 32-bit count, so the limit is 2147483647 bytes, about 3 hours 22 minutes
    // of 16-bit stereo at 44100 Hz.
    const std::size_t bytes = clip->data().size() * sizeof(std::int16_t);
    if (bytes > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max())) {
        Log::Error("Audio clip " + clip->name() + " is too long for one OpenAL buffer");
        return 0;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->data().data(),
                 static_cast<ALsizei>(bytes), clip->frequency());
    // One check covers both calls above. If no buffer was made, the name is still 0, which
    // alDeleteBuffers accepts and ignores. A failure is not cached, so the next ApplyClip for the
    // clip tries again.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Error("OpenAL could not take the samples of audio clip " + clip->name());
        return 0;
    }
    m_buffers.emplace(clip->id(), CachedBuffer{clip, buffer});
    return buffer;
}

void OpenALBackend::ApplyClip(VoiceId id, const Voice& voice) {
    // Buffer 0 detaches the previous clip. OpenAL rejects a buffer change while the source plays
    // or is paused.
    alSourcei(SourceOf(id), AL_BUFFER, static_cast<ALint>(BufferFor(voice.clip)));
}

void OpenALBackend::ApplySettings(VoiceId id, const Voice& voice) {
    const ALuint source = SourceOf(id);
    alSourcef(source, AL_GAIN, voice.gain);
    alSourcef(source, AL_PITCH, voice.pitch);
    alSourcei(source, AL_LOOPING, voice.looping ? AL_TRUE : AL_FALSE);
}

void OpenALBackend::StartSound(VoiceId id, const Voice& voice, double offsetSeconds) {
    const ALuint source = SourceOf(id);
    ALint buffer = 0;
    alGetSourcei(source, AL_BUFFER, &buffer);
    alSourceRewind(source);
    // The buffer test must stay first: a voice without a clip has buffer 0, and only then is
    // voice.clip left untouched. With a 2 s clip, an offset of 2.0 returns here, while 1.5 plays
    // the last half second.
    if (buffer == 0 || offsetSeconds >= voice.clip->length()) {
        return;  // nothing left to hear; the voice reads as finished
    }
    alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
    alSourcePlay(source);
}

void OpenALBackend::PauseSound(VoiceId id) { alSourcePause(SourceOf(id)); }

void OpenALBackend::ResumeSound(VoiceId id) {
    const ALuint source = SourceOf(id);
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // alSourcePlay would restart a playing source from its beginning, so only a paused one is
    // resumed.
    if (state == AL_PAUSED) {
        alSourcePlay(source);
    }
}

void OpenALBackend::StopSound(VoiceId id) { alSourceRewind(SourceOf(id)); }

bool OpenALBackend::SoundPlaying(VoiceId id, const Voice&) const {
    ALint state = 0;
    alGetSourcei(SourceOf(id), AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

double OpenALBackend::SoundPosition(VoiceId id, const Voice&) const {
    ALfloat seconds = 0.0f;
    alGetSourcef(SourceOf(id), AL_SEC_OFFSET, &seconds);
    return seconds;
}

}  // namespace engine
