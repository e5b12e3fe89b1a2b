#pragma once

// Class list files ("*.kl"): one pupil per line. No widgets here, so the rules can be tested
// on bytes alone.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The lines of a class list as the pupil list shows them, and whether the file could be opened.
struct TClassList {
    bool opened = false;
    QStringList lines;
};

// Reads a class list file. A line ends at LF or CR LF; any other CR is dropped and the line
// goes on; a Ctrl+Z (0x1A) as the first byte of a line ends the file (elsewhere it is an ordinary
// character). Lines are kept as they are, empty ones too; the last line needs no line end and a
// line end after it adds no entry. The text is UTF-8 when the file starts with the UTF-8 BOM or
// is valid UTF-8 with at least one non-ASCII byte, else Windows-1251. A file that cannot be
// opened gives `opened` false and no lines; a read that fails midway keeps the whole lines read.
TClassList ReadClassList(const QString& path);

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
