#pragma once

#include <QString>
#include <cstdint>

// The language a pupil reads. Belarusian is the program's own; a class whose list is tagged
// ".ru" (8А.ru.kl) takes the test in Russian. A run keeps its language from its first task to its
// results, and nothing process-wide (the locale's decimal mark among it) changes with it.
enum class TLanguage : uint8_t { Belarusian, Russian };

// One text in the language of the run: the Belarusian twin first, the Russian one second, so
// that the two stand side by side where they are written.
inline QString InLanguage(TLanguage language, const QString& belarusian, const QString& russian) {
    return language == TLanguage::Russian ? russian : belarusian;
}
