/*
 * Creates silent sample buffers, lets code overwrite parts of them, and registers the sound file
 * loader.
 */
#include "engine/audio/AudioClip.h"

#include "engine/content/Resources.h"

#include <algorithm>

namespace wisp {

// Clamping comes before _data is sized, so negative frames give an empty clip and length() never
// divides by zero.
AudioClip::AudioClip(std::string name, int frames, int channels, int frequency)
    : _frames(std::max(frames, 0)), _channels(std::max(channels, 1)), _frequency(std::max(frequency, 1)),
      _data(size_t(_frames) * size_t(_channels), 0.0f) {
    SetIdentity(std::move(name), "");
}

// Copies everything or nothing. With 10 stereo frames (20 values), offset 8 starts at 16 and
// leaves room for 4 values.
bool AudioClip::SetData(const std::vector<float>& values, int offsetFrames) {
    if (offsetFrames < 0) return false;
    size_t start = size_t(offsetFrames) * size_t(_channels);
    // Testing start first keeps the unsigned subtraction from wrapping.
    if (start > _data.size() || values.size() > _data.size() - start) return false;
    std::copy(values.begin(), values.end(), _data.begin() + std::ptrdiff_t(start));
    return true;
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
