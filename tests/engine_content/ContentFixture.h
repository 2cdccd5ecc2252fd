#pragma once
// A throw-away content folder for tests: write files, point Resources at it, restore after.
#include "engine/content/ContentChecker.h"
#include "engine/content/Resources.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

class ContentFixture : public testing::Test {
protected:
    void SetUp() override {
        _previous = wisp::Resources::Root();
        root = std::filesystem::temp_directory_path() /
               ("wisprun-content-" + std::to_string(::getpid()) + "-" + std::to_string(++_counter));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        wisp::Resources::SetRoot(root);
    }
    void TearDown() override {
        wisp::Resources::SetRoot(_previous);
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text) {
        auto file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // The checker over the folder, less the kit's complaint that the folder has no hub.
    wisp::ContentErrors Check() const {
        wisp::ContentErrors errors = wisp::ContentChecker::CheckFolder(root);
        std::erase_if(errors,
                      [](const wisp::ContentError& e) { return e.message == "the kit's hub template is missing"; });
        return errors;
    }
    std::filesystem::path root;

private:
    std::filesystem::path _previous;
    static inline int _counter = 0;
};
