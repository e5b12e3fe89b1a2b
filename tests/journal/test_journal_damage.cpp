// Damaged and foreign things in the folder the journal reads: each is passed over and listed
// with its file and line, and everything else in the folder is read as if it were not there.

#include <sys/stat.h>
#include <unistd.h>
#include <QImage>
#include <QtTest>

#include "journal/lib/journal.h"
#include "journal_fixture.h"
#include "rig/plain_user.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Plants one kind of damage at a time in a folder of results logs and Protokol, and checks that
// the journal's reader reports it and still reads the rest. A TLesson writes the same files into
// two folders, Damage() spoils one of them, and ReadJournal() runs on both. The spoiled folder
// must give the runs and blocks of the clean one plus the single skip its data row names, or none
// for the class list. A second test compares the folder's listing before and after a read. The
// expected line numbers rest on the lesson's layout, so a change to TLesson or Damage() can move
// them.
enum class TDamage {
    TornLastLine,
    ForeignBytes,
    GluedLine,
    CutBlock,
    BlockCutAtTheEnd,
    LinesOutsideBlocks,
    BlockOfNoRun,
    EmptyFile,
    Picture,
    ClassList,
    Directory,
    MegabyteLine,
    LongLine,
    UnreadableFile,
    Pipe,
    DanglingLink,
};

// Five runs on two computers; the first three have their blocks in Protokol.
struct TLesson {
    QList<TFixtureRun> runs;
    // blocks[i] is the block of runs[i]; runs 3 and 4 have none.
    QList<QStringList> blocks;

    TLesson() {
        const QString pupils[] = {u"Пятрова Ганна (8А)"_s, u"Іваноў Ілья (8А)"_s,
                                  u"Шыла Уладзіслаў (8Б)"_s, u"Ян Мар'я (8Б)"_s,
                                  u"Пятрова Ганна (8А)"_s};
        // Each run gets its own values: run 2, for example, is on 7 March at 11:14 with 28 points
        // in 322 seconds. Runs 0 and 4 share a pupil but differ in day and computer.
        for (int i = 0; i < 5; ++i) {
            TFixtureRun run;
            run.studentLine = pupils[i];
            run.when = QDateTime(QDate(2026, 3, 5 + i), QTime(9 + i, 7 * i));
            run.points = 10 + 9 * i;
            run.seconds = 300 + 11 * i;
            // The mark is computed from the points, so the log line and the block's summary agree
            // with the grading.
            run.mark = GradeFromScore(run.points);
            run.computer = i < 3 ? u"KLAS-1"_s : u"KLAS-2"_s;
            runs.append(run);
        }
        for (int i = 0; i < 3; ++i) {
            QList<TFixtureTask> tasks;
            int position = 1;
            // Block i takes topics 1+i to 3+i at positions 1 to 3. The tasks of one topic's chain
            // share its position, so a chain at position 1 repeats the pupil's line before each of
            // its tasks.
            for (int topic = 1 + i; topic <= 3 + i; ++topic, ++position) {
                for (const QString& text : ChainTexts(topic, 100 + i))
                    tasks.append({position, text, {u"12,5"_s}, 1, 3});
            }
            blocks.append(BlockLines(runs[i], tasks));
        }
    }

    QStringList LogLines(const QString& computer) const {
        QStringList lines;
        for (const TFixtureRun& run : runs)
            if (run.computer == computer) lines << run.LogLine();
        return lines;
    }

    bool WriteTo(const QString& folder) const {
        QStringList protocol;
        for (const QStringList& block : blocks) protocol << block;
        return WriteBytes(folder + u"/KLAS-1"_s, Cp1251Lines(LogLines(u"KLAS-1"_s))) &&
               WriteBytes(folder + u"/KLAS-2"_s, Cp1251Lines(LogLines(u"KLAS-2"_s))) &&
               WriteBytes(folder + u"/Protokol"_s, Cp1251Lines(protocol));
    }

    // Lines taken up by the first blocksBefore blocks, at most 3. The line after them, counted
    // from 1, is this sum plus one, which is how the data rows find where an insertion begins.
    int ProtocolLines(int blocksBefore) const {
        int lines = 0;
        for (int b = 0; b < blocksBefore; ++b) lines += int(blocks[b].size());
        return lines;
    }
};

