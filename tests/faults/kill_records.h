#pragma once

// What the program appends at the end of one run, as the kill storm writes it over and over:
// one results-log line and one Protokol block of a long run.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

inline const QString kStormLogFile = QStringLiteral("KLAS-3");
inline const QString kStormProtocolFile = QStringLiteral("Protokol");

QStringList StormLogLines();
QStringList StormProtocolBlock();

// The same lines as the file holds them: Windows-1251, without their CR LF.
QList<QByteArray> EncodedLines(const QStringList& lines);
