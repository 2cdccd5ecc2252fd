#pragma once
// An advertising identifier answer set by the test; by default the platform has none.
#include "engine/platform/AdvertisingId.h"

namespace wisp {

class HeadlessAdvertisingId : public AdvertisingId {
public:
    AdvertisingIdAnswer answer{"", false, "no advertising identifier in headless runs"};

protected:
    AdvertisingIdAnswer Lookup() override { return answer; }
};

} // namespace wisp
