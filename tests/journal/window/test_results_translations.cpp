// The journal's Russian: every Belarusian text of its library and its window has a translation
// (lupdate, run over the sources, finds none new and none gone), each keeps its source's
// placeholders and Alt key, none is left in Belarusian, and Qt's dialogs have in Russian every
// string they have in Belarusian.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// One entry of a .ts file. The type is the "type" attribute of the translation element; it is
// empty when the entry is finished, and otherwise holds a word such as "unfinished" or "vanished".
struct TMessage {
    QString context, source, translation, type;
};

// Returns an empty list when the file cannot be opened, so callers check for emptiness before they
// trust that nothing was wrong.
QList<TMessage> Messages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&file);
    QList<TMessage> messages;
    QString context;
    TMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"name") {
            // The context's name stands before its messages, so it is kept here and copied into
            // each message until the next name is read.
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            // Starting from an empty entry keeps the texts of the previous message out of this
            // one.
            message = {context, {}, {}, {}};
        } else if (xml.name() == u"source") {
            message.source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            // The attribute is read first: readElementText moves the reader on to the end of the
            // element, where its attributes are gone.
            message.type = xml.attributes().value(u"type"_s).toString();
            message.translation = xml.readElementText();
            messages << message;
        }
    }
    return messages;
}

// "%1", "%2"... in order of number, and the Alt keys' "&" (not "&&").
QStringList Marks(const QString& text) {
    QStringList marks;
    auto found = QRegularExpression(u"%\\d|&(?!&)"_s).globalMatch(text);
    while (found.hasNext()) marks << found.next().captured();
    // Sorting lets a translation put its placeholders in another order: "%2 %1" matches "%1 %2",
    // while a lost or doubled one still differs.
    marks.sort();
    return marks;
}

QString Shown(const TMessage& m) {
    return m.context + u": "_s + m.source + u" -> "_s + m.translation;
}

}  // namespace

class TestResultsTranslations : public QObject {
    Q_OBJECT

  private slots:
    void every_text_has_its_russian_data() {
        QTest::addColumn<QString>("sources");
        QTest::addColumn<QString>("translation");
        QTest::newRow("the library") << u"" JOURNAL_SOURCES "/lib"_s
                                     << u"" JOURNAL_SOURCES "/lib/translations/journal_ru.ts"_s;
        QTest::newRow("the window and the command line")
            << u"" JOURNAL_SOURCES "/app"_s
            << u"" JOURNAL_SOURCES "/app/translations/results_ru.ts"_s;
    }

    void every_text_has_its_russian() {
        QFETCH(QString, sources);
        QFETCH(QString, translation);
        QTemporaryDir work;
        const QString updated = work.filePath(u"updated.ts"_s);
        // lupdate rewrites the file it is given, so it works on a copy and the translation among
        // the sources stays as it was.
        QVERIFY(QFile::copy(translation, updated));
        QProcess lupdate;
        lupdate.start(u"" VOLMERA_LUPDATE ""_s,
                      {u"-silent"_s, u"-locations"_s, u"none"_s, u"-I"_s, u"" PROJECT_SOURCES ""_s,
                       sources, u"-ts"_s, updated});
        QVERIFY(lupdate.waitForFinished(60000));
        QCOMPARE(lupdate.exitCode(), 0);
        const QList<TMessage> messages = Messages(updated);
        QVERIFY(!messages.isEmpty());
        QStringList faults;
        for (const TMessage& m : messages) {
            // A text that lupdate has just found comes out as unfinished, and one gone from the
            // sources as vanished or obsolete, so either has a type. Only the first fault of a
            // message is noted, and the loop goes on to gather the faults of all messages for one
            // report.
            if (!m.type.isEmpty() || m.translation.isEmpty())
                faults << m.type + u' ' + Shown(m);
            else if (Marks(m.source) != Marks(m.translation))
                faults << u"marks "_s + Shown(m);
            // Letters Russian does not have: a text left in Belarusian.
            else if (m.translation.contains(QRegularExpression(u"[іІўЎ’]"_s)))
                faults << u"Belarusian "_s + Shown(m);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void qt_speaks_russian_wherever_it_speaks_belarusian() {
        const QString folder = u"" JOURNAL_SOURCES "/app/translations/"_s;
        QStringList belarusian, russian, faults;
        for (const TMessage& m : Messages(folder + u"qtbase_be.ts"_s))
            belarusian << m.context + u": "_s + m.source;
        for (const TMessage& m : Messages(folder + u"qtbase_ru.ts"_s)) {
            russian << m.context + u": "_s + m.source;
            // Either a letter that Belarusian has and Russian lacks, or two Latin letters in a
            // row. Shortcut texts that begin with "Alt+" are let through below, as key names stay
            // Latin.
            const bool foreign =
                m.translation.contains(QRegularExpression(u"[іІўЎ]|[A-Za-z]{2,}"_s));
            if (m.translation.isEmpty() || Marks(m.source) != Marks(m.translation) ||
                (foreign && !m.source.startsWith(u"Alt+"_s)))
                faults << Shown(m);
        }
        // Two files that could not be read would give two equal empty lists and pass the
        // comparison below.
        QVERIFY(!belarusian.isEmpty());
        // The lists are compared in order, so the two files must hold the same strings in the same
        // sequence, not just the same set.
        QCOMPARE(russian, belarusian);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestResultsTranslations)
#include "test_results_translations.moc"
