/*
 * Maps an ad format to its report label; values outside the enum give "?".
 */
#include "engine/sdk/AdTypes.h"

namespace wisp {

const char* AdFormatLabel(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::Banner: return "BANNER";
    }
    return "?";
}

} // namespace wisp
