#pragma once

// The final ocean of a run of planet-pelik-sim, as its --png draws it. The
// test that includes this defines PELIK_SIM_PROGRAM, the runner's path, and
// links pelik_test_support.

#include "tests/support/child_process.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QtDebug>

#include <chrono>
#include <string>
#include <vector>

// Null when the runner failed; its complaint is logged.
inline QImage RunnerPicture(const QStringList& arguments)
{
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("ocean.png"));
    std::vector<std::string> command{PELIK_SIM_PROGRAM};
    for (const QString& argument :
         arguments + QStringList{"--csv", folder.filePath(QStringLiteral("counts.csv")), "--png", png}) {
        command.push_back(argument.toStdString());
    }
    const auto runner = pelik::testing::RunProgram(command, std::chrono::minutes(1));
    if (!runner.Succeeded()) {
        qWarning() << "planet-pelik-sim failed:" << runner.err.c_str();
        return {};
    }
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}
