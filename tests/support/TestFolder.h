#pragma once
// A fresh, empty folder per test inside the test program's data folder, removed after the test.
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class TestFolder : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = wisp::DataFolder::Path() / (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};
