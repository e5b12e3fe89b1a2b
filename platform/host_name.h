#pragma once

#include <QString>

// The computer's network name. The results log is named after it.
class HostInfo {
  public:
    virtual ~HostInfo() = default;
    virtual QString NetworkName() const = 0;
};

class SystemHostInfo final : public HostInfo {
  public:
    QString NetworkName() const override;
};

// The network name made into a plain file name in the working directory: the name up to its
// first NUL, at most 259 characters of it, path separators and the other characters that Linux or
// Windows refuse in a file name (controls, : * ? " < > |) replaced by '_', and never empty, "."
// or "..". A name that needs none of this is used as the system gives it.
QString LogFileNameFor(const QString& networkName);
