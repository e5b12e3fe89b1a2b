#pragma once

// The blocks that the writers of the many-writer test append to one shared "Protokol": each
// carries its writer, its sequence number and a checksum of its lines, so that a reader can tell
// a block that is whole from one that is torn, glued to another or there twice.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <string>

class TLockFile;

inline const QString kLabFile = QStringLiteral("Protokol");

// The lines of block `seq` of writer `writer`, as the appender is given them; their number and
// lengths vary with both, from a few lines to some 12 KiB, so that some blocks span pages.
QStringList LabBlock(int writer, int seq);

struct TLabBlockId {
    int writer = 0;
    int seq = 0;
    bool operator==(const TLabBlockId&) const = default;
};

// What a reader finds in the file's bytes: the whole blocks in order, and where anything else
// begins (torn, interleaved, foreign), with a few words on what.
struct TLabReading {
    QList<TLabBlockId> blocks;
    QString fault;
};

TLabReading ReadLabFile(const QByteArray& bytes);

#ifndef _WIN32
// A writer stopped for good in the middle of an append, as it leaves the lab's file in
// `directory`: it takes the lock as the appender does and keeps it while `lock` is open, puts
// `record` and the journal of block `seq` of `writer` into the lock file (synced when
// `syncJournal`), then the first half of the block into the file, synced. 0, or the exit code of
// the step that failed: 4 the lock file, 5 the file, 6 the journal, 7 the half block.
int WriteHalfBlock(TLockFile& lock, const QString& directory, int writer, int seq,
                   const std::string& record, bool syncJournal);
#endif
