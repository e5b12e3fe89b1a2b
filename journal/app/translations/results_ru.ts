<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>TCharts</name>
    <message>
        <source>Адзнакі</source>
        <translation>Оценки</translation>
    </message>
    <message>
        <source>Адзнака</source>
        <translation>Оценка</translation>
    </message>
    <message>
        <source>Вучняў</source>
        <translation>Учеников</translation>
    </message>
    <message>
        <source>уся школа</source>
        <translation>вся школа</translation>
    </message>
    <message>
        <source>Доля вучняў, %</source>
        <translation>Доля учеников, %</translation>
    </message>
    <message>
        <source>Доля атрыманых балаў па тэмах</source>
        <translation>Доля полученных баллов по темам</translation>
    </message>
    <message>
        <source>Тэма</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>Доля атрыманых балаў: самыя слабыя віды заданняў</source>
        <translation>Доля полученных баллов: самые слабые виды заданий</translation>
    </message>
    <message>
        <source>Радок табліцы</source>
        <translation>Строка таблицы</translation>
    </message>
</context>
<context>
    <name>TClassSheet</name>
    <message>
        <source>Без класа</source>
        <translation>Без класса</translation>
    </message>
    <message>
        <source>Клас %1</source>
        <translation>Класс %1</translation>
    </message>
    <message>
        <source>%1 (працяг)</source>
        <translation>%1 (продолжение)</translation>
    </message>
    <message>
        <source>Тэст па фізіцы, 8 клас: электрычны ток</source>
        <translation>Тест по физике, 8 класс: электрический ток</translation>
    </message>
    <message>
        <source>Дата: %1</source>
        <translation>Дата: %1</translation>
    </message>
    <message>
        <source>Перыяд: %1 – %2</source>
        <translation>Период: %1 – %2</translation>
    </message>
    <message>
        <source>Вучняў: %1    Прац: %2    Сярэдняя адзнака: %3    Медыяна: %4</source>
        <translation>Учеников: %1    Работ: %2    Средняя оценка: %3    Медиана: %4</translation>
    </message>
    <message>
        <source>№</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Вучань</source>
        <translation>Ученик</translation>
    </message>
    <message>
        <source>Дата і час</source>
        <translation>Дата и время</translation>
    </message>
    <message>
        <source>Балы
з %1</source>
        <translation>Баллы
из %1</translation>
    </message>
    <message>
        <source>Час, с
з %1</source>
        <translation>Время, с
из %1</translation>
    </message>
    <message>
        <source>Адзнака</source>
        <translation>Оценка</translation>
    </message>
    <message>
        <source>Камп’ютар</source>
        <translation>Компьютер</translation>
    </message>
    <message>
        <source>Тэмы, ад самай слабай</source>
        <translation>Темы, от самой слабой</translation>
    </message>
    <message>
        <source>У файле Protokol няма блокаў гэтых прац.</source>
        <translation>В файле Protokol нет блоков этих работ.</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Доля балаў, атрыманых за заданні тэмы, па %1 пратаколах.</source>
        <translation>Доля баллов, полученных за задания темы, по %1 протоколам.</translation>
    </message>
    <message>
        <source>volmera-results, %1. Тлустым — апошняя праца вучня, шэрым — ранейшыя.</source>
        <translation>volmera-results, %1. Жирным — последняя работа ученика, серым — более ранние.</translation>
    </message>
    <message>
        <source>Старонка %1 з %2</source>
        <translation>Страница %1 из %2</translation>
    </message>
    <message>
        <source>няма ніводнай працы для ліста</source>
        <translation>нет ни одной работы для листа</translation>
    </message>
    <message>
        <source>Вынікі тэста па класах</source>
        <translation>Результаты теста по классам</translation>
    </message>
</context>
<context>
    <name>TExport</name>
    <message>
        <source>невядомы фармат файла «%1»: імя мусіць канчацца на .csv, .xlsx або .pdf</source>
        <translation>неизвестный формат файла «%1»: имя должно оканчиваться на .csv, .xlsx или .pdf</translation>
    </message>
    <message>
        <source>няма ніводнай працы, каб запісаць</source>
        <translation>нет ни одной работы для записи</translation>
    </message>
    <message>
        <source>файл запісаны не цалкам</source>
        <translation>файл записан не полностью</translation>
    </message>
    <message>
        <source>не ўдаецца запісаць файл</source>
        <translation>не удаётся записать файл</translation>
    </message>
