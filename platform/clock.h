#pragma once

#include <QDateTime>

// The local date and time, behind a seam so that tests can fix the moment of grading.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime LocalNow() const = 0;
};

class SystemClock final : public Clock {
  public:
    QDateTime LocalNow() const override;
};
