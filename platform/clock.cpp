#include "platform/clock.h"

QDateTime SystemClock::LocalNow() const {
    return QDateTime::currentDateTime();
}
