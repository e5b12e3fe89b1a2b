#include "journal/lib/export.h"

#include <xlsxwriter.h>

#include <fcntl.h>
#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryFile>
#include <cstdio>
#include <tuple>

#include "journal/lib/language.h"

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#define DUP _dup
#define DUP2 _dup2
#define OPEN _open
#define CLOSE _close
constexpr char kNullDevice[] = "NUL";
#else
#include <sys/stat.h>
#include <unistd.h>
#define DUP ::dup
#define DUP2 ::dup2
#define OPEN ::open
#define CLOSE ::close
constexpr char kNullDevice[] = "/dev/null";
#endif
#include <algorithm>
#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace {

// The library's texts, translated under one context with those of journal.cpp.
struct Journal {
    Q_DECLARE_TR_FUNCTIONS(Journal)
};

// Whether a spreadsheet would take a cell that starts so for a formula: LibreOffice and Excel
// both read "=", "+", "-" and "@" at the start of a cell so, and some spreadsheets pass over a
// TAB or CR before them.
bool ReadAsFormula(const QString& field) {
    return !field.isEmpty() && QStringView(u"=+-@\t\r").contains(field.front());
}

// A field quoted when it holds a comma or a semicolon (either separator, so that a reader set
// to both splits it right), a quotation mark or a line break; its quotation marks doubled. The
// pupil's line of a log is free text anyone may write: a field a spreadsheet would read as a
// formula (one that fetches a web address built from the cells beside it, say) gets an
// apostrophe before it, the mark of a text cell, and quotes around it, so that the apostrophe
// stays the field's own as the fields are split.
QString CsvField(const QString& field) {
    const bool formula = ReadAsFormula(field);
    if (!formula && !field.contains(u',') && !field.contains(u';') && !field.contains(u'"') &&
        !field.contains(u'\r') && !field.contains(u'\n'))
        return field;
    QString quoted = field;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + (formula ? u"'"_s : QString()) + quoted + u'"';
}

QStringList RowOf(const TJournalRun& run, bool latest) {
    return {run.className,
            run.pupil,
            JournalDateText(run.when),
            QString::number(run.points),
            QString::number(run.maxPoints),
            QString::number(run.seconds),
            QString::number(run.allowance),
            QString::number(run.mark),
            run.computer,
            latest ? Journal::tr("так") : QString(),
            JournalEndingText(run.ending)};
}

void CsvRow(QString& out, const QStringList& fields, char16_t separator) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) out.append(QChar(separator));
        out.append(CsvField(fields[i]));
    }
    out.append(u"\r\n"_s);
}

// The library prints its own English complaints to the standard error; the teacher gets ours.
class TQuietStderr {
  public:
    TQuietStderr() {
        std::fflush(stderr);
        saved_ = DUP(2);
        const int sink = OPEN(kNullDevice, O_WRONLY);
        if (saved_ >= 0 && sink >= 0) DUP2(sink, 2);
        if (sink >= 0) CLOSE(sink);
    }
    ~TQuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        DUP2(saved_, 2);
        CLOSE(saved_);
    }
    TQuietStderr(const TQuietStderr&) = delete;
    TQuietStderr& operator=(const TQuietStderr&) = delete;

  private:
    int saved_ = -1;
};

// The first bytes of an existing file show whether it is a results log or "Protokol": a line
// the test writes, in any of the encodings the journal reads.
bool LooksLikeResultsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(64 * 1024);
    return LooksLikeResults(head);
}

