#include "journal/lib/export.h"
QStringList CsvHeader() {
    return {};
}
QByteArray CsvBytes(const TJournal&, const QList<int>&) {
    return {};
}
bool WriteXlsx(const QString&, const TJournal&, const QList<int>&, const TTaskStatistics&,
               QString*) {
    return false;
}
bool WriteCsv(const QString&, const TJournal&, const QList<int>&, QString*) {
    return false;
}