</context>
<context>
    <name>TResultsCommand</name>
    <message>
        <source>--csv-separator бывае толькі «,» або «;»</source>
        <translation>--csv-separator может быть только «,» или «;»</translation>
    </message>
    <message>
        <source>--export дадзены двойчы</source>
        <translation>--export указан дважды</translation>
    </message>
    <message>
        <source>пасля --export патрэбна імя файла</source>
        <translation>после --export нужно имя файла</translation>
    </message>
    <message>
        <source>невядомы параметр «%1»</source>
        <translation>неизвестный параметр «%1»</translation>
    </message>
    <message>
        <source>тэчка можа быць толькі адна, а дадзена: %1</source>
        <translation>папка может быть только одна, а указано: %1</translation>
    </message>
    <message>
        <source>--csv-separator — толькі для --export у файл .csv</source>
        <translation>--csv-separator — только для --export в файл .csv</translation>
    </message>
    <message>
        <source>Журнал вынікаў тэста па фізіцы: табліца класа, адзнакі і тэмы, у якіх клас памыляўся.

  volmera-results [ТЭЧКА]
      акно з вынікамі з ТЭЧКІ (калі не дадзена, з бягучай тэчкі)
  volmera-results --export ФАЙЛ [ТЭЧКА]
      запісаць вынікі ў ФАЙЛ без акна; фармат — па канцы імя:
      .csv (табліца), .xlsx (кніга Excel), .pdf (ліст класа для друку)
  --csv-separator &apos;;&apos;
      у CSV падзяляць палі кропкай з коскай (для Excel з беларускімі ці
      рускімі наладамі); без яго — коскай
  --help, --version

Праграма толькі чытае тэчку з вынікамі і нічога ў яе не піша.

Код выхаду: 0 — усё прачытана і запісана; 1 — файл не запісаны; 2 — памылка ў
параметрах або файл, які праграма не перапісвае; 3 — тэчку нельга прачытаць або ў
ёй няма вынікаў; 4 — файл запісаны, але пашкоджаныя вынікі прапушчаны.
</source>
        <translation>Журнал результатов теста по физике: таблица класса, оценки и темы, в которых класс ошибался.

  volmera-results [ПАПКА]
      окно с результатами из ПАПКИ (если не указана, из текущей папки)
  volmera-results --export ФАЙЛ [ПАПКА]
      записать результаты в ФАЙЛ без окна; формат — по окончанию имени:
      .csv (таблица), .xlsx (книга Excel), .pdf (лист класса для печати)
  --csv-separator &apos;;&apos;
      в CSV разделять поля точкой с запятой (для Excel с белорусскими или
      русскими настройками); без него — запятой
  --help, --version

Программа только читает папку с результатами и ничего в неё не пишет.

Код выхода: 0 — всё прочитано и записано; 1 — файл не записан; 2 — ошибка в
параметрах или файл, который программа не перезаписывает; 3 — папку нельзя
прочитать или в ней нет результатов; 4 — файл записан, но повреждённые
результаты пропущены.
</translation>
    </message>
    <message>
        <source>volmera-results: няма экрана, каб адкрыць акно. Без экрана вынікі можна запісаць у файл:
  volmera-results --export ФАЙЛ.xlsx [ТЭЧКА]
</source>
        <translation>volmera-results: нет экрана, чтобы открыть окно. Без экрана результаты можно записать в файл:
  volmera-results --export ФАЙЛ.xlsx [ПАПКА]
</translation>
    </message>
    <message>
        <source>%1, радок %2</source>
        <translation>%1, строка %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: %2: «%3»</source>
        <translation>%1: %2: «%3»</translation>
    </message>
    <message>
        <source>тэчкі «%1» няма</source>
        <translation>папки «%1» нет</translation>
    </message>
    <message>
        <source>«%1» — гэта не тэчка</source>
        <translation>«%1» — это не папка</translation>
    </message>
    <message>
        <source>няма дазволу чытаць тэчку «%1»</source>
        <translation>нет разрешения читать папку «%1»</translation>
    </message>
    <message>
        <source>Даведка: volmera-results --help
