#include "engine/platform/AdvertisingId.h"

namespace wisp {

void AdvertisingId::Request(Callback callback) {
    if (callback) _waiting.push_back(std::move(callback));
}

void AdvertisingId::Poll() {
    if (_waiting.empty()) return;
    // Requests made by these callbacks wait for the next frame.
    std::vector<Callback> waiting;
    waiting.swap(_waiting);
    AdvertisingIdAnswer answer = Lookup();
    for (Callback& callback : waiting) callback(answer);
}

} // namespace wisp
