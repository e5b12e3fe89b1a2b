#include "journal/lib/journal.h"

QString SkipReasonText(TSkipReason) {
    return {};
}
TJournal ReadJournal(const QString& folder) {
    TJournal journal;
    journal.folder = folder;
    return journal;
}
void SplitStudentLine(const QString& studentLine, QString& pupil, QString& className) {
    pupil = studentLine;
    className.clear();
}
QString JournalDateText(const QDateTime& when) {
    return when.toString(u"yyyy-MM-dd HH:mm");
}
