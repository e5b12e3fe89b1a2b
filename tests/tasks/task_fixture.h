#pragma once

// One generator called on its own, as the dispatcher calls it, with scripted draws and a screen
// that records what it was shown.

#include <QImage>
#include <QList>
#include <QLocale>
#include <QPainter>
#include <QtTest>

#include "../engine/fakes.h"
#include "engine/task_bank.h"
#include "resources/task_pictures.h"

struct TTaskFixture {
    TTestRun run;
    TTaskSheet sheet;
    ScriptedRandom random;
    FakeScreen screen;

    // Calls the generator; every scripted draw must have been made.
    void Make(TTaskGenerator generate) {
        TTaskContext context{run, sheet, random, screen};
        generate(context);
        QVERIFY2(random.AllDrawn(), "the generator made fewer draws than scripted");
    }

    // The stored options that carry points above 0.
    QList<int> RewardedOptions() const {
        QList<int> rewarded;
        for (int k = 1; k <= sheet.optionCount; ++k) {
            if (sheet.optionPoints[k] > 0) rewarded.append(k);
        }
        return rewarded;
    }

    QStringList OptionTexts() const {
        QStringList texts;
        for (int k = 1; k <= sheet.optionCount; ++k) texts.append(sheet.options[k]);
        return texts;
    }

    QList<int> OptionPoints() const {
        QList<int> points;
        for (int k = 1; k <= sheet.optionCount; ++k) points.append(sheet.optionPoints[k]);
        return points;
    }

    // What the canvas shows after ShowTaskPicture(name) on a fresh canvas of the fake's size.
    QImage ExpectedCanvas(const QString& name) const {
        QImage expected(screen.canvas.size(), screen.canvas.format());
        expected.fill(Qt::gray);
        QPainter painter(&expected);
        painter.fillRect(QRect(0, 0, 250, 400), Qt::white);
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(QRect(0, 0, 249, 399));
        const QImage& picture = TaskPicture(name);
        const QSize control = screen.IllustrationSize();
        painter.drawImage(QPoint(int((control.width() - picture.width()) / 2.0),
                                 int((control.height() - picture.height()) / 2.0)),
                          picture);
        return expected;
    }

    // The canvas shows exactly the named picture, centred, and the panel is lime.
    bool ShowsPicture(const QString& name) const {
        return !TaskPicture(name).isNull() && screen.canvas == ExpectedCanvas(name) &&
               screen.panelColor == QColor(0, 255, 0) && screen.illustrationChanges > 0;
    }

    // The canvas was not touched.
    bool CanvasUntouched() const {
        QImage fresh(screen.canvas.size(), screen.canvas.format());
        fresh.fill(Qt::gray);
        return screen.canvas == fresh && screen.illustrationChanges == 0;
    }
};

// Fixes the decimal separator of number texts for the life of one test.
struct TLocaleScope {
    explicit TLocaleScope(const QLocale& locale) : saved(QLocale()) { QLocale::setDefault(locale); }
    ~TLocaleScope() { QLocale::setDefault(saved); }
    QLocale saved;
};

inline QLocale CommaLocale() {
    return QLocale(QLocale::Belarusian, QLocale::Belarus);
}
inline QLocale PointLocale() {
    return QLocale::c();
}
