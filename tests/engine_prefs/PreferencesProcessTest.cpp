// Preferences across processes: a restart in a fresh process, and a process killed mid-write.
#include "PrefsFolder.h"

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <string>

using namespace wisp;

namespace {
// Set in the fresh process started by the restart test: the folder it reads.
const char* kChildFolder = "WISP_PREFS_CHILD_FOLDER";

// Runs the current test again in a new process; returns its exit status.
int RunInFreshProcess(const std::filesystem::path& folder) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv(kChildFolder, folder.c_str(), 1);
        ::execl("/proc/self/exe", "child", filter.c_str(), "--gtest_brief=1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The restarted program: sees what the first one wrote, and writes in turn.
void ReadAfterRestart(const char* folder) {
    auto store = PreferenceStore::Open(folder);
    EXPECT_EQ(store->GetInt("level", 0), 12);
    EXPECT_EQ(store->GetFloat("volume", 0), 0.75f);
    EXPECT_EQ(store->GetString("language", ""), "DE");
    store->SetString("written by", "child");
    store->DeleteKey("level");
}
} // namespace

using PreferencesProcessTest = PrefsFolder;

TEST_F(PreferencesProcessTest, ValuesSurviveARestart) {
    if (const char* childFolder = std::getenv(kChildFolder)) return ReadAfterRestart(childFolder);
    {
        auto store = PreferenceStore::Open(folder);
        store->SetInt("level", 12);
        store->SetFloat("volume", 0.75f);
        store->SetString("language", "DE");
    }
    ASSERT_EQ(RunInFreshProcess(folder), 0);
    auto store = PreferenceStore::Open(folder);
    EXPECT_EQ(store->GetString("written by", ""), "child");
    EXPECT_FALSE(store->HasKey("level"));
}

TEST_F(PreferencesProcessTest, EveryCompletedWriteSurvivesAKill) {
    int reports[2];
    ASSERT_EQ(::pipe(reports), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(reports[0]);
        auto store = PreferenceStore::Open(folder);
        for (int i = 0;; ++i) {
            std::string n = std::to_string(i);
            if (!store->SetInt("int" + n, i) || !store->SetString("text" + n, "value " + n)) ::_exit(2);
            if (::write(reports[1], &i, sizeof i) != sizeof i) ::_exit(3);
        }
    }
    ::close(reports[1]);
    int last = -1;
    while (last < 400 && ::read(reports[0], &last, sizeof last) == sizeof last) {
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Reports already in the pipe count too.
    for (int i; ::read(reports[0], &i, sizeof i) == sizeof i;) last = i;
    ::close(reports[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself";
    ASSERT_GE(last, 400);

    LogCapture log;
    auto store = PreferenceStore::Open(folder);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << "the store was not readable after the kill";
    for (int i = 0; i <= last; ++i) {
        std::string n = std::to_string(i);
        ASSERT_EQ(store->GetInt("int" + n, -1), i) << n;
        ASSERT_EQ(store->GetString("text" + n, ""), "value " + n) << n;
    }
    // The write in flight is either whole or absent, and nothing came after it.
    std::string next = std::to_string(last + 1);
    if (!store->HasKey("int" + next)) {
        EXPECT_FALSE(store->HasKey("text" + next));
    }
    EXPECT_FALSE(store->HasKey("int" + std::to_string(last + 2)));
}
