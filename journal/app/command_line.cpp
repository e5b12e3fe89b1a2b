#include "journal/app/command_line.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "journal/app/class_sheet.h"
#include "journal/lib/export.h"
#include "journal/lib/statistics.h"

TExportFormat TExport::FormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv") return TExportFormat::Csv;
    if (suffix == u"xlsx") return TExportFormat::Xlsx;
    if (suffix == u"pdf") return TExportFormat::Pdf;
    return TExportFormat::Unknown;
}

bool TExport::LiesInFolder(const QString& path, const QString& folder) {
    const QString target = QFileInfo(path).absoluteDir().canonicalPath();
    return !target.isEmpty() && target == QDir(folder).canonicalPath();
}

bool TExport::Write(const QString& path, const TJournal& journal, const QList<int>& runs,
                    QString* error) {
    QString reason;
    bool written = false;
    const TExportFormat format = FormatOf(path);
    if (format == TExportFormat::Unknown) {
        reason = tr("невядомы фармат файла «%1»: імя мусіць канчацца на .csv, .xlsx або .pdf")
                     .arg(QFileInfo(path).fileName());
    } else if (LiesInFolder(path, journal.folder)) {
        reason = tr("«%1» ляжа ў тэчцы з вынікамі, а ў яе праграма нічога не піша; выберыце "
                    "іншую тэчку")
                     .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    } else if (runs.isEmpty()) {
        reason = tr("няма ніводнай працы, каб запісаць");
    } else if (format == TExportFormat::Csv) {
        written = WriteCsv(path, journal, runs, &reason);
    } else if (format == TExportFormat::Xlsx) {
        written = WriteXlsx(path, journal, runs, CountTasks(journal, runs), &reason);
    } else {
        written = TClassSheet::Write(path, journal, runs, &reason);
    }
    if (!written && error) {
        if (reason.isEmpty()) reason = tr("не ўдаецца запісаць файл");
        *error = reason;
    }
    return written;
}

TCommandLine TResultsCommand::Parse(const QStringList& arguments) {
    TCommandLine command;
    QStringList positional;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (argument == u"-h" || argument == u"--help") {
            command.action = TCommandLine::TAction::Help;
            return command;
        }
        if (argument == u"--version") {
            command.action = TCommandLine::TAction::Version;
            return command;
        }
        if (argument == u"--export" || argument.startsWith(u"--export=")) {
            if (command.action == TCommandLine::TAction::Export) {
                command.action = TCommandLine::TAction::Wrong;
                command.error = tr("--export дадзены двойчы");
                return command;
            }
            command.action = TCommandLine::TAction::Export;
            if (argument != u"--export") {
                command.file = argument.mid(int(qstrlen("--export=")));
            } else if (index + 1 < arguments.size()) {
                command.file = arguments[++index];
            }
            if (command.file.isEmpty()) {
                command.action = TCommandLine::TAction::Wrong;
                command.error = tr("пасля --export патрэбна імя файла");
                return command;
            }
        } else if (argument.startsWith(u'-') && argument != u"-") {
            command.action = TCommandLine::TAction::Wrong;
            command.error = tr("невядомы параметр «%1»").arg(argument);
            return command;
        } else {
            positional << argument;
        }
    }
    if (positional.size() > 1) {
        command.action = TCommandLine::TAction::Wrong;
        command.error = tr("тэчка можа быць толькі адна, а дадзена: %1")
                            .arg(positional.join(QStringLiteral(", ")));
        return command;
    }
    command.folder = positional.isEmpty() ? QDir::currentPath() : positional.first();
    return command;
}

bool TResultsCommand::OpensWindow(int argc, char* argv[]) {
    QStringList arguments;
    for (int index = 1; index < argc; ++index) arguments << QString::fromLocal8Bit(argv[index]);
    return Parse(arguments).action == TCommandLine::TAction::Window;
}

