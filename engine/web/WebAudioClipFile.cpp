// Sound files in the browser, without libsndfile: PCM ".wav" read here and Ogg Vorbis ".ogg"
// through stb_vorbis. The content stays as the desktop plays it.
#include "engine/audio/AudioClip.h"

#include <stb_vorbis.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace wisp {
namespace {

// Reads a little-endian number of up to 4 bytes, starting from its highest byte, at any alignment:
// 44 AC 00 00 gives 0xAC44, which is 44100.
uint32_t Le(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// What either decoder hands to LoadFile. When a decoder returns true, channels and frequency are
// at least 1 and samples holds whole frames.
struct Decoded {
    int channels = 0;
    int frequency = 0;
    std::vector<float> samples;  // interleaved
};

// RIFF/WAVE with integer PCM of 8, 16, 24 or 32 bits or 32-bit float samples.
bool DecodeWav(const std::vector<unsigned char>& file, Decoded& out, std::string& error) {
    // The size field in bytes 4 to 7 is not consulted; the chunk walk goes by the bytes actually
    // read.
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    int format = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    // Walks the chunks in whatever order they come and passes over unknown ones. Each needs its
    // 8-byte header: a four-letter name and a size.
    for (size_t at = 12; at + 8 <= file.size();) {
        const unsigned char* chunk = file.data() + at;
        size_t size = Le(chunk + 4, 4);
        size_t available = file.size() - at - 8;
        if (size > available) size = available;  // a truncated last chunk: keep what is there
        // 16 bytes of content cover the fields up to the bit depth, which ends at chunk + 24. The
        // extensible form needs 40, because its real format stands at chunk + 32.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format = int(Le(chunk + 8, 2));
            out.channels = int(Le(chunk + 10, 2));
            out.frequency = int(Le(chunk + 12, 4));
            bits = int(Le(chunk + 22, 2));
            if (format == 0xfffe && size >= 40) format = int(Le(chunk + 32, 2));  // extensible
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size;
        }
        // Chunks start at even offsets, so an odd size has a padding byte after it: size 5
        // advances 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool floats = format == 3 && bits == 32;
    if (!data || out.channels < 1 || out.frequency < 1 || (!pcm && !floats)) {
        error = "unsupported WAVE encoding (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
        return false;
    }
    const int bytes = bits / 8;
    // Drops an incomplete last frame: 10 bytes of 16-bit stereo are 5 samples, of which 4 are
    // kept.
    const size_t count = dataSize / size_t(bytes) / size_t(out.channels) * size_t(out.channels);
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = data + i * size_t(bytes);
        uint32_t raw = Le(p, bytes);
        float value;
        if (floats) {
            // The four bytes already are the float's bit pattern, so they are copied and not
            // converted.
            std::memcpy(&value, &raw, 4);
        } else if (bits == 8) {
            value = (float(raw) - 128.0f) / 128.0f;  // 8-bit WAVE is unsigned
        } else {
            // Moves the sample's sign bit to the top and back down to extend it. For 24 bits the
            // shift is 8: 0xFFFFFF becomes 0xFFFFFF00, then -1, and is divided by 8388608. The
            // lowest value of each width comes out as -1.
            int shift = 32 - bits;
            value = float(int32_t(raw << shift) >> shift) / float(1u << (bits - 1));
        }
        out.samples[i] = value;
    }
    return true;
}

bool DecodeVorbis(const std::vector<unsigned char>& file, Decoded& out, std::string& error) {
    short* pcm = nullptr;
    // Returns the frames per channel, or a negative number on failure. The samples come in a
    // malloc buffer that belongs to this function, so both ways out free it.
    int frames = stb_vorbis_decode_memory(file.data(), int(file.size()), &out.channels, &out.frequency, &pcm);
    if (frames < 0 || !pcm || out.channels < 1 || out.frequency < 1) {
        std::free(pcm);
        error = "not a readable Ogg Vorbis file";
        return false;
    }
    out.samples.resize(size_t(frames) * size_t(out.channels));
    // The same scale as 16-bit WAVE: 16384 becomes 0.5.
    for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = float(pcm[i]) / 32768.0f;
    std::free(pcm);
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Decoded decoded;
    std::string problem;
    std::string extension = file.extension().string();
    // The last branch uses the comma operator to store its message and still yield false.
    bool ok = extension == ".ogg" ? DecodeVorbis(bytes, decoded, problem)
              : extension == ".wav" ? DecodeWav(bytes, decoded, problem)
                                    : (problem = "the browser build reads .wav and .ogg sounds only", false);
    if (!ok) {
        error = file.string() + ": " + problem;
        return nullptr;
    }
    // Cannot divide by zero, as both decoders refuse fewer than one channel. 8 samples in 2
    // channels are 4 frames.
    int frames = int(decoded.samples.size() / size_t(decoded.channels));
    auto clip = std::make_shared<AudioClip>(file.stem().string(), frames, decoded.channels, decoded.frequency);
    clip->_data = std::move(decoded.samples);
    return clip;
}

}  // namespace wisp
