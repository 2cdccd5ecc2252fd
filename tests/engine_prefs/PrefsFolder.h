#pragma once
// A fresh, empty folder per test for a preferences store.
#include "support/TestFolder.h"

#include <filesystem>

class PrefsFolder : public TestFolder {
protected:
    std::filesystem::path file() const { return folder / "prefs.sqlite"; }
};
