#pragma once

// Helpers shared by the runner's tests: a scratch folder per test, whole
// files, and running the runner's main with string streams as its console;
// the experiment core's helpers besides.

#include "runner/runner_main.h"
#include "tests/experiment/experiment_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace pelik::runner::testing {

using experiment::testing::FillingBuffer;
using experiment::testing::Lines;
using experiment::testing::SteppedByHand;

// A fresh folder, removed with everything in it at the end of the test; the
// process id keeps tests that ctest runs side by side apart.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        for (char& c : name) {
            if (c == '/') c = '-';  // parameterised tests are named "Case/3"
        }
        path_ = std::filesystem::path(::testing::TempDir()) /
                ("pelik-runner-" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// The names in a folder, sorted: what a run left behind.
inline std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The decimal number that follows `before` in the text, or "" when there is
// none: how far a stopped run says it got.
inline std::string NumberAfter(const std::string& text, const std::string& before)
{
    const auto at = text.find(before);
    if (at == std::string::npos) return {};
    const auto start = at + before.size();
    return text.substr(start, text.find_first_not_of("0123456789", start) - start);
}

// What one call of RunMain left behind.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline Outcome RunWith(const std::vector<std::string>& args, bool outIsTerminal = false,
                       bool errIsTerminal = false)
{
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out;
    std::ostringstream err;
    Outcome outcome;
    outcome.status = RunMain(views, outputs::Console{out, err, outIsTerminal, errIsTerminal});
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

// What a test may set of the console besides its streams.
struct ConsoleSetup {
    int outDescriptor = -1;
    const std::atomic<int>* stopSignal = nullptr;
};

// RunMain with standard output going to the caller's stream; what reaches
// it is the caller's to read, so Outcome::out stays empty.
inline Outcome RunOn(const std::vector<std::string>& args, std::ostream& out, const ConsoleSetup& setup)
{
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream err;
    Outcome outcome;
    outcome.status = RunMain(
        views, outputs::Console{out, err, false, false, setup.outDescriptor, false, setup.stopSignal});
    outcome.err = err.str();
    return outcome;
}

}  // namespace pelik::runner::testing
