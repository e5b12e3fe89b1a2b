#include "platform/text_append.h"

#include "platform/cp1251.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

FileAppender::FileAppender(QString directory) : directory_(std::move(directory)) {}

namespace {

bool SyncToDisk(QFile& file) {
    if (!file.flush()) return false;
#ifdef _WIN32
    return ::_commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

bool WriteAll(QFile& file, const QByteArray& block) {
    qsizetype done = 0;
    while (done < block.size()) {
        const qint64 written = file.write(block.constData() + done, block.size() - done);
        if (written <= 0) return false;
        done += written;
    }
    return true;
}

}  // namespace

bool FileAppender::AppendLines(const QString& fileName, const QStringList& lines) {
    if (lines.isEmpty()) return true;

    QByteArray block;
    for (const QString& line : lines) {
        block += EncodeCp1251(line);
        block += "\r\n";
    }

    // Append never truncates and creates a missing file; Unbuffered makes a full disk show up
    // at the write, not later at close.
    QFile file(QDir(directory_).filePath(fileName));
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered)) return false;
    const qint64 sizeBefore = file.size();
    if (WriteAll(file, block) && SyncToDisk(file)) {
        file.close();
        return true;
    }
    // Whatever part of the block reached the file goes; the bytes before it are untouched.
    if (file.size() != sizeBefore) {
        file.resize(sizeBefore);
        SyncToDisk(file);
    }
    file.close();
    return false;
}
