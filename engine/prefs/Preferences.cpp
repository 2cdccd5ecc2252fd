/*
 * Holds the process's single store in a function-local static, made on first access and swapped or
 * dropped on request.
 */
#include "engine/prefs/Preferences.h"

#include "engine/platform/DataFolder.h"

#include <memory>

namespace wisp {
namespace {
std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
} // namespace

PreferenceStore& Preferences::Store() {
    auto& store = Current();
    if (!store) store = PreferenceStore::Open(DataFolder::Path());
    return *store;
}

void Preferences::OnQuit() { Save(); }

void Preferences::Open(const std::filesystem::path& folder) {
    // The old store is saved and released first, so two stores never hold the same file, even when
    // `folder` is unchanged.
    Close();
    Current() = PreferenceStore::Open(folder);
}

void Preferences::Close() {
    auto& store = Current();
    if (!store) return;
    store->Save();
    store.reset();
}

} // namespace wisp