</source>
        <translation>Справка: volmera-results --help
</translation>
    </message>
    <message>
        <source>невядомы фармат файла «%1»: імя мусіць канчацца на .csv, .xlsx або .pdf
</source>
        <translation>неизвестный формат файла «%1»: имя должно оканчиваться на .csv, .xlsx или .pdf
</translation>
    </message>
    <message>
        <source>Не прачытана (%1):
</source>
        <translation>Не прочитано (%1):
</translation>
    </message>
    <message>
        <source>Для ведама (нічога не страчана):
</source>
        <translation>К сведению (ничего не потеряно):
</translation>
    </message>
    <message>
        <source>у тэчцы «%1» няма ніводнага выніку тэста; нічога не запісана
</source>
        <translation>в папке «%1» нет ни одного результата теста; ничего не записано
</translation>
    </message>
    <message>
        <source>%1 не запісаны: %2
</source>
        <translation>%1 не записан: %2
</translation>
    </message>
    <message>
        <source>Запісана прац: %1, у %2
</source>
        <translation>Записано работ: %1, в %2
</translation>
    </message>
    <message>
        <source>увага: частка вынікаў у тэчцы пашкоджана і не запісана (гл. вышэй)
</source>
        <translation>внимание: часть результатов в папке повреждена и не записана (см. выше)
</translation>
    </message>
