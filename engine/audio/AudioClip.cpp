#include "engine/audio/AudioClip.h"

#include "engine/content/Resources.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>

namespace wisp {

AudioClip::AudioClip(std::string name, int frames, int channels, int frequency)
    : _frames(std::max(frames, 0)), _channels(std::max(channels, 1)), _frequency(std::max(frequency, 1)),
      _data(size_t(_frames) * size_t(_channels), 0.0f) {
    SetIdentity(std::move(name), "");
}

bool AudioClip::SetData(const std::vector<float>& values, int offsetFrames) {
    if (offsetFrames < 0) return false;
    size_t start = size_t(offsetFrames) * size_t(_channels);
    if (start > _data.size() || values.size() > _data.size() - start) return false;
    std::copy(values.begin(), values.end(), _data.begin() + std::ptrdiff_t(start));
    return true;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string& error) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        error = file.string() + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        sf_close(sf);
        error = file.string() + ": no audio channels";
        return nullptr;
    }
    // Read in blocks rather than trusting the header's frame count for the allocation.
    std::vector<float> samples;
    std::vector<float> block(4096 * size_t(info.channels));
    sf_count_t got;
    while ((got = sf_readf_float(sf, block.data(), 4096)) > 0) {
        samples.insert(samples.end(), block.begin(), block.begin() + std::ptrdiff_t(got * info.channels));
        if (samples.size() / size_t(info.channels) > size_t(INT32_MAX)) {
            sf_close(sf);
            error = file.string() + ": too long";
            return nullptr;
        }
    }
    sf_close(sf);

    int frames = int(samples.size() / size_t(info.channels));
    auto clip = std::make_shared<AudioClip>(file.stem().string(), frames, info.channels, info.samplerate);
    clip->_data = std::move(samples);
    clip->_data.resize(size_t(frames) * size_t(info.channels));
    return clip;
}

namespace {
const bool g_registered = [] {
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg", ".flac"}, [](const std::filesystem::path& file, std::string& error) {
        return std::shared_ptr<Asset>(AudioClip::LoadFile(file, error));
    });
    return true;
}();
} // namespace

} // namespace wisp
