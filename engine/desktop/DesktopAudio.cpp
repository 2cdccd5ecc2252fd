/*
 * Hands an opened OpenAL device to the audio system; on failure only a warning is logged and null
 * returned.
 */
#include "engine/desktop/DesktopAudio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"

namespace wisp {

OpenAlAudioBackend* InstallDesktopAudio() {
    std::string error;
    std::unique_ptr<OpenAlAudioBackend> device = OpenAlAudioBackend::Open(error);
    if (!device) {
        Log::Warning("sound is off: " + error);
        return nullptr;
    }
    Log::Info("sound device: " + device->deviceName());
    // Taken before the move empties the pointer; the caller does not own it.
    OpenAlAudioBackend* raw = device.get();
    AudioSystem::Get().SetBackend(std::move(device));
    return raw;
}

}  // namespace wisp
