#include "journal/lib/export.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Journal", text);
}

// A field quoted when it holds a comma, a quotation mark or a line break; its quotation marks
// doubled.
QString CsvField(const QString& field) {
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\r') &&
        !field.contains(u'\n'))
        return field;
    QString quoted = field;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

QStringList RowOf(const TJournalRun& run) {
    return {run.className,
            run.pupil,
            JournalDateText(run.when),
            QString::number(run.points),
            QString::number(run.maxPoints),
            QString::number(run.seconds),
            QString::number(run.allowance),
            QString::number(run.mark),
            run.computer};
}

void CsvRow(QString& out, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) out.append(u',');
        out.append(CsvField(fields[i]));
    }
    out.append(u"\r\n"_s);
}

QString XlsxError(lxw_error error) {
    return QString::fromUtf8(lxw_strerror(error));
}

}  // namespace

QStringList CsvHeader() {
    return {Tr("Клас"), Tr("Вучань"),  Tr("Дата і час"),
            Tr("Балы"), Tr("З"),       Tr("Секунд скарыстана"),
            Tr("З"),    Tr("Адзнака"), Tr("Камп’ютар")};
}

QByteArray CsvBytes(const TJournal& journal, const QList<int>& runs) {
    QString text;
    CsvRow(text, CsvHeader());
    for (const int i : runs) CsvRow(text, RowOf(journal.runs[i]));
    return "\xEF\xBB\xBF" + text.toUtf8();
}

bool WriteCsv(const QString& path, const TJournal& journal, const QList<int>& runs,
              QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(CsvBytes(journal, runs)) < 0 ||
        !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

bool WriteXlsx(const QString& path, const TJournal& journal, const QList<int>& runs,
               const TTaskStatistics& statistics, QString* error) {
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(fileName.constData());
    if (book == nullptr) {
        if (error) *error = Tr("Файл нельга стварыць.");
        return false;
    }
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

    // The class table: the CSV's columns, the date as a spreadsheet date.
    lxw_worksheet* table = workbook_add_worksheet(book, Tr("Вынікі").toUtf8().constData());
    const QStringList header = CsvHeader();
    for (int c = 0; c < header.size(); ++c) text(table, 0, c, header[c], bold);
    int row = 1;
    for (const int i : runs) {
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
        ++row;
    }
    worksheet_set_column(table, 0, 0, 8, nullptr);
    worksheet_set_column(table, 1, 1, 30, nullptr);
    worksheet_set_column(table, 2, 2, 17, nullptr);
    worksheet_set_column(table, 8, 8, 14, nullptr);

    // The statistics: the topics weakest first, then every task kind in the test's order.
    lxw_worksheet* topics = workbook_add_worksheet(book, Tr("Тэмы").toUtf8().constData());
    const QStringList columns = {Tr("Тэма"),   Tr("Заданне"),  Tr("Дадзена"), Tr("Доля балаў"),
                                 Tr("Цалкам"), Tr("Часткова"), Tr("Не")};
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

    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        if (error) *error = XlsxError(closed);
        return false;
    }
    return true;
}
