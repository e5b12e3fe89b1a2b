#pragma once

#include <QString>
#include <QStringList>

// Appending lines to a text file of the working directory (the results log, "Protokol").
class TextAppender {
  public:
    virtual ~TextAppender() = default;
    // Appends every line, each ended by CR LF, in Windows-1251, to the named file; creates the
    // file when it does not exist. Returns false when nothing could be written; the existing
    // bytes of the file are then exactly as they were.
    virtual bool AppendLines(const QString& fileName, const QStringList& lines) = 0;
};

// The real files: one write of the whole block, flushed and synced to disk before it returns.
// An existing file is never truncated below its size before the append; a write that fails
// half-way is cut back to that size, so no half line or half block stays behind. A file that
// ends inside a line (foreign bytes) gets CR LF first, in the same write, so the new block still
// starts on a line of its own. While a block is being written, a hidden journal beside the file
// (".NAME.unfinished") holds it, so that a block whose writer was killed half-way is finished
// later instead of staying cut.
class FileAppender final : public TextAppender {
  public:
    explicit FileAppender(QString directory);
    bool AppendLines(const QString& fileName, const QStringList& lines) override;

    // Finishes every block that a killed writer left cut in the directory (at start-up).
    void FinishUnfinished();

    static QString JournalName(const QString& fileName);

  private:
    void FinishUnfinished(const QString& fileName);
    QString PathOf(const QString& fileName) const;

    QString directory_;
};
