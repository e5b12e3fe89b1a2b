#pragma once

// A small lab's folder for the journal's window, sheet and command line: three classes, two
// computers, three days, a retake, a name with a typographic apostrophe, and Protokol blocks
// whose tasks are the test's own texts.

#include <QDir>
#include <QTemporaryDir>

#include "journal_fixture.h"

using namespace Qt::Literals::StringLiterals;

struct TResultsFolder {
    // In the order the files hold them; the logs are KLAS-1 and KLAS-2.
    static QList<TFixtureRun> Runs() {
        return {
            {u"Агеева Паліна (8А)"_s, QDateTime(QDate(2026, 3, 5), QTime(9, 7)), 25, 412, 4,
             u"KLAS-1"_s},
            {u"Зайцава Дар’я (8А)"_s, QDateTime(QDate(2026, 3, 5), QTime(9, 9)), 44, 380, 7,
             u"KLAS-2"_s},
            {u"Мароз Ульяна (8Б)"_s, QDateTime(QDate(2026, 3, 5), QTime(11, 2)), 62, 505, 10,
             u"KLAS-1"_s},
            {u"Агеева Паліна (8А)"_s, QDateTime(QDate(2026, 3, 6), QTime(10, 15)), 50, 560, 8,
             u"KLAS-2"_s},
            {u"Бандарэнка Кірыл (8Б)"_s, QDateTime(QDate(2026, 3, 6), QTime(11, 40)), 9, 600, 2,
             u"KLAS-1"_s},
            {u"Шаўчук Раман (10А)"_s, QDateTime(QDate(2026, 3, 7), QTime(8, 20)), 30, 333, 5,
             u"KLAS-2"_s},
        };
    }

    // Writes the folder: both logs, a class list and a picture beside them, and one Protokol
    // block per run with the first task of topics 1 and 2: the first gained in full by every
    // run, the second by none.
    static bool Write(const QString& folder) {
        QMap<QString, QStringList> logs;
        QStringList protocol;
        const QString polarity = ChainTexts(1, 11).first();
        const QString symbol = ChainTexts(2, 11).first();
        for (const TFixtureRun& run : Runs()) {
            logs[run.computer] << run.LogLine();
            protocol << BlockLines(run, {{1, polarity, {u"+"_s}, 2, 2}, {2, symbol, {}, 0, 3}});
        }
        bool written = WriteBytes(folder + u"/Protokol"_s, Cp1251Lines(protocol)) &&
                       WriteBytes(folder + u"/8А.kl"_s, Cp1251Lines({u"Агеева Паліна"_s})) &&
                       WriteBytes(folder + u"/bor6.bmp"_s, QByteArray("BM\x00\x01", 4));
        for (auto log = logs.begin(); log != logs.end(); ++log)
            written = WriteBytes(folder + u'/' + log.key(), Cp1251Lines(log.value())) && written;
        return written;
    }

    // Every file of the folder with its bytes, to show that nothing was written there.
    static QMap<QString, QByteArray> Contents(const QString& folder) {
        QMap<QString, QByteArray> contents;
        const QDir dir(folder);
        for (const QString& name :
             dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            QFile file(dir.filePath(name));
            contents.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return contents;
    }
};
