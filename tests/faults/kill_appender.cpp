// Writes what the program writes at the end of each run, over and over, until it is killed.
// Around every append it tells its parent on stdout: 'L'/'l' before/after the results-log line,
// 'P'/'p' before/after the Protokol block; 'R' once it is ready. With "once" it writes one
// pair and exits; with "recover" it only finishes what a killed writer left cut, as the program
// does at start-up.

#include <unistd.h>

#include <QString>

#include "kill_records.h"
#include "platform/text_append.h"

namespace {

void Tell(char marker) {
    if (::write(STDOUT_FILENO, &marker, 1) != 1) ::_exit(3);
}

bool AppendPair(FileAppender& files, const QStringList& logLines, const QStringList& block) {
    Tell('L');
    if (files.AppendLines(kStormLogFile, logLines) != TAppendResult::Written) return false;
    Tell('l');
    Tell('P');
    if (files.AppendLines(kStormProtocolFile, block) != TAppendResult::Written) return false;
    Tell('p');
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    FileAppender files(QString::fromLocal8Bit(argv[1]));
    if (argc > 2 && QString::fromLatin1(argv[2]) == QStringLiteral("recover")) {
        files.FinishUnfinished();
        return 0;
    }
    const bool once = argc > 2 && QString::fromLatin1(argv[2]) == QStringLiteral("once");
    const QStringList logLines = StormLogLines();
    const QStringList block = StormProtocolBlock();
    Tell('R');
    do {
        if (!AppendPair(files, logLines, block)) return 1;
    } while (!once);
    return 0;
}
