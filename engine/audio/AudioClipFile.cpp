// Sound files through libsndfile, on the desktop.
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <cstdint>

namespace wisp {

// Decodes the whole file into memory as interleaved floats. Each return after a successful open
// must close the handle first.
std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string& error) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        // No handle exists after a failed open, so libsndfile is asked for its error with a null
        // one.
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
        // The read returns frames, not values: 4096 stereo frames fill 8192 floats.
        samples.insert(samples.end(), block.begin(), block.begin() + std::ptrdiff_t(got * info.channels));
        // Frame counts are stored as int, so longer files must stop before the cast below.
        if (samples.size() / size_t(info.channels) > size_t(INT32_MAX)) {
            sf_close(sf);
            error = file.string() + ": too long";
            return nullptr;
        }
    }
    sf_close(sf);

    int frames = int(samples.size() / size_t(info.channels));
    auto clip = std::make_shared<AudioClip>(file.stem().string(), frames, info.channels, info.samplerate);
    // Replaces the silent buffer made by the constructor.
    clip->_data = std::move(samples);
    clip->_data.resize(size_t(frames) * size_t(info.channels));
    return clip;
}

} // namespace wisp
