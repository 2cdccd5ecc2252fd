#pragma once
// The platform's advertising identifier, asked for asynchronously: the answer comes on a
// following frame, on the main thread.
#include "engine/platform/Service.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wisp {

struct AdvertisingIdAnswer {
    std::string id; // "" when the platform gives none
    bool trackingEnabled = false;
    std::string error;
};

class AdvertisingId : public Service {
public:
    using Callback = std::function<void(const AdvertisingIdAnswer&)>;

    static AdvertisingId& Get() { return ServiceSlot<AdvertisingId>::Get(); }
    static AdvertisingId& Install(std::unique_ptr<AdvertisingId> service) {
        return ServiceSlot<AdvertisingId>::Install(std::move(service));
    }
    static std::unique_ptr<AdvertisingId> CreateDefault(); // headless

    void Request(Callback callback);
    void Poll() override;

protected:
    virtual AdvertisingIdAnswer Lookup() = 0;

private:
    std::vector<Callback> _waiting;
};

} // namespace wisp
