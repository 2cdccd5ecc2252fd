/*
 * Stored key names are built on first use and kept in a map whose entries never move, so returned
 * references stay valid.
 */
#include "kit/core/ADataManager.h"

namespace ks {

void ADataManager::DeleteAll(bool forceDeletion) {
    if (forceDeletion) wisp::Preferences::DeleteAll();
}

const std::string& ADataManager::GetKey(const std::string& key) {
    static std::map<std::string, std::string, std::less<>> stored;
    auto it = stored.find(key);
    if (it == stored.end()) it = stored.emplace(key, _prefix + key + std::to_string(_version)).first;
    return it->second;
}

}  // namespace ks
