<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Journal</name>
    <message>
        <source>так</source>
        <translation>да</translation>
    </message>
    <message>
        <source>Вынікі</source>
        <translation>Результаты</translation>
    </message>
    <message>
        <source>Тэмы</source>
        <translation>Темы</translation>
    </message>
    <message>
        <source>Тэма</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>Заданне</source>
        <translation>Задание</translation>
    </message>
    <message>
        <source>Дадзена</source>
        <translation>Задано</translation>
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
        <source>Не</source>
        <translation>Нет</translation>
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
        <source>Балаў магчыма</source>
        <translation>Баллов возможно</translation>
    </message>
    <message>
        <source>Секунд скарыстана</source>
        <translation>Секунд использовано</translation>
    </message>
    <message>
        <source>Секунд дадзена</source>
        <translation>Секунд отведено</translation>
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
        <source>Апошняя праца</source>
        <translation>Последняя работа</translation>
    </message>
    <message>
        <source>Як скончана</source>
        <translation>Как завершена</translation>
    </message>
    <message>
        <source>кніга не складзена (памылка %1)</source>
        <translation>книга не составлена (ошибка %1)</translation>
    </message>
    <message>
        <source>тэчкі «%1» няма</source>
        <translation>папки «%1» нет</translation>
    </message>
    <message>
        <source>«%1» ляжа ў тэчцы з вынікамі, а ў яе праграма нічога не піша; выберыце іншую тэчку</source>
        <translation>«%1» окажется в папке с результатами, а в неё программа ничего не пишет; выберите другую папку</translation>
    </message>
    <message>
        <source>«%1» — гэта тэчка</source>
        <translation>«%1» — это папка</translation>
    </message>
    <message>
        <source>«%1» — гэта файл вынікаў тэста; яго праграма не перапісвае</source>
        <translation>«%1» — это файл результатов теста; его программа не перезаписывает</translation>
    </message>
    <message>
        <source>файл не заменены</source>
        <translation>файл не заменён</translation>
    </message>
    <message>
        <source>няма дазволу</source>
        <translation>нет разрешения</translation>
    </message>
    <message>
        <source>няма такога файла або тэчкі</source>
        <translation>нет такого файла или папки</translation>
    </message>
    <message>
        <source>няма месца на дыску</source>
        <translation>нет места на диске</translation>
    </message>
    <message>
        <source>дыск толькі для чытання</source>
        <translation>диск только для чтения</translation>
    </message>
    <message>
        <source>гэта тэчка, а не файл</source>
        <translation>это папка, а не файл</translation>
    </message>
    <message>
        <source>частка шляху — не тэчка</source>
        <translation>часть пути — не папка</translation>
    </message>
    <message>
        <source>задоўгае імя</source>
        <translation>слишком длинное имя</translation>
    </message>
    <message>
        <source>занадта шмат спасылак у шляху</source>
        <translation>слишком много ссылок в пути</translation>
    </message>
    <message>
        <source>памылка ўводу-вываду на дыску</source>
        <translation>ошибка ввода-вывода на диске</translation>
    </message>
    <message>
        <source>файл заняты</source>
        <translation>файл занят</translation>
    </message>
    <message>
        <source>адкрыта занадта шмат файлаў</source>
        <translation>открыто слишком много файлов</translation>
    </message>
    <message>
        <source>файл ужо ёсць</source>
        <translation>файл уже существует</translation>
    </message>
    <message>
        <source>файл на іншым дыску</source>
        <translation>файл на другом диске</translation>
    </message>
    <message>
        <source>памылка сістэмы %1</source>
        <translation>системная ошибка %1</translation>
    </message>
    <message>
        <source>усе заданні</source>
        <translation>все задания</translation>
    </message>
    <message>
        <source>датэрмінова: адзнака не магла вырасці</source>
        <translation>досрочно: оценка не могла вырасти</translation>
    </message>
    <message>
        <source>датэрмінова: Esc</source>
        <translation>досрочно: Esc</translation>
    </message>
    <message>
        <source>скончыўся час</source>
        <translation>время вышло</translation>
    </message>
    <message>
        <source>файл не чытаецца</source>
        <translation>файл не читается</translation>
    </message>
    <message>
        <source>спасылка, не прачытана</source>
        <translation>ссылка, не прочитана</translation>
    </message>
    <message>
        <source>не файл</source>
        <translation>не файл</translation>
    </message>
    <message>
        <source>пусты файл</source>
        <translation>пустой файл</translation>
    </message>
    <message>
        <source>не файл вынікаў</source>
        <translation>не файл результатов</translation>
    </message>
    <message>
        <source>чужы радок</source>
        <translation>чужая строка</translation>
    </message>
    <message>
        <source>радок без канца</source>
        <translation>строка оборвана</translation>
    </message>
    <message>
        <source>задоўгі радок</source>
        <translation>слишком длинная строка</translation>
    </message>
    <message>
        <source>пратакол абарваны</source>
        <translation>протокол оборван</translation>
    </message>
    <message>
        <source>радкі па-за пратаколам</source>
        <translation>строки вне протокола</translation>
    </message>
    <message>
        <source>пратакол без радка вынікаў</source>
        <translation>протокол без строки результатов</translation>
    </message>
    <message>
        <source>файл вынікаў невядомага выгляду</source>
        <translation>файл результатов неизвестного вида</translation>
    </message>
    <message>
        <source>перазапісаны ў іншым кадаванні, прачытаны</source>
        <translation>пересохранён в другой кодировке, прочитан</translation>
    </message>
    <message>
        <source>копія, палічана адзін раз</source>
        <translation>копия, учтена один раз</translation>
    </message>
    <message>
        <source>Невядомая тэма</source>
        <translation>Неизвестная тема</translation>
    </message>
    <message>
        <source>Напрамак току, полюсы крыніцы</source>
        <translation>Направление тока, полюсы источника</translation>
    </message>
    <message>
        <source>Умоўныя абазначэнні, дзеянні току</source>
        <translation>Условные обозначения, действия тока</translation>
    </message>
    <message>
        <source>Амперметр і вальтметр, шкалы</source>
        <translation>Амперметр и вольтметр, шкалы</translation>
    </message>
    <message>
        <source>Палярнасць прыбораў, супраціўленне</source>
        <translation>Полярность приборов, сопротивление</translation>
    </message>
    <message>
        <source>Закон Ома</source>
        <translation>Закон Ома</translation>
    </message>
    <message>
        <source>Адзінкі, разлікі па законе Ома</source>
        <translation>Единицы, расчёты по закону Ома</translation>
    </message>
    <message>
        <source>Супраціўленне правадніка</source>
        <translation>Сопротивление проводника</translation>
    </message>
    <message>
        <source>Графікі залежнасці току ад напружання</source>
        <translation>Графики зависимости силы тока от напряжения</translation>
    </message>
    <message>
        <source>Полюсы крыніцы току</source>
        <translation>Полюсы источника тока</translation>
    </message>
    <message>
        <source>Напрамак току</source>
        <translation>Направление тока</translation>
    </message>
    <message>
        <source>Рух зарадаў</source>
        <translation>Движение зарядов</translation>
    </message>
    <message>
        <source>Умоўныя абазначэнні</source>
        <translation>Условные обозначения</translation>
    </message>
    <message>
        <source>Дзеянні току</source>
        <translation>Действия тока</translation>
    </message>
    <message>
        <source>Абазначэнне прыбора</source>
        <translation>Обозначение прибора</translation>
    </message>
    <message>
        <source>Цана дзялення шкалы</source>
        <translation>Цена деления шкалы</translation>
    </message>
    <message>
        <source>Паказанні прыбора</source>
        <translation>Показания прибора</translation>
    </message>
    <message>
        <source>Палярнасць прыбораў</source>
        <translation>Полярность приборов</translation>
    </message>
    <message>
        <source>Супраціўленне па паказаннях</source>
        <translation>Сопротивление по показаниям</translation>
    </message>
    <message>
        <source>Адзінкі супраціўлення</source>
        <translation>Единицы сопротивления</translation>
    </message>
    <message>
        <source>Сцвярджэнні закона Ома</source>
        <translation>Утверждения закона Ома</translation>
    </message>
    <message>
        <source>Змяненне сілы току</source>
        <translation>Изменение силы тока</translation>
    </message>
    <message>
        <source>У колькі разоў зменіцца ток</source>
        <translation>Во сколько раз изменится ток</translation>
    </message>
    <message>
        <source>Адзінкі велічынь</source>
        <translation>Единицы величин</translation>
    </message>
    <message>
        <source>Разлік па законе Ома</source>
        <translation>Расчёт по закону Ома</translation>
    </message>
    <message>
        <source>Кратныя і дольныя адзінкі</source>
        <translation>Кратные и дольные единицы</translation>
    </message>
    <message>
        <source>Ад чаго залежыць супраціўленне</source>
        <translation>От чего зависит сопротивление</translation>
    </message>
    <message>
        <source>Змяненне супраціўлення</source>
        <translation>Изменение сопротивления</translation>
    </message>
    <message>
        <source>У колькі разоў зменіцца супраціўленне</source>
        <translation>Во сколько раз изменится сопротивление</translation>
    </message>
    <message>
        <source>Ток па графіку</source>
        <translation>Ток по графику</translation>
    </message>
    <message>
        <source>Супраціўленне па графіках</source>
        <translation>Сопротивление по графикам</translation>
    </message>
    <message>
        <source>Значэнне супраціўлення па графіку</source>
        <translation>Значение сопротивления по графику</translation>
    </message>
    <message>
        <source>Невядомае заданне</source>
        <translation>Неизвестное задание</translation>
    </message>
</context>
</TS>
