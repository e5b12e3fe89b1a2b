#include "engine/grading.h"

#include <array>
#include <utility>

#include "engine/test_run.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Lowest score of each mark from 1 to 10.
constexpr std::array<int, 10> kMarkFrom = {4, 7, 14, 20, 27, 34, 40, 47, 53, 60};

}  // namespace

int GradeFromScore(int score) {
    int grade = 0;
    for (int from : kMarkFrom) {
        if (score >= from) ++grade;
    }
    return grade;
}

bool IsBumpScore(int score) {
    for (int from : kMarkFrom) {
        if (score == from - 1) return true;
    }
    return false;
}

int EarlyStopThreshold(int score) {
    // The bump score of the band the score lies in: 0..3 -> 3, 4..6 -> 6, ..., 53 and more -> 59.
    for (int from : kMarkFrom) {
        if (score < from) return from - 1;
    }
    return kMarkFrom.back() - 1;
}

QString DateTimeText(const QDateTime& moment) {
    const QDate d = moment.date();
    const QTime t = moment.time();
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute());
}

QString ResultsLogLine(const QString& studentLine, const QString& dateTime, int score,
                       int secondsUsed, int grade) {
    return studentLine + u' ' + dateTime + u"; бал:"_s + QString::number(score) + u" з "_s +
           QString::number(kTestMaximum) + u"; час:"_s + QString::number(secondsUsed) + u" з "_s +
           QString::number(kTimeAllowance) + u"; адзнака:"_s + QString::number(grade);
}

QString ResultsHeading(const QString& studentLine, int grade, TLanguage language) {
    return studentLine + u'\r' + InLanguage(language, u"Тэст скончаны!"_s, u"Тест окончен!"_s) +
           u'\r' + InLanguage(language, u"Ваша адзнака "_s, u"Ваша оценка "_s) +
           QString::number(grade);
}

QString SecondsWord(int seconds, TLanguage language) {
    if (language != TLanguage::Russian) return u" секунд."_s;
    const int lastTwo = seconds % 100;
    const int last = seconds % 10;
    if (lastTwo >= 11 && lastTwo <= 14) return u" секунд."_s;
    if (last == 1) return u" секунда."_s;
    if (last >= 2 && last <= 4) return u" секунды."_s;
    return u" секунд."_s;
}

QString SummaryLine(const QString& studentLine, const QString& dateTime, const QString& hostName,
                    int grade, int score, int secondsUsed, TLanguage language) {
    return studentLine + u' ' + dateTime + u' ' + hostName +
           InLanguage(language, u". Адзнака "_s, u". Оценка "_s) + QString::number(grade) +
           InLanguage(language, u". Балы "_s, u". Баллы "_s) + QString::number(score) +
           InLanguage(language, u". Час "_s, u". Время "_s) + QString::number(secondsUsed) +
           SecondsWord(secondsUsed, language);
}
