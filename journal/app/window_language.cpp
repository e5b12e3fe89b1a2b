#include "journal/app/window_language.h"

#include <QCoreApplication>
#include <QTranslator>

#include "journal/lib/language.h"

namespace {

// Loads one translation of the resources in place of the one held before.
bool Replace(QTranslator*& held, const QString& name) {
    if (held) {
        QCoreApplication::removeTranslator(held);
        delete held;
        held = nullptr;
    }
    if (name.isEmpty()) return true;
    auto* translator = new QTranslator;
    if (!translator->load(QStringLiteral(":/translations/") + name + QStringLiteral(".qm"))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    held = translator;
    return true;
}

QTranslator* window = nullptr;  // the window's own texts, none in Belarusian
QTranslator* qt = nullptr;      // Qt's dialogs and buttons

}  // namespace

bool InstallJournalLanguage(TLanguage language) {
    const bool russian = language == TLanguage::Russian;
    const bool texts = SetJournalLanguage(language);
    const bool own = Replace(window, russian ? QStringLiteral("results_ru") : QString());
    const bool dialogs =
        Replace(qt, russian ? QStringLiteral("qtbase_ru") : QStringLiteral("qtbase_be"));
    return texts && own && dialogs;
}
