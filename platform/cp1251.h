#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1251, the code page of every file the program reads and writes, by a table of our own
// (a converter by name is not available on every build of Qt).

// A character without a Windows-1251 byte becomes its obvious twin where it has one (the
// apostrophe U+02BC becomes ’, a figure dash –, a thin space a space, and so on for the other
// apostrophe, quotation mark, dash, hyphen and space variants), else '?', never 0x1A: that byte
// is Ctrl+Z, which ends a class list when it is read back.
QByteArray EncodeCp1251(QStringView text);

// Every byte has a character; the one unassigned byte 0x98 decodes to U+FFFD.
QString DecodeCp1251(QByteArrayView bytes);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. It stops at the first
// fault, so Windows-1251 text is told apart at its first Cyrillic letter.
bool IsValidUtf8(QByteArrayView bytes);
