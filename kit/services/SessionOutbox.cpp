/*
 * Keeps the waiting documents as one JSON array under a single preferences key. Nothing is cached
 * between calls: a change reads the whole list, edits it and writes it back whole.
 */
#include "kit/services/SessionOutbox.h"

#include "engine/log/Log.h"
#include "kit/core/ADataManager.h"

#include <algorithm>

using ks::ADataManager;
using Json = nlohmann::json;

namespace {

void Store(const std::vector<SessionOutbox::Entry>& entries) {
    Json list = Json::array();
    for (const SessionOutbox::Entry& e : entries) list.push_back({{"key", e.key}, {"document", e.document}});
    ADataManager::SetString(SessionOutbox::OUTBOX, list.dump());
}

}  // namespace

std::vector<SessionOutbox::Entry> SessionOutbox::Entries() {
    // Parsing without exceptions turns broken text into a discarded value, which is not an array
    // and so counts as damaged below.
    Json list = Json::parse(ADataManager::GetString(OUTBOX, "[]"), nullptr, false);
    std::vector<Entry> entries;
    bool valid = list.is_array();
    for (size_t i = 0; valid && i < list.size(); ++i) {
        const Json& e = list[i];
        valid = e.is_object() && e.contains("key") && e["key"].is_string() && e.contains("document") &&
                e["document"].is_string();
        if (valid) entries.push_back({e["key"].get<std::string>(), e["document"].get<std::string>()});
    }
    if (!valid) {
        wisp::Log::Error("[Analytics Manager] The stored session outbox is damaged; its documents are dropped");
        // Deleting the value means the damage is logged once; the next read starts from the
        // default "[]".
        ADataManager::DeleteKey(OUTBOX);
        return {};
    }
    return entries;
}

void SessionOutbox::Add(const std::string& key, const std::string& document) {
    std::vector<Entry> entries = Entries();
    // A document added again under the same key replaces the old one and moves to the end, as the
    // newest.
    std::erase_if(entries, [&](const Entry& e) { return e.key == key; });
    entries.push_back({key, document});
    // With 21 entries, end minus 20 is the second entry, so just the oldest is erased.
    if (entries.size() > kCapacity) entries.erase(entries.begin(), entries.end() - kCapacity);
    Store(entries);
}

void SessionOutbox::Remove(const std::string& key) {
    std::vector<Entry> entries = Entries();
    auto removed = std::erase_if(entries, [&](const Entry& e) { return e.key == key; });
    if (removed) Store(entries);
}