QString TResultsCommand::Usage() {
    return tr(
        "Журнал вынікаў тэста па фізіцы: табліца класа, адзнакі і тэмы, у якіх клас "
        "памыляўся.\n"
        "\n"
        "  volmera-results [ТЭЧКА]\n"
        "      акно з вынікамі з ТЭЧКІ (калі не дадзена, з бягучай тэчкі)\n"
        "  volmera-results --export ФАЙЛ [ТЭЧКА]\n"
        "      запісаць вынікі ў ФАЙЛ без акна; фармат — па канцы імя:\n"
        "      .csv (табліца), .xlsx (кніга Excel), .pdf (ліст класа для друку)\n"
        "\n"
        "Праграма толькі чытае тэчку з вынікамі і нічога ў яе не піша.\n");
}

QString TResultsCommand::Version() {
    return QStringLiteral(VOLMERA_VERSION);
}

bool TResultsCommand::HasDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

QString TResultsCommand::NoDisplay() {
    return tr(
        "volmera-results: няма экрана, каб адкрыць акно. Без экрана вынікі можна "
        "запісаць у файл:\n  volmera-results --export ФАЙЛ.xlsx [ТЭЧКА]\n");
}

QString TResultsCommand::SkipLine(const TJournalSkip& skip) {
    const QString where =
        skip.line > 0 ? tr("%1, радок %2").arg(skip.file).arg(skip.line) : skip.file;
    return tr("%1: %2").arg(where, SkipReasonText(skip.reason));
}

QString TResultsCommand::FolderProblem(const QString& folder) {
    const QFileInfo info(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    if (!info.exists()) return tr("тэчкі «%1» няма").arg(shown);
    if (!info.isDir()) return tr("«%1» — гэта не тэчка").arg(shown);
    if (!info.isReadable() || !info.isExecutable() || !QDir(folder).isReadable())
        return tr("няма дазволу чытаць тэчку «%1»").arg(shown);
    return {};
}

int TResultsCommand::Run(const TCommandLine& command, QTextStream& out, QTextStream& errors) {
    const QString name = QStringLiteral("volmera-results: ");
    switch (command.action) {
        case TCommandLine::TAction::Help:
            out << Usage();
            return 0;
        case TCommandLine::TAction::Version:
            out << QCoreApplication::applicationName() << u' '
                << QCoreApplication::applicationVersion() << u'\n';
            return 0;
        case TCommandLine::TAction::Wrong:
            errors << name << command.error << u'\n' << tr("Даведка: volmera-results --help\n");
            return 2;
        case TCommandLine::TAction::Window:
            return 0;
        case TCommandLine::TAction::Export:
            break;
    }
    if (TExport::FormatOf(command.file) == TExportFormat::Unknown) {
        errors << name
               << tr("невядомы фармат файла «%1»: імя мусіць канчацца на .csv, .xlsx або .pdf\n")
                      .arg(command.file);
        return 2;
    }
    if (const QString problem = FolderProblem(command.folder); !problem.isEmpty()) {
        errors << name << problem << u'\n';
        return 1;
    }
    const TJournal journal = ReadJournal(QFileInfo(command.folder).absoluteFilePath());
    if (!journal.skips.isEmpty()) {
        errors << tr("Не прачытана (%1):\n").arg(journal.skips.size());
        for (const TJournalSkip& skip : journal.skips)
            errors << QStringLiteral("  ") << SkipLine(skip) << u'\n';
    }
    if (journal.runs.isEmpty()) {
        errors << name
               << tr("у тэчцы «%1» няма ніводнага выніку тэста; нічога не запісана\n")
                      .arg(QDir::toNativeSeparators(command.folder));
        return 1;
    }
    QString error;
    if (!TExport::Write(command.file, journal, AllRuns(journal), &error)) {
        errors << name << tr("%1 не запісаны: %2\n").arg(command.file, error);
        return TExport::LiesInFolder(command.file, journal.folder) ? 2 : 1;
    }
    out << tr("Запісана прац: %1, у %2\n").arg(journal.runs.size()).arg(command.file);
    return 0;
}
