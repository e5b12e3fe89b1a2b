#pragma once

// The blocks that the writers of the many-writer test append to one shared "Protokol": each
// carries its writer, its sequence number and a checksum of its lines, so that a reader can tell
// a block that is whole from one that is torn, glued to another or there twice.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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
