#pragma once

// Class list files ("*.kl"): one pupil per line. No widgets here, so the rules can be tested
// on bytes alone.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "engine/language.h"

// The lines of a class list as the pupil list shows them, and whether the file could be opened.
struct TClassList {
    bool opened = false;
    QStringList lines;
};

// A class list read but not yet decoded: its bytes and where each line lies in them. A list of a
// million lines is found in a fraction of a second; its lines are decoded as they are shown.
class TClassListText {
  public:
    TClassListText() = default;
    // The byte rules of ReadClassList on bytes already read.
    explicit TClassListText(QByteArray bytes);

    bool Opened() const { return opened_; }
    qsizetype Count() const { return spans_.size(); }
    // Line `index` (from 0), decoded, without its CRs.
    QString Line(qsizetype index) const;
    // The pupil list's entry for line `index`: its number from 1, ". ", the line.
    QString Entry(qsizetype index) const;

  private:
    struct TSpan {
        qsizetype start;
        qsizetype length;
    };
    void Decode(qsizetype index, QString& out) const;

    bool opened_ = false;
    bool utf8_ = false;
    QByteArray bytes_;
    QList<TSpan> spans_;
};

// Reads a class list file. A line ends at LF or CR LF; any other CR is dropped and the line
// goes on; a Ctrl+Z (0x1A) as the first byte of a line ends the file (elsewhere it is an ordinary
// character). Lines are kept as they are, empty ones too; the last line needs no line end and a
// line end after it adds no entry. A file that starts with a UTF-16 byte order mark (little or big
// endian, as Notepad's "Unicode" saves it) is UTF-16, and the rules apply to its code units.
// Otherwise the text is UTF-8 when the file starts with the UTF-8 BOM or is valid UTF-8 with at
// least one non-ASCII byte, else Windows-1251. A file that cannot be opened gives `opened` false
// and no lines; a read that fails midway keeps the whole lines read.
TClassList ReadClassList(const QString& path);
// The same, with the lines left undecoded until they are asked for.
TClassListText ReadClassListText(const QString& path);

// The byte rules of ReadClassList on bytes already read.
TClassList ParseClassList(QByteArrayView bytes);

// The pupil text handed to the test: the entry "12. N" of the file label "8А.kl, " gives
// "N (8А)".
QString PupilText(const QString& entry, const QString& fileLabel);

// The class a file label names: the label up to its first ".".
QString ClassName(const QString& fileLabel);

// The class list files of a directory: plain files only (no folders, no hidden files) whose name
// matches "*.kl" in any letter case, read-only ones included, sorted by name.
QStringList ClassListFiles(const QString& directory);

// The language of a class: Russian for a list whose name ends in ".ru.kl" in any letter case
// (8А.ru.kl, whose class is still 8А), Belarusian for every other list.
TLanguage ListLanguage(const QString& fileName);

// The language of the screens before a list is chosen: Russian when the folder has class lists
// and every one of them is Russian, Belarusian otherwise.
TLanguage FolderLanguage(const QStringList& listFiles);
