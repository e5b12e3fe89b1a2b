#include "platform/host_name.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <QSysInfo>
#endif

QString SystemHostInfo::NetworkName() const {
#ifdef _WIN32
    // The computer's own name as Windows keeps it (upper case: "KLAS-3"), in the system's 8-bit
    // code page; gethostname, which Qt asks, gives the DNS name in lower case instead.
    char name[260] = {};
    DWORD size = sizeof name;
    if (!GetComputerNameA(name, &size)) return {};
    return QString::fromLocal8Bit(name, qstrnlen(name, sizeof name));
#else
    return QSysInfo::machineHostName();
#endif
}

namespace {

constexpr qsizetype kMaxNameChars = 259;

// Characters that Linux or Windows refuse in a file name.
bool IsForbiddenInFileName(QChar c) {
    switch (c.unicode()) {
        case u'/':
        case u'\\':
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            return true;
        default:
            return c.unicode() < 0x20;
    }
}

}  // namespace

QString LogFileNameFor(const QString& networkName) {
    QString name = networkName;
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0) name.truncate(nul);

    // Counted in characters, so a surrogate pair is never cut in half.
    qsizetype end = 0;
    for (qsizetype count = 0; end < name.size() && count < kMaxNameChars; ++count) {
        const bool pair =
            name[end].isHighSurrogate() && end + 1 < name.size() && name[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    name.truncate(end);

    for (QChar& c : name) {
        if (IsForbiddenInFileName(c)) c = u'_';
    }
    if (name.isEmpty()) return QStringLiteral("localhost");
    if (name == u"." || name == u"..") name.fill(u'_');
    return name;
}
