// Reads one row's "Protokol" as the server kept it, against what the bed's writers said of their
// blocks, and prints one line:  attempted written failed defective takeover
// A defect is a block reported written that is not there, a block there more than once, a block
// there that was reported failed, a block that must have been finished and is not, anything in
// the file that is no whole block (each counts once, with what comes after it unread), and a
// writer that did not answer for every block it began. The takeover is the time from --since to
// the first block another writer than the holder had written after it, in ms ("-" without
// --since).
// The reasons go to stderr.
//
//   bed_check PROTOKOL [--since MS] [--holder WRITER] [--whole WRITER/SEQ]... REPORT...

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <cstdio>
#include <limits>

#include "lab_blocks.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using TId = QPair<int, int>;

QString Name(const TId& id) {
    return u"%1/%2"_s.arg(id.first).arg(id.second);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) return 2;
    qint64 since = -1;
    int holder = -1;
    QSet<TId> whole;
    QStringList reports;
    for (qsizetype i = 2; i < args.size(); ++i) {
        if (args[i] == u"--since"_s && i + 1 < args.size()) {
            since = args[++i].toLongLong();
        } else if (args[i] == u"--holder"_s && i + 1 < args.size()) {
            holder = args[++i].toInt();
        } else if (args[i] == u"--whole"_s && i + 1 < args.size()) {
            const QStringList parts = args[++i].split(u'/');
            whole.insert({parts.value(0).toInt(), parts.value(1).toInt()});
        } else {
            reports << args[i];
        }
    }

    int defects = 0;
    const auto defect = [&defects](const QString& what) {
        ++defects;
        std::fprintf(stderr, "  defect: %s\n", qPrintable(what));
    };

    QSet<TId> begun;
    QSet<TId> written;
    QSet<TId> failed;
    qint64 firstAfter = std::numeric_limits<qint64>::max();
    for (const QString& path : reports) {
        QFile report(path);
        if (!report.open(QIODevice::ReadOnly)) {
            defect(u"no report %1"_s.arg(path));
            continue;
        }
        int writer = -1;
        for (const QByteArray& line : report.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts[0] == "I" && parts.size() == 2) writer = parts[1].toInt();
            if (parts.size() != 3 || writer < 0) continue;
            const TId id{writer, parts[1].toInt()};
            if (parts[0] == "B") begun.insert(id);
            if (parts[0] == "F") failed.insert(id);
            if (parts[0] == "W") {
                written.insert(id);
                const qint64 at = parts[2].toLongLong();
                if (since >= 0 && at >= since && writer != holder)
                    firstAfter = std::min(firstAfter, at);
            }
        }
    }

    QFile file(args[1]);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    else if (!written.isEmpty())
        defect(u"no file %1"_s.arg(args[1]));
    // Whatever is no whole block is one defect; reading goes on at the next block's start.
    QHash<TId, int> seen;
    const QByteArray separator = "\n" + QByteArray(42, '-') + "\r\n";
    qsizetype from = 0;
    int lineBase = 0;
    while (from < bytes.size()) {
        const TLabReading reading = ReadLabFile(bytes.mid(from));
        for (const TLabBlockId& block : reading.blocks) ++seen[{block.writer, block.seq}];
        if (reading.fault.isEmpty()) break;
        const int line = reading.fault.section(u':', 0, 0).section(u' ', 1).toInt();
        defect(line > 0 ? u"line %1:%2"_s.arg(lineBase + line).arg(reading.fault.section(u':', 1))
                        : reading.fault);
        if (line <= 0) break;
        qsizetype at = from;
        for (int i = 1; i < line && at >= 0; ++i) at = bytes.indexOf('\n', at) + 1;
        const qsizetype next = bytes.indexOf(separator, at);
        if (at <= 0 && line > 1) break;
        if (next < 0) break;
        lineBase += int(bytes.mid(from, next + 1 - from).count('\n'));
        from = next + 1;
    }
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        if (it.value() > 1)
            defect(u"block %1 is there %2 times"_s.arg(Name(it.key())).arg(it.value()));
        if (failed.contains(it.key()))
            defect(u"block %1 was reported failed and is there"_s.arg(Name(it.key())));
        if (!begun.contains(it.key())) defect(u"block %1 was never begun"_s.arg(Name(it.key())));
    }
    for (const TId& id : written) {
        if (!seen.contains(id))
            defect(u"block %1 was reported written and is gone"_s.arg(Name(id)));
    }
    for (const TId& id : whole) {
        if (!seen.contains(id)) defect(u"the cut block %1 was not finished"_s.arg(Name(id)));
    }
    for (const TId& id : begun) {
        if (!written.contains(id) && !failed.contains(id) && !whole.contains(id))
            defect(u"block %1 was begun and never answered for"_s.arg(Name(id)));
    }
    const QString takeover = firstAfter == std::numeric_limits<qint64>::max()
                                 ? u"-"_s
                                 : QString::number(firstAfter - since);
    std::printf("%lld %lld %lld %d %s\n", qlonglong(begun.size()), qlonglong(written.size()),
                qlonglong(failed.size()), defects, qPrintable(takeover));
    return 0;
}
