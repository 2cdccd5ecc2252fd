#pragma once
// Decoded sound: interleaved float samples in -1..1, loaded from a sound file or built in
// code. The desktop reads ".wav", ".ogg" and ".flac" through libsndfile; the browser build
// decodes ".wav" and ".ogg" itself.
#include "engine/content/Asset.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wisp {

class AudioClip : public Asset {
public:
    const char* TypeName() const override { return "AudioClip"; }

    // `frames` samples per channel, silent; channels and frequency are at least 1.
    AudioClip(std::string name, int frames, int channels, int frequency);

    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string& error);

    // Samples per channel.
    int samples() const { return _frames; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    // Seconds at pitch 1.
    float length() const { return float(_frames) / float(_frequency); }

    // Interleaved, samples() × channels() values.
    const std::vector<float>& data() const { return _data; }
    // Copies `values` from sample frame `offsetFrames` on; false when they do not fit.
    bool SetData(const std::vector<float>& values, int offsetFrames = 0);

private:
    int _frames;
    int _channels;
    int _frequency;
    std::vector<float> _data;
};

} // namespace wisp
