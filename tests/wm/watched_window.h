#pragma once

// The real planet-pelik, started as a process on the X display the check
// runs on, found among the screen's windows and worked with real input.

#include "tests/wm/x_tools.h"

#include <QImage>
#include <QProcess>
#include <QStringList>

#include <string_view>

namespace wm {

class WatchedWindow {
public:
    WatchedWindow() = default;
    ~WatchedWindow();
    WatchedWindow(const WatchedWindow&) = delete;
    WatchedWindow& operator=(const WatchedWindow&) = delete;

    // Starts the program and waits until its window shows; false if it did not.
    bool Start(const QStringList& arguments);

    XWindow Id() const { return id_; }
    QProcess& Process() { return process_; }

    // Clicks the middle of the control of that name in the window's layout.
    bool Click(std::string_view control);

    // The ocean picture as the screen shows it now.
    QImage Ocean() const;

    // All the program wrote to standard error so far.
    QString Said();

private:
    QProcess process_;
    XWindow id_ = 0;
    QString said_;
};

}  // namespace wm
