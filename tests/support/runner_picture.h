#pragma once

// The final ocean of a run of planet-pelik-sim, as its --png draws it. The
// test that includes this defines PELIK_SIM_PROGRAM, the runner's path.

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtDebug>

// Null when the runner failed; its complaint is logged.
inline QImage RunnerPicture(const QStringList& arguments)
{
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("ocean.png"));
    QProcess runner;
    runner.start(
        QStringLiteral(PELIK_SIM_PROGRAM),
        arguments + QStringList{"--csv", folder.filePath(QStringLiteral("counts.csv")), "--png", png});
    if (!runner.waitForFinished(60000) || runner.exitCode() != 0) {
        qWarning() << "planet-pelik-sim failed:" << runner.readAllStandardError();
        return {};
    }
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}