// The file with `bytes` put in after its first `lines` lines.
bool InsertAfterLine(const QString& path, int lines, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray all = file.readAll();
    file.close();
    qsizetype at = 0;
    // Steps past one LF at a time; zero lines leaves the insertion at the start. The file must
    // have at least that many lines: a failed search gives -1, which would turn back into offset
    // 0.
    for (int i = 0; i < lines; ++i) at = all.indexOf('\n', at) + 1;
    all.insert(at, bytes);
    return WriteBytes(path, all);
}

bool Damage(const QString& folder, TDamage damage, const TLesson& lesson) {
    const QString log1 = folder + u"/KLAS-1"_s;
    const QString log2 = folder + u"/KLAS-2"_s;
    const QString protocol = folder + u"/Protokol"_s;
    // A valid log line with its CR LF, so that a reader which wrongly accepts it shows one run too
    // many.
    const QByteArray oneMore = Cp1251Lines({lesson.runs[0].LogLine()});
    switch (damage) {
        case TDamage::TornLastLine:
            return AppendBytes(log1, oneMore.left(oneMore.size() / 2));
        case TDamage::ForeignBytes:
            // The length is given because the bytes hold a zero, where a plain C string would end.
            // The CR LF at the end keeps the next log line whole.
            return InsertAfterLine(log2, 1, QByteArray("\xFF\xFE\x00\x1A\x89PNG foreign\r\n", 18));
        case TDamage::GluedLine:
            // The line is complete and properly ended, but four foreign bytes stand before it, so
            // it counts as foreign and not as torn.
            return AppendBytes(log1, QByteArray("\x00\x00\x00\x7F", 4) + oneMore);
        case TDamage::CutBlock: {
            const QStringList& block = lesson.blocks[0];
            // The half block ends at a line end and the separator of the third block follows it
            // directly. The reader has to drop the piece and still take the block after it.
            return InsertAfterLine(protocol, lesson.ProtocolLines(2),
                                   Cp1251Lines(block.mid(0, block.size() / 2)));
        }
        case TDamage::BlockCutAtTheEnd: {
            const QByteArray block = Cp1251Lines(lesson.blocks[1]);
            // The last 10 bytes are the closing space with its CR LF (3), then the summary's CR LF
            // and its last five characters. The file thus ends inside the summary line.
            return AppendBytes(protocol, block.left(block.size() - 10));
        }
        case TDamage::LinesOutsideBlocks:
            // Three lines in a row, one of them empty, yet the data row expects a single skip, at
            // the first of them.
            return InsertAfterLine(protocol, lesson.ProtocolLines(1),
                                   Cp1251Lines({u"Нататкі настаўніка"_s, u""_s, u"ещё"_s}));
        case TDamage::BlockOfNoRun: {
            // A copy of a run that has no block, moved to a computer without a log. If the reader
            // matched it by pupil and time alone, run 3 would gain a block and the comparison
            // would fail.
            TFixtureRun elsewhere = lesson.runs[3];
            elsewhere.computer = u"KLAS-5"_s;
            return InsertAfterLine(protocol, lesson.ProtocolLines(1),
                                   Cp1251Lines(BlockLines(elsewhere, {})));
        }
        case TDamage::EmptyFile:
            return WriteBytes(folder + u"/KLAS-7"_s, {});
        case TDamage::Picture: {
            QImage picture(48, 32, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            return picture.save(folder + u"/bor6.bmp"_s, "BMP");
        }
        case TDamage::ClassList:
            return WriteBytes(folder + u"/8В.kl"_s,
                              Cp1251Lines({u"1. Пятрова Ганна"_s, u"2. Іваноў Ілья"_s}));
        case TDamage::Directory:
            // The copy inside is a valid log: a reader that went down into subfolders would find
            // three extra runs.
            return QDir(folder).mkdir(u"old"_s) && QFile::copy(log1, folder + u"/old/KLAS-1"_s);
        case TDamage::MegabyteLine:
            return InsertAfterLine(log1, 2, QByteArray(1 << 20, 'x') + "\r\n");
        case TDamage::LongLine:
            // Made of the same character as a block's separator line, but placed in a results log.
            return InsertAfterLine(log2, 1, QByteArray(20'000, '-') + "\r\n");
        case TDamage::UnreadableFile:
            // The content is a valid log line, so it is the missing permission alone that keeps
            // the run out.
            return WriteBytes(folder + u"/KLAS-9"_s, oneMore) &&
                   ::chmod(QFile::encodeName(folder + u"/KLAS-9"_s).constData(), 0) == 0;
        case TDamage::Pipe:
            // Opening a pipe to read would wait for a writer for ever.
            return ::mkfifo(QFile::encodeName(folder + u"/KLAS-8"_s).constData(), 0644) == 0;
        case TDamage::DanglingLink:
            // The target is never created; the link itself still can be, as a symbolic link
            // doesn't need one.
            return QFile::link(folder + u"/gone"_s, folder + u"/KLAS-6"_s);
    }
    // Reached only with a value outside the enum, since the switch covers each enumerator and has
    // no default.
    return false;
}

// Skips as one text, each as file:line and reason, so that a failed comparison prints readably. No
// skips give an empty string.
QString Described(const QList<TJournalSkip>& skips) {
    QStringList parts;
    for (const TJournalSkip& s : skips)
        parts << s.file + u':' + QString::number(s.line) + u' ' + SkipReasonText(s.reason);
    return parts.join(u"; "_s);
}

}  // namespace

class TestJournalDamage : public QObject {
    Q_OBJECT

  private slots:
    // Lines count from 1, and 0 means the file as a whole. The lesson's seeds are fixed, so the
    // one built here has the same line counts as the one the test writes.
    void each_damage_is_skipped_and_told_data() {
        QTest::addColumn<TDamage>("damage");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<TSkipReason>("reason");
        const TLesson lesson;
        const int third = lesson.ProtocolLines(2) + 1;
        const int second = lesson.ProtocolLines(1) + 1;
        QTest::newRow("torn last line")
            << TDamage::TornLastLine << u"KLAS-1"_s << 4 << TSkipReason::TornLine;
        QTest::newRow("foreign bytes")
            << TDamage::ForeignBytes << u"KLAS-2"_s << 2 << TSkipReason::ForeignLine;
        QTest::newRow("log line glued to foreign bytes")
            << TDamage::GluedLine << u"KLAS-1"_s << 4 << TSkipReason::ForeignLine;
        QTest::newRow("block cut mid-way")
            << TDamage::CutBlock << u"Protokol"_s << third << TSkipReason::TornBlock;
        QTest::newRow("block cut at the file's end")
            << TDamage::BlockCutAtTheEnd << u"Protokol"_s << lesson.ProtocolLines(3) + 1
            << TSkipReason::TornBlock;
        QTest::newRow("lines outside any block") << TDamage::LinesOutsideBlocks << u"Protokol"_s
                                                 << second << TSkipReason::ForeignBlockLine;
        QTest::newRow("block of a run no log holds")
            << TDamage::BlockOfNoRun << u"Protokol"_s << second << TSkipReason::UnmatchedBlock;
        QTest::newRow("empty file") << TDamage::EmptyFile << u"KLAS-7"_s << 0 << TSkipReason::Empty;
        QTest::newRow("picture") << TDamage::Picture << u"bor6.bmp"_s << 0
                                 << TSkipReason::NotAResultsLog;
        // The test's own class lists are no results and not told.
        QTest::newRow("class list") << TDamage::ClassList << QString() << 0 << TSkipReason::Empty;
        QTest::newRow("directory") << TDamage::Directory << u"old"_s << 0 << TSkipReason::NotAFile;
        QTest::newRow("1 MB line")
            << TDamage::MegabyteLine << u"KLAS-1"_s << 3 << TSkipReason::LongLine;
        QTest::newRow("20 000 byte line")
            << TDamage::LongLine << u"KLAS-2"_s << 2 << TSkipReason::LongLine;
        QTest::newRow("named pipe") << TDamage::Pipe << u"KLAS-8"_s << 0 << TSkipReason::NotAFile;
        QTest::newRow("link to nothing")
            << TDamage::DanglingLink << u"KLAS-6"_s << 0 << TSkipReason::Link;
        QTest::newRow("file that cannot be read")
            << TDamage::UnreadableFile << u"KLAS-9"_s << 0 << TSkipReason::Unreadable;
    }

    void each_damage_is_skipped_and_told() {
        QFETCH(TDamage, damage);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(TSkipReason, reason);
        // Root can read a file of mode 0, so under root this row would see no damage; it is handed
        // to RunRowAsPlainUser() instead.
        if (damage == TDamage::UnreadableFile && ::geteuid() == 0) return RunRowAsPlainUser();

        const TLesson lesson;
        QTemporaryDir clean;
        QTemporaryDir damaged;
        QVERIFY(lesson.WriteTo(clean.path()) && lesson.WriteTo(damaged.path()));
        QVERIFY(Damage(damaged.path(), damage, lesson));
        // The clean folder must first read in full and without skips, or agreeing with it would
        // prove nothing.
        const TJournal expected = ReadJournal(clean.path());
        QCOMPARE(expected.runs.size(), 5);
        QCOMPARE(expected.blocks.size(), 3);
        QVERIFY2(expected.skips.isEmpty(), qPrintable(Described(expected.skips)));

        const TJournal journal = ReadJournal(damaged.path());
        // Comparing the whole list catches extra skips as well as a missing one. An empty file
        // name in the row stands for no skip.
        QCOMPARE(Described(journal.skips),
                 file.isEmpty() ? QString() : Described({{file, line, reason, {}}}));
        // Nothing else is lost: the same runs (their lines may have moved), the same blocks.
        QCOMPARE(journal.runs.size(), expected.runs.size());
        for (int i = 0; i < journal.runs.size(); ++i) {
            const TJournalRun& a = journal.runs[i];
            const TJournalRun& b = expected.runs[i];
            QCOMPARE(a.studentLine, b.studentLine);
            QCOMPARE(a.when, b.when);
            QCOMPARE(a.points, b.points);
            QCOMPARE(a.seconds, b.seconds);
            QCOMPARE(a.mark, b.mark);
            QCOMPARE(a.computer, b.computer);
            QCOMPARE(a.latest, b.latest);
            // The link from run to block must come out as in the clean folder, even when a dropped
            // piece stands between two blocks.
            QCOMPARE(a.block, b.block);
        }
        QCOMPARE(journal.blocks.size(), expected.blocks.size());
        for (int b = 0; b < journal.blocks.size(); ++b) {
            QCOMPARE(journal.blocks[b].run, expected.blocks[b].run);
            // Must come before last(), which needs a list that isn't empty.
            QCOMPARE(journal.blocks[b].tasks.size(), expected.blocks[b].tasks.size());
            QCOMPARE(journal.blocks[b].tasks.last().text, expected.blocks[b].tasks.last().text);
        }
    }

    // The reader only reads: the folder's names, sizes and times are as they were.
    void the_folder_is_left_as_it_was() {
        const TLesson lesson;
        QTemporaryDir folder;
        QVERIFY(lesson.WriteTo(folder.path()));
        QVERIFY(Damage(folder.path(), TDamage::TornLastLine, lesson));
        QVERIFY(Damage(folder.path(), TDamage::CutBlock, lesson));
        // Hidden entries are listed too, so a lock or temporary file left by the reader would
        // show. Times are kept to the millisecond.
        const auto listing = [&] {
            QStringList entries;
            for (const QFileInfo& info :
                 QDir(folder.path())
                     .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                entries << info.fileName() + u' ' + QString::number(info.size()) + u' ' +
                               info.lastModified().toString(Qt::ISODateWithMs);
            return entries;
        };
        const QStringList before = listing();
        // Lets the clock move on, so that a write during the read would get a time different from
        // the one listed.
        QTest::qSleep(20);
        const TJournal journal = ReadJournal(folder.path());
        QCOMPARE(journal.runs.size(), 5);
        QCOMPARE(listing(), before);
    }
};

// No display is needed: QImage can fill and save the picture without a GUI application.
QTEST_GUILESS_MAIN(TestJournalDamage)
#include "test_journal_damage.moc"