lxw_error WriteBook(const QString& path, const TJournal& journal, const QList<int>& runs,
                    const TTaskStatistics& statistics) {
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(fileName.constData());
    if (book == nullptr) return LXW_ERROR_CREATING_XLSX_FILE;
    // Every text goes in as a string cell (a shared string), which no spreadsheet computes,
    // however it starts: a pupil's name of "=..." is no formula here.
    const auto text = [](lxw_worksheet* sheet, int row, int column, const QString& value,
                         lxw_format* format = nullptr) {
        worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), value.toUtf8().constData(),
                               format);
    };
    const auto number = [](lxw_worksheet* sheet, int row, int column, double value,
                           lxw_format* format = nullptr) {
        worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), value, format);
    };
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* percent = workbook_add_format(book);
    format_set_num_format(percent, "0%");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd hh:mm");

    // The class table: the CSV's columns, the date as a spreadsheet date, each class's runs by
    // pupil and date.
    lxw_worksheet* table = workbook_add_worksheet(book, Journal::tr("Вынікі").toUtf8().constData());
    const QStringList header = CsvHeader();
    for (int c = 0; c < header.size(); ++c) text(table, 0, c, header[c], bold);
    const QList<int> latestList = LatestRuns(journal.runs, runs);
    const QSet<int> latest(latestList.begin(), latestList.end());
    int row = 1;
    for (const int i : RegisterOrder(journal, runs)) {
        const TJournalRun& run = journal.runs[i];
        text(table, row, 0, run.className);
        text(table, row, 1, run.pupil);
        const QDate d = run.when.date();
        const QTime t = run.when.time();
        lxw_datetime moment{d.year(), d.month(), d.day(), t.hour(), t.minute(), 0};
        worksheet_write_datetime(table, lxw_row_t(row), 2, &moment, date);
        number(table, row, 3, run.points);
        number(table, row, 4, run.maxPoints);
        number(table, row, 5, run.seconds);
        number(table, row, 6, run.allowance);
        number(table, row, 7, run.mark);
        text(table, row, 8, run.computer);
        if (latest.contains(i)) text(table, row, 9, Journal::tr("так"));
        text(table, row, 10, JournalEndingText(run.ending));
        ++row;
    }
    // Each column wide enough for its whole header, in bold, and its longest cell, in
    // characters.
    QList<qsizetype> widths(header.size(), 0);
    for (int c = 0; c < header.size(); ++c) widths[c] = header[c].size() * 6 / 5;
    for (const int i : runs) {
        const TJournalRun& run = journal.runs[i];
        widths[0] = std::max(widths[0], run.className.size());
        widths[1] = std::max(widths[1], run.pupil.size());
        widths[8] = std::max(widths[8], run.computer.size());
        widths[10] = std::max(widths[10], JournalEndingText(run.ending).size());
    }
    widths[2] = std::max<qsizetype>(widths[2], 16);
    for (int c = 0; c < header.size(); ++c)
        worksheet_set_column(table, lxw_col_t(c), lxw_col_t(c),
                             double(std::min<qsizetype>(widths[c], 60) + 2), nullptr);
    worksheet_freeze_panes(table, 1, 0);
    worksheet_autofilter(table, 0, 0, lxw_row_t(std::max(row - 1, 0)),
                         lxw_col_t(header.size() - 1));
    worksheet_set_landscape(table);
    worksheet_set_paper(table, 9);  // A4
    worksheet_fit_to_pages(table, 1, 0);
    worksheet_repeat_rows(table, 0, 0);

    // The statistics: the topics weakest first, then every task kind in the test's order.
    lxw_worksheet* topics = workbook_add_worksheet(book, Journal::tr("Тэмы").toUtf8().constData());
    const QStringList columns = {Journal::tr("Тэма"),    Journal::tr("Заданне"),
                                 Journal::tr("Дадзена"), Journal::tr("Доля балаў"),
                                 Journal::tr("Цалкам"),  Journal::tr("Часткова"),
                                 Journal::tr("Не")};
    for (int c = 0; c < columns.size(); ++c) text(topics, 0, c, columns[c], bold);
    const auto statRow = [&](int r, const QString& topic, const QString& kind, const TTaskStat& s) {
        text(topics, r, 0, topic);
        if (!kind.isEmpty()) text(topics, r, 1, kind);
        number(topics, r, 2, s.given);
        number(topics, r, 3, s.Share(), percent);
        number(topics, r, 4, s.all);
        number(topics, r, 5, s.part);
        number(topics, r, 6, s.none);
    };
    row = 1;
    for (const int topic : TopicsWeakestFirst(statistics))
        statRow(row++, TopicName(topic), {}, statistics.topics[topic]);
    ++row;
    for (int kind = 0; kind < kJournalTaskKindCount; ++kind)
        statRow(row++, TopicName(TopicOfKind(kind)), TaskKindName(kind), statistics.kinds[kind]);
    worksheet_set_column(topics, 0, 1, 40, nullptr);
    worksheet_set_column(topics, 2, 6, 12, nullptr);
    worksheet_freeze_panes(topics, 1, 0);
    worksheet_set_landscape(topics);
    worksheet_set_paper(topics, 9);
    worksheet_fit_to_pages(topics, 1, 0);
    worksheet_repeat_rows(topics, 0, 0);

    return workbook_close(book);
}

}  // namespace

QStringList CsvHeader() {
    return {Journal::tr("Клас"),           Journal::tr("Вучань"),
            Journal::tr("Дата і час"),     Journal::tr("Балы"),
            Journal::tr("Балаў магчыма"),  Journal::tr("Секунд скарыстана"),
            Journal::tr("Секунд дадзена"), Journal::tr("Адзнака"),
            Journal::tr("Камп’ютар"),      Journal::tr("Апошняя праца"),
            Journal::tr("Як скончана")};
}

