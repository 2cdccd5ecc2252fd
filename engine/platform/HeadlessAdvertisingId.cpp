/*
 * Makes the headless implementation the default for advertising identifiers.
 */
#include "engine/platform/HeadlessAdvertisingId.h"

namespace wisp {

std::unique_ptr<AdvertisingId> AdvertisingId::CreateDefault() { return std::make_unique<HeadlessAdvertisingId>(); }

} // namespace wisp
