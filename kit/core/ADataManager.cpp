#include "kit/core/ADataManager.h"

namespace ks {

void ADataManager::DeleteAll(bool forceDeletion) {
    if (forceDeletion) wisp::Preferences::DeleteAll();
}

} // namespace ks