</context>
<context>
    <name>TResultsWindow</name>
    <message>
        <source>%1 з %2</source>
        <translation>%1 из %2</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Вынікі тэста па фізіцы</source>
        <translation>Результаты теста по физике</translation>
    </message>
    <message>
        <source>&amp;Тэчка…</source>
        <translation>&amp;Папка…</translation>
    </message>
    <message>
        <source>Адкрыць тэчку з вынікамі (Ctrl+O)</source>
        <translation>Открыть папку с результатами (Ctrl+O)</translation>
    </message>
    <message>
        <source>А&amp;бнавіць</source>
        <translation>&amp;Обновить</translation>
    </message>
    <message>
        <source>Прачытаць тэчку зноў (F5)</source>
        <translation>Прочитать папку заново (F5)</translation>
    </message>
    <message>
        <source>&amp;Экспарт…</source>
        <translation>&amp;Экспорт…</translation>
    </message>
    <message>
        <source>Запісаць табліцу ў CSV, XLSX або PDF (Ctrl+E)</source>
        <translation>Записать таблицу в CSV, XLSX или PDF (Ctrl+E)</translation>
    </message>
    <message>
        <source>Што ў тэчцы не прачытана і чаму</source>
        <translation>Что в папке не прочитано и почему</translation>
    </message>
    <message>
        <source>Стрэлкі — па радках, Shift/Ctrl — вылучыць некалькі, Esc — зняць вылучэнне</source>
        <translation>Стрелки — по строкам, Shift/Ctrl — выделить несколько, Esc — снять выделение</translation>
    </message>
    <message>
        <source>Тлустым — апошняя праца вучня, які пісаў тэст некалькі разоў; шэрым — яго ранейшыя працы.</source>
        <translation>Жирным — последняя работа ученика, писавшего тест несколько раз; серым — прежние.</translation>
    </message>
    <message>
        <source>&amp;Клас:</source>
        <translation>&amp;Класс:</translation>
    </message>
    <message>
        <source>Дат&amp;ы з</source>
        <translation>Дат&amp;ы с</translation>
    </message>
    <message>
        <source>&amp;па</source>
        <translation>&amp;до</translation>
    </message>
    <message>
        <source>частка імя або прозвішча</source>
        <translation>часть имени или фамилии</translation>
    </message>
    <message>
        <source>По&amp;шук:</source>
        <translation>По&amp;иск:</translation>
    </message>
    <message>
        <source>Толькі &amp;апошнія працы</source>
        <translation>Только последние &amp;работы</translation>
    </message>
    <message>
        <source>Па адной, апошняй, працы кожнага вучня</source>
        <translation>По одной, последней, работе каждого ученика</translation>
    </message>
    <message>
        <source>&amp;Скінуць</source>
        <translation>С&amp;бросить</translation>
    </message>
    <message>
        <source>Усе класы, усе даты, без пошуку</source>
        <translation>Все классы, все даты, без поиска</translation>
    </message>
    <message>
        <source>Адзнакі (па апошняй працы вучня)</source>
        <translation>Оценки (по последней работе ученика)</translation>
    </message>
    <message>
        <source>Клас</source>
        <translation>Класс</translation>
    </message>
    <message>
        <source>Вучняў</source>
        <translation>Учеников</translation>
    </message>
    <message>
        <source>Прац</source>
        <translation>Работ</translation>
    </message>
    <message>
        <source>Сярэдняя</source>
        <translation>Средняя</translation>
    </message>
    <message>
        <source>Медыяна</source>
        <translation>Медиана</translation>
    </message>
    <message>
        <source>Што клас не ведае</source>
        <translation>Чего класс не знает</translation>
    </message>
    <message>
        <source>Дадзена</source>
        <translation>Задано</translation>
    </message>
    <message>
        <source>Балы</source>
        <translation>Баллы</translation>
    </message>
    <message>
        <source>Доля балаў</source>
        <translation>Доля баллов</translation>
    </message>
    <message>
        <source>Цалкам</source>
        <translation>Полностью</translation>
    </message>
    <message>
        <source>Часткова</source>
        <translation>Частично</translation>
    </message>
    <message>
        <source>Нічога</source>
        <translation>Ничего</translation>
    </message>
    <message>
        <source>Тэма</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>Від задання</source>
        <translation>Вид задания</translation>
    </message>
    <message>
        <source>Нумар тэмы, як у табліцы па тэмах</source>
        <translation>Номер темы, как в таблице по темам</translation>
    </message>
    <message>
        <source>Колькі адказаў атрымалі ўсе балы задання, частку або нічога</source>
        <translation>Сколько ответов получили все баллы задания, часть или ничего</translation>
    </message>
    <message>
        <source>Па тэ&amp;мах</source>
        <translation>По те&amp;мам</translation>
    </message>
    <message>
        <source>Па &amp;відах заданняў</source>
        <translation>По &amp;видам заданий</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>Адкрыць тэчку…</source>
        <translation>Открыть папку…</translation>
    </message>
    <message>
        <source>Прачытаць зноў</source>
        <translation>Прочитать заново</translation>
    </message>
    <message>
        <source>Экспарт…</source>
        <translation>Экспорт…</translation>
    </message>
    <message>
        <source>Што не прачытана…</source>
        <translation>Что не прочитано…</translation>
    </message>
    <message>
        <source>Выйсці</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>&amp;Выгляд</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>Пошук па імені</source>
        <translation>Поиск по имени</translation>
    </message>
    <message>
        <source>Да табліцы</source>
        <translation>К таблице</translation>
    </message>
    <message>
        <source>Скінуць фільтры</source>
        <translation>Сбросить фильтры</translation>
    </message>
    <message>
        <source>&amp;Даведка</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>Пра праграму</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;volmera-results&lt;/b&gt; — журнал вынікаў тэста па фізіцы.&lt;/p&gt;&lt;p&gt;Праграма чытае часопісы вынікаў камп’ютараў і файл Protokol у тэчцы, дзе працаваў тэст, і нічога ў гэтую тэчку не піша.&lt;/p&gt;&lt;p&gt;Ctrl+O — тэчка, F5 — прачытаць зноў, Ctrl+F — пошук, Ctrl+E — экспарт, Ctrl+R — скінуць фільтры, Esc у табліцы — зняць вылучэнне.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;volmera-results&lt;/b&gt; — журнал результатов теста по физике.&lt;/p&gt;&lt;p&gt;Программа читает файлы результатов компьютеров и файл Protokol в папке, где работал тест, и ничего в эту папку не пишет.&lt;/p&gt;&lt;p&gt;Ctrl+O — папка, F5 — прочитать заново, Ctrl+F — поиск, Ctrl+E — экспорт, Ctrl+R — сбросить фильтры, Esc в таблице — снять выделение.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Тэчка: %1</source>
        <translation>Папка: %1</translation>
    </message>
    <message>
        <source>Чытаю тэчку…</source>
        <translation>Читаю папку…</translation>
    </message>
    <message>
        <source>усе класы</source>
        <translation>все классы</translation>
    </message>
    <message>
        <source>усе класы</source>
        <comment>the class filter, after its label</comment>
        <translation>все</translation>
    </message>
    <message>
        <source>(без класа)</source>
        <translation>(без класса)</translation>
    </message>
    <message>
        <source>Тэчка не прачытана</source>
        <translation>Папка не прочитана</translation>
    </message>
    <message>
        <source>Тэчку не ўдалося прачытаць: гл. паведамленне над табліцай</source>
        <translation>Папку не удалось прочитать: см. сообщение над таблицей</translation>
    </message>
    <message>
        <source>&amp;Не прачытана: %1</source>
        <translation>&amp;Не прочитано: %1</translation>
    </message>
    <message>
        <source>Частка вынікаў не прачытана: паглядзіце, што і чаму</source>
        <translation>Часть результатов не прочитана: посмотрите, что и почему</translation>
    </message>
    <message>
        <source>Усё прачытана</source>
        <translation>Всё прочитано</translation>
    </message>
    <message>
        <source>Усе файлы ў тэчцы прачытаны</source>
        <translation>Все файлы в папке прочитаны</translation>
    </message>
    <message>
        <source>Усе вынікі прачытаны; што яшчэ ёсць у тэчцы (малюнкі, копіі, перазахаваныя файлы) — паглядзіце тут</source>
        <translation>Все результаты прочитаны; что ещё есть в папке (рисунки, копии, пересохранённые файлы) — посмотрите здесь</translation>
    </message>
    <message>
        <source>Не ўдаецца прачытаць: %1. Адкрыйце іншую тэчку (Ctrl+O).</source>
        <translation>Не удаётся прочитать: %1. Откройте другую папку (Ctrl+O).</translation>
    </message>
    <message>
        <source>У гэтай тэчцы няма вынікаў тэста. Адкрыйце тэчку, у якой працаваў тэст (Ctrl+O).</source>
        <translation>В этой папке нет результатов теста. Откройте папку, в которой работал тест (Ctrl+O).</translation>
    </message>
    <message>
        <source>У табліцы прац: %1 з %2, вучняў: %3, класаў: %4</source>
        <translation>В таблице работ: %1 из %2, учеников: %3, классов: %4</translation>
    </message>
    <message>
        <source>Па вылучаных працах: %1 (Esc у табліцы — па ўсіх).</source>
        <translation>По выделенным работам: %1 (Esc в таблице — по всем).</translation>
    </message>
    <message>
        <source>Па ўсіх працах у табліцы: %1 (вылучыце радкі, каб глядзець толькі іх).</source>
        <translation>По всем работам в таблице: %1 (выделите строки, чтобы смотреть только их).</translation>
    </message>
    <message>
        <source>Пратакол знойдзены для %1 з іх.</source>
        <translation>Протокол найден для %1 из них.</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>Заданні з невядомым тэкстам</source>
        <translation>Задания с неизвестным текстом</translation>
    </message>
    <message>
        <source>Тэчка з вынікамі тэста</source>
        <translation>Папка с результатами теста</translation>
    </message>
    <message>
        <source>Табліца CSV (*.csv)</source>
        <translation>Таблица CSV (*.csv)</translation>
    </message>
    <message>
        <source>Табліца CSV праз кропку з коскай, для Excel (*.csv)</source>
        <translation>Таблица CSV через точку с запятой, для Excel (*.csv)</translation>
    </message>
    <message>
        <source>Кніга Excel (*.xlsx)</source>
        <translation>Книга Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>Ліст класа для друку, PDF (*.pdf)</source>
        <translation>Лист класса для печати, PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Вынікі</source>
        <translation>Результаты</translation>
    </message>
    <message>
        <source>Экспарт табліцы</source>
        <translation>Экспорт таблицы</translation>
    </message>
    <message>
        <source>Экспарт</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Файл не запісаны: %1.</source>
        <translation>Файл не записан: %1.</translation>
    </message>
    <message>
        <source>Запісана прац: %1, у %2</source>
        <translation>Записано работ: %1, в %2</translation>
    </message>
    <message>
        <source>Што не прачытана</source>
        <translation>Что не прочитано</translation>
    </message>
    <message>
        <source>Тэчку не ўдалося прачытаць: %1.</source>
        <translation>Папку не удалось прочитать: %1.</translation>
    </message>
    <message>
        <source>Прачытана ўсё, што ёсць у тэчцы.</source>
        <translation>Прочитано всё, что есть в папке.</translation>
    </message>
    <message>
        <source>Усе вынікі прачытаны. У тэчцы ёсць і іншае (%1), яно не вынікі або ўжо палічана:</source>
        <translation>Все результаты прочитаны. В папке есть и другое (%1): это не результаты или они уже учтены:</translation>
    </message>
    <message>
        <source>Гэтыя радкі і файлы з вынікамі не ўвайшлі ў табліцу: %1 (чырвоным). Астатняе прачытана.</source>
        <translation>Эти строки и файлы с результатами не вошли в таблицу: %1 (красным). Остальное прочитано.</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Радок</source>
        <translation>Строка</translation>
    </message>
    <message>
        <source>Чаму</source>
        <translation>Почему</translation>
    </message>
    <message>
        <source>Што ў радку</source>
        <translation>Что в строке</translation>
    </message>
    <message>
        <source>увесь файл</source>
        <translation>весь файл</translation>
    </message>
