/*
 * Keeps the one language the whole process speaks. SetJournalLanguage changes the application's
 * translator and the stored language together, and JournalLocale derives its locale from that
 * stored value, so texts and formats stay in step.
 */
#include "journal/lib/language.h"

#include <QCoreApplication>
#include <QTranslator>
#include <atomic>

namespace {

// Set once at start-up, before any reading thread runs; read by every thread.
std::atomic<TLanguage> spoken{TLanguage::Belarusian};

// Owned here, with no parent; null while Belarusian is spoken.
QTranslator* installed = nullptr;

}  // namespace

TLanguage JournalLanguageFor(const QLocale& system) {
    return system.language() == QLocale::Russian ? TLanguage::Russian : TLanguage::Belarusian;
}

bool SetJournalLanguage(TLanguage language) {
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    // Falls back first, so that a failed load below leaves Belarusian texts and locale in
    // agreement.
    spoken = TLanguage::Belarusian;
    if (language == TLanguage::Belarusian) return true;
    auto* translator = new QTranslator;
    if (!translator->load(QStringLiteral(":/translations/journal_ru.qm"))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    spoken = language;
    return true;
}

TLanguage JournalLanguage() {
    return spoken;
}

QLocale JournalLocale() {
    return JournalLanguage() == TLanguage::Russian ? QLocale(QLocale::Russian, QLocale::Russia)
                                                   : QLocale(QLocale::Belarusian, QLocale::Belarus);
}
