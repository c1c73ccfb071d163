#pragma once

// The real planet-pelik, started as a process on the X display the check
// runs on, found among the screen's windows and worked with real input.

#include "tests/support/child_process.h"
#include "tests/wm/x_tools.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <string_view>

namespace wm {

class WatchedWindow {
public:
    WatchedWindow() = default;
    WatchedWindow(const WatchedWindow&) = delete;
    WatchedWindow& operator=(const WatchedWindow&) = delete;

    // Starts the program and waits until its window shows; false if it did not.
    bool Start(const QStringList& arguments);

    XWindow Id() const { return id_; }
    // The program's process; held until it is reaped, killed if it is still
    // running when the check is done with it.
    pelik::testing::ChildProcess& Process() { return *process_; }

    // Clicks the middle of the control of that name in the window's layout.
    bool Click(std::string_view control);

    // The ocean picture as the screen shows it now.
    QImage Ocean() const;

    // All the program wrote to standard error so far.
    QString Said();

private:
    QTemporaryDir folder_;  // its standard error goes to a file here
    std::optional<pelik::testing::ChildProcess> process_;
    XWindow id_ = 0;
};

}  // namespace wm
