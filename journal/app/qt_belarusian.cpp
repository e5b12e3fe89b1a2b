/*
 * Loads the Belarusian texts of Qt's own widgets from the resources and installs them once.
 */
#include "journal/app/qt_belarusian.h"

#include <QCoreApplication>
#include <QTranslator>

bool InstallQtBelarusian() {
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral(":/translations/qtbase_be.qm"))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Set only after success, so a later call can try a failed load again.
    installed = translator;
    return true;
}
