#include "platform/clock.h"

#ifdef _WIN32
#include <windows.h>
#endif

QDateTime SystemClock::LocalNow() const {
#ifdef _WIN32
    // The local time as Windows itself gives it to every program.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return QDateTime(QDate(now.wYear, now.wMonth, now.wDay),
                     QTime(now.wHour, now.wMinute, now.wSecond, now.wMilliseconds));
#else
    return QDateTime::currentDateTime();
#endif
}
