#pragma once

// A file's bytes, read or written whole by a test.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// Empty when the file cannot be read.
inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
}