</context>
<context>
    <name>TRunTable</name>
    <message>
        <source>усе заданні</source>
        <translation>все задания</translation>
    </message>
    <message>
        <source>датэрмінова</source>
        <translation>досрочно</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>скончыўся час</source>
        <translation>время вышло</translation>
    </message>
    <message>
        <source>%1 з %2</source>
        <translation>%1 из %2</translation>
    </message>
    <message>
        <source>У файле Protokol няма блока гэтай працы</source>
        <translation>В файле Protokol нет блока этой работы</translation>
    </message>
    <message>
        <source>Апошняя з прац вучня ў табліцы</source>
        <translation>Последняя из работ ученика в таблице</translation>
    </message>
    <message>
        <source>Ранейшая праца вучня; апошняя вылучана тлустым</source>
        <translation>Более ранняя работа ученика; последняя выделена жирным</translation>
    </message>
    <message>
        <source>Клас</source>
        <translation>Класс</translation>
    </message>
    <message>
        <source>Вучань</source>
        <translation>Ученик</translation>
    </message>
    <message>
        <source>Дата і час</source>
        <translation>Дата и время</translation>
    </message>
    <message>
        <source>Балы</source>
        <translation>Баллы</translation>
    </message>
    <message>
        <source>Час, с</source>
        <translation>Секунд</translation>
    </message>
    <message>
        <source>Адзнака</source>
        <translation>Оценка</translation>
    </message>
    <message>
        <source>Скончаны</source>
        <translation>Завершён</translation>
    </message>
    <message>
        <source>Камп’ютар</source>
        <translation>Компьютер</translation>
    </message>
    <message>
        <source>Балы, набраныя з %1 магчымых</source>
        <translation>Баллы, набранные из %1 возможных</translation>
    </message>
    <message>
        <source>Як скончыўся тэст: усе заданні, датэрмінова (адзнака ўжо не магла вырасці), Esc вучня або скончыўся час; «—», калі ў Protokol няма блока</source>
        <translation>Как завершился тест: все задания, досрочно (оценка уже не могла вырасти), Esc ученика или время вышло; «—», если в Protokol нет блока</translation>
    </message>
    <message>
        <source>Секунды, патрачаныя з %1 дадзеных</source>
        <translation>Секунды, потраченные из %1 отведённых</translation>
    </message>
    <message>
        <source>Камп’ютар, на якім ішла праца (назва часопіса вынікаў)</source>
        <translation>Компьютер, на котором шла работа (имя файла результатов)</translation>
    </message>
</context>
</TS>
