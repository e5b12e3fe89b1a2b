/*
 * Builds the fixed results-log line and Protokol block that the killed writer appends over and
 * over. Pupil, time and marks are constants, so repeated calls give the same text. EncodedLines
 * turns such lines into Windows-1251 bytes.
 */
#include "kill_records.h"

#include <QDateTime>

#include "engine/grading.h"
#include "engine/texts.h"
#include "platform/cp1251.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kPupil = u"Іваноў Ілья (8А)"_s;
const QDateTime kGraded(QDate(2026, 3, 5), QTime(9, 7, 41));
constexpr int kScore = 41, kSecondsUsed = 412, kGrade = 7;

}  // namespace

QStringList StormLogLines() {
    return {ResultsLogLine(kPupil, DateTimeText(kGraded), kScore, kSecondsUsed, kGrade)};
}

// A run through all 23 tasks: about 70 lines and 6 KB, as long as a block gets.
QStringList StormProtocolBlock() {
    // The block comes to 2 + 23 × 3 + 3 = 74 entries: separator and pupil, three per task, then
    // the closing three.
    QStringList block{QString(42, u'-'), kPupil};
    for (int task = 1; task <= 23; ++task) {
        block << kTaskLinePrefix + QString::number(task)
              << u"Рэзістар супраціўленнем %1 Ом падключаны да крыніцы напружаннем 4,5 В. "
                 u"Супраціўленне правадоў і крыніцы вельмі малое. Вызначце сілу току ў "
                 u"ланцугу і вынік запішыце ў амперах."_s.arg(task * 3)
              << kAnswerLine + u": 0,375 А — балы "_s + QString::number(task % 4) + u" з 3"_s;
    }
    block << kEarlyFinishLine
          << SummaryLine(kPupil, DateTimeText(kGraded), kStormLogFile, kGrade, kScore, kSecondsUsed)
          << u" "_s;
    return block;
}

QList<QByteArray> EncodedLines(const QStringList& lines) {
    QList<QByteArray> encoded;
    // One entry per line; no line ending is added here.
    for (const QString& line : lines) encoded << EncodeCp1251(line);
    return encoded;
}