int CompareClassNames(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ie = i, je = j;
            while (ie < a.size() && a[ie].isDigit()) ++ie;
            while (je < b.size() && b[je].isDigit()) ++je;
            // Leading zeros aside, a longer run of digits is the larger number.
            qsizetype is = i, js = j;
            while (is + 1 < ie && a[is] == u'0') ++is;
            while (js + 1 < je && b[js] == u'0') ++js;
            if (ie - is != je - js) return ie - is < je - js ? -1 : 1;
            if (const int c =
                    QStringView(a).sliced(is, ie - is).compare(QStringView(b).sliced(js, je - js));
                c != 0)
                return c;
            i = ie;
            j = je;
            continue;
        }
        if (const int c = QStringView(a).sliced(i, 1).compare(QStringView(b).sliced(j, 1),
                                                              Qt::CaseInsensitive);
            c != 0)
            return c;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    return a.compare(b);
}

QList<int> RegisterOrder(const TJournal& journal, const QList<int>& runs) {
    // Each different class and pupil ranked once; the runs then sorted by their ranks.
    QHash<QString, int> classRank, pupilRank;
    for (const int i : runs) {
        classRank.insert(journal.runs[i].className, 0);
        pupilRank.insert(journal.runs[i].pupil, 0);
    }
    QStringList classes = classRank.keys(), pupils = pupilRank.keys();
    std::sort(classes.begin(), classes.end(),
              [](const QString& a, const QString& b) { return CompareClassNames(a, b) < 0; });
    QCollator collator(JournalLocale());
    collator.setNumericMode(true);
    std::sort(pupils.begin(), pupils.end(), [&](const QString& a, const QString& b) {
        const int c = collator.compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    for (int r = 0; r < classes.size(); ++r) classRank[classes[r]] = r;
    for (int r = 0; r < pupils.size(); ++r) pupilRank[pupils[r]] = r;
    struct TKey {
        int classRank, pupilRank;
        qint64 when;
        int run;
    };
    QList<TKey> keys;
    keys.reserve(runs.size());
    for (const int i : runs) {
        const TJournalRun& run = journal.runs[i];
        keys.append({classRank.value(run.className), pupilRank.value(run.pupil),
                     run.when.toSecsSinceEpoch(), i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) {
        return std::tie(a.classRank, a.pupilRank, a.when) <
               std::tie(b.classRank, b.pupilRank, b.when);
    });
    QList<int> sorted;
    sorted.reserve(keys.size());
    for (const TKey& key : keys) sorted.append(key.run);
    return sorted;
}

QByteArray CsvBytes(const TJournal& journal, const QList<int>& runs, char16_t separator) {
    QString text;
    CsvRow(text, CsvHeader(), separator);
    const QList<int> latestList = LatestRuns(journal.runs, runs);
    const QSet<int> latest(latestList.begin(), latestList.end());
    for (const int i : RegisterOrder(journal, runs))
        CsvRow(text, RowOf(journal.runs[i], latest.contains(i)), separator);
    return "\xEF\xBB\xBF" + text.toUtf8();
}

bool WriteCsv(const QString& path, const TJournal& journal, const QList<int>& runs, QString* error,
              char16_t separator) {
    const QByteArray bytes = CsvBytes(journal, runs, separator);
    return WriteBeside(
        path, journal,
        [&](const QString& temporary, QString* reason) {
            QFile file(temporary);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                file.write(bytes) != bytes.size() || !file.flush()) {
                if (reason) *reason = SystemErrorText(errno);
                return false;
            }
            return true;
        },
        error);
}

bool WriteXlsx(const QString& path, const TJournal& journal, const QList<int>& runs,
               const TTaskStatistics& statistics, QString* error) {
    return WriteBeside(
        path, journal,
        [&](const QString& temporary, QString* reason) {
            TQuietStderr quiet;
            errno = 0;
            const lxw_error written = WriteBook(temporary, journal, runs, statistics);
            if (written == LXW_NO_ERROR) return true;
            if (reason) {
                const int system = errno;
                *reason = system != 0
                              ? SystemErrorText(system)
                              : Journal::tr("кніга не складзена (памылка %1)").arg(int(written));
            }
            return false;
        },
        error);
}

QString ExportTargetProblem(const QString& path, const TJournal& journal) {
    const QFileInfo target(path);
    const QString shown = QDir::toNativeSeparators(target.absoluteFilePath());
    const QString directory = target.absolutePath();
    TJournal::TFileId id;
    if (!JournalFileId(directory, id))
        return Journal::tr("тэчкі «%1» няма").arg(QDir::toNativeSeparators(directory));
    const QString inFolder = Journal::tr(
        "«%1» ляжа ў тэчцы з вынікамі, а ў яе праграма нічога не піша; выберыце іншую тэчку");
    if (id == journal.folderId) return inFolder.arg(shown);
    // The target itself, through links and as a link: never a file the journal read.
    for (const bool follow : {true, false}) {
        if (!JournalFileId(target.absoluteFilePath(), id, follow)) continue;
        if (id == journal.folderId || journal.filesRead.contains(id)) return inFolder.arg(shown);
    }
    if (target.isSymLink()) {
        // A link is replaced by the export, never followed; but one that leads into the folder
        // read shows a mistake.
        TJournal::TFileId linked;
        if (JournalFileId(QFileInfo(target.symLinkTarget()).absolutePath(), linked) &&
            linked == journal.folderId)
            return inFolder.arg(shown);
    }
    if (target.exists() && target.isDir()) return Journal::tr("«%1» — гэта тэчка").arg(shown);
    // Only a regular file is looked into: opening a pipe would wait for a writer.
    if (target.isFile() && LooksLikeResultsFile(target.absoluteFilePath()))
        return Journal::tr("«%1» — гэта файл вынікаў тэста; яго праграма не перапісвае").arg(shown);
    return {};
}

bool WriteBeside(const QString& path, const TJournal& journal,
                 const std::function<bool(const QString& temporary, QString* error)>& write,
                 QString* error) {
    const auto fail = [&](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    if (const QString problem = ExportTargetProblem(path, journal); !problem.isEmpty())
        return fail(problem);
    const QFileInfo target(path);
    // The temporary file is made and let go of at once: Windows moves no file that is still
    // open, and the writers open it by its name anyway. From here on it goes on every failure.
    QString temporary;
    {
        QTemporaryFile made(target.absolutePath() + u"/."_s + target.fileName() + u".XXXXXX"_s);
        made.setAutoRemove(false);
        if (!made.open()) return fail(SystemErrorText(errno));
        temporary = made.fileName();
    }
    bool moved = false;
    const auto dropTemporary = qScopeGuard([&] {
        if (!moved) QFile::remove(temporary);
    });
    QString reason;
    if (!write(temporary, &reason)) return fail(reason);
    // The temporary file's own folder, once more: the target's folder cannot have turned into
    // the folder read since the check.
    TJournal::TFileId id;
    if (!JournalFileId(QFileInfo(temporary).absolutePath(), id) || id == journal.folderId)
        return fail(ExportTargetProblem(path, journal));
#ifdef Q_OS_WIN
    if (!MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(temporary).utf16()),
                     reinterpret_cast<const wchar_t*>(
                         QDir::toNativeSeparators(target.absoluteFilePath()).utf16()),
                     MOVEFILE_REPLACE_EXISTING))
        return fail(Journal::tr("файл не заменены"));
#else
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    // A temporary file is for its owner alone; the export gets the mode a new file would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(from.constData(), 0666 & ~mask);
    if (::rename(from.constData(), to.constData()) != 0) return fail(SystemErrorText(errno));
#endif
    moved = true;
    return true;
}

QString SystemErrorText(int errorNumber) {
    switch (errorNumber) {
        case EACCES:
        case EPERM:
            return Journal::tr("няма дазволу");
        case ENOENT:
            return Journal::tr("няма такога файла або тэчкі");
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return Journal::tr("няма месца на дыску");
        case EROFS:
            return Journal::tr("дыск толькі для чытання");
        case EISDIR:
            return Journal::tr("гэта тэчка, а не файл");
        case ENOTDIR:
            return Journal::tr("частка шляху — не тэчка");
        case ENAMETOOLONG:
            return Journal::tr("задоўгае імя");
#ifdef ELOOP
        case ELOOP:
            return Journal::tr("занадта шмат спасылак у шляху");
#endif
        case EIO:
            return Journal::tr("памылка ўводу-вываду на дыску");
        case EBUSY:
#ifdef ETXTBSY
        case ETXTBSY:
#endif
            return Journal::tr("файл заняты");
        case EMFILE:
        case ENFILE:
            return Journal::tr("адкрыта занадта шмат файлаў");
        case EEXIST:
            return Journal::tr("файл ужо ёсць");
        case EXDEV:
            return Journal::tr("файл на іншым дыску");
        default:
            return Journal::tr("памылка сістэмы %1").arg(errorNumber);
    }
}
