/*
 * Makes the recording implementation the default haptics service.
 */
#include "engine/platform/HeadlessHaptics.h"

namespace wisp {

std::unique_ptr<Haptics> Haptics::CreateDefault() { return std::make_unique<HeadlessHaptics>(); }

} // namespace wisp
