#include "platform/audio/mixer_audio_device.h"

#include "platform/audio/channel_finished_queue.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace zb {
namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

std::atomic<bool> gOpen{false};
std::atomic<ChannelFinishedQueue*> gQueue{nullptr};

// Runs on the audio thread: only record the channel, never touch the mixer from here.
void onChannelFinished(int channel) {
    if (auto* q = gQueue.load())
        q->push(channel);
}

int mixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class MixerAudioDevice : public AudioDevice {
public:
    MixerAudioDevice() {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        frequency_ = frequency;
        format_ = format;
        deviceChannels_ = channels;
        slots_.resize(std::size_t(Mix_AllocateChannels(kInitialChannels)));
        gQueue = &queue_;
        Mix_ChannelFinished(&onChannelFinished);
    }

    ~MixerAudioDevice() override {
        Mix_HaltChannel(-1);
        Mix_ChannelFinished(nullptr);
        gQueue = nullptr;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        slots_.clear(); // the mixer no longer reads the clips' buffers
        cache_.clear();
        gOpen = false;
    }

    std::string name() const override { return "mixer"; }
    bool audible() const override { return true; }

    VoiceId play(AudioClipPtr clip, float volume, bool loop) override {
        if (!clip)
            return 0;
        Mix_Chunk* chunk = chunkFor(clip);
        if (!chunk)
            return 0;
        int channel = freeChannel();
        if (channel < 0)
            return 0;
        Mix_Volume(channel, mixVolume(volume)); // before playing, so the first buffer is already right
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
            return 0;
        VoiceId id = nextId_++;
        auto& slot = slots_[std::size_t(channel)];
        slot = Slot{id, true, false, std::move(clip)};
        voiceChannels_[id] = channel;
        return id;
    }

    void stop(VoiceId voice) override {
        auto it = voiceChannels_.find(voice);
        if (it == voiceChannels_.end())
            return;
        int channel = it->second;
        voiceChannels_.erase(it);
        // The slot is reused only once the channel's finished event has come through the queue, so a late
        // event can never be taken for the next clip on the same channel.
        slots_[std::size_t(channel)].stopping = true;
        Mix_HaltChannel(channel);
    }

    void setVolume(VoiceId voice, float volume) override {
        if (auto it = voiceChannels_.find(voice); it != voiceChannels_.end())
            Mix_Volume(it->second, mixVolume(volume));
    }

    void poll(double, std::vector<VoiceId>& finished) override {
        channelsDone_.clear();
        queue_.drain(channelsDone_);
        for (int channel : channelsDone_) {
            if (channel < 0 || std::size_t(channel) >= slots_.size())
                continue;
            auto& slot = slots_[std::size_t(channel)];
            if (!slot.busy)
                continue;
            if (!slot.stopping) {
                finished.push_back(slot.voice);
                voiceChannels_.erase(slot.voice);
            }
            slot = Slot{};
        }
    }

    std::size_t voiceCount() const override { return voiceChannels_.size(); }

private:
    struct Slot {
        VoiceId voice = 0;
        bool busy = false;
        bool stopping = false;
        AudioClipPtr clip; // keeps the converted buffer's owner alive while the mixer reads it
    };
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::vector<Uint8> pcm; // empty when the clip's own samples are already in the device's format
        Mix_Chunk chunk{};
    };

    int freeChannel() {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (!slots_[i].busy)
                return int(i);
        if (int(slots_.size()) >= kMaxChannels)
            return -1;
        int before = int(slots_.size());
        int now = Mix_AllocateChannels(std::min(kMaxChannels, before * 2));
        if (now <= before)
            return -1;
        slots_.resize(std::size_t(now));
        return before;
    }

    Mix_Chunk* chunkFor(const AudioClipPtr& clip) {
        if (auto it = cache_.find(clip->serial()); it != cache_.end())
            return &it->second->chunk;
        // Forget conversions of clips that are gone (none of them can be playing: slots hold their clips).
        std::erase_if(cache_, [](const auto& entry) { return entry.second->clip.expired(); });
        auto converted = std::make_unique<Converted>();
        converted->clip = clip;
        bool asItIs = false;
        if (!convert(*clip, converted->pcm, asItIs))
            return nullptr;
        // A clip already in the device's format is played from its own samples (a loop is megabytes): the
        // slot playing it keeps the clip alive, and the mixer only reads them.
        auto samples = clip->samples();
        Uint8* bytes = asItIs ? reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples.data()))
                              : converted->pcm.data();
        std::size_t length = asItIs ? samples.size_bytes() : converted->pcm.size();
        if (length == 0)
            return nullptr;
        converted->chunk.allocated = 0;
        converted->chunk.abuf = bytes;
        converted->chunk.alen = Uint32(length);
        converted->chunk.volume = MIX_MAX_VOLUME;
        Mix_Chunk* chunk = &converted->chunk;
        cache_[clip->serial()] = std::move(converted);
        return chunk;
    }

    // Fills `out` with the clip in the device's format, or sets `asItIs` when it already is.
    bool convert(const AudioClip& clip, std::vector<Uint8>& out, bool& asItIs) const {
        auto samples = clip.samples();
        std::size_t bytes = samples.size_bytes();
        SDL_AudioCVT cvt;
        int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip.channels()), clip.sampleRate(), format_,
                                       Uint8(deviceChannels_), frequency_);
        if (needed < 0)
            return false;
        asItIs = needed == 0;
        if (asItIs)
            return true;
        out.resize(bytes * std::size_t(cvt.len_mult));
        std::memcpy(out.data(), samples.data(), bytes);
        cvt.buf = out.data();
        cvt.len = int(bytes);
        if (SDL_ConvertAudio(&cvt) != 0)
            return false;
        out.resize(std::size_t(cvt.len_cvt));
        return true;
    }

    int frequency_ = 0;
    Uint16 format_ = AUDIO_S16SYS;
    int deviceChannels_ = 2;
    std::vector<Slot> slots_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Converted>> cache_;
    std::unordered_map<VoiceId, int> voiceChannels_;
    std::vector<int> channelsDone_;
    ChannelFinishedQueue queue_;
    VoiceId nextId_ = 1;
};

} // namespace

std::unique_ptr<AudioDevice> openMixerAudioDevice(std::string& error) {
    if (gOpen.exchange(true)) {
        error = "the mixer is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        gOpen = false;
        return nullptr;
    }
    if (Mix_OpenAudio(AudioClip::kDefaultSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gOpen = false;
        return nullptr;
    }
    return std::make_unique<MixerAudioDevice>();
}

} // namespace zb
