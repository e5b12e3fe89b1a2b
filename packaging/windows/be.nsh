; The installer's own texts in Belarusian; the pages' common ones come with NSIS. The shortcuts'
; names and comments are the menu entries' of packaging/volmera.desktop and
; packaging/volmera-results.desktop.

LangString TestShortcut ${LANG_BELARUSIAN} "Volmera"
LangString TestComment ${LANG_BELARUSIAN} "Тэст па фізіцы для 8 класа: электрычны ток, закон Ома, супраціўленне"
LangString JournalShortcut ${LANG_BELARUSIAN} "Журнал вынікаў Volmera"
LangString JournalComment ${LANG_BELARUSIAN} "Вынікі вучняў па класах, адзнакі і слабыя тэмы, экспарт у CSV, XLSX і PDF"

LangString SetupDescription ${LANG_BELARUSIAN} "Усталяванне Volmera"

LangString WelcomeText ${LANG_BELARUSIAN} "Будуць усталяваны для ўсіх карыстальнікаў камп’ютара тэст па фізіцы Volmera і журнал вынікаў.$\r$\n$\r$\nДалей трэба абраць працоўную папку: у ёй праграмы чытаюць спісы класаў і малюнкі і запісваюць вынікі."

LangString FolderTitle ${LANG_BELARUSIAN} "Працоўная папка"
LangString FolderSubtitle ${LANG_BELARUSIAN} "Дзе ляжаць спісы класаў і вынікі тэсту."
LangString FolderTop ${LANG_BELARUSIAN} "Ярлыкі запускаюць абедзве праграмы ў гэтай папцы. Калі ў ёй няма спісаў класаў і малюнкаў, туды будуць пакладзены ўзоры; файлы, што ўжо ёсць, застануцца як былі. Для ўсёй лабараторыі ўкажыце агульную сеткавую папку, напрыклад \\server\volmera.$\r$\n$\r$\nВучні змогуць дадаваць вынікі, але не выдаляць іх і не мяняць спісы класаў. Усё могуць адміністратары."
LangString FolderBox ${LANG_BELARUSIAN} "Працоўная папка"
LangString FolderNotFull ${LANG_BELARUSIAN} "Укажыце поўны шлях да папкі, напрыклад C:\ProgramData\Volmera або \\server\volmera."
LangString FolderIsSystem ${LANG_BELARUSIAN} "Гэтая папка не можа быць працоўнай: усталяванне мяняе правы доступу да яе. Абярыце асобную папку, напрыклад C:\ProgramData\Volmera."
LangString FolderNotMade ${LANG_BELARUSIAN} "Не ўдалося стварыць працоўную папку $Folder."
LangString RightsFailed ${LANG_BELARUSIAN} "Праграмы ўсталяваны, але правы доступу да працоўнай папкі $Folder зададзены не ўсе. Што не атрымалася, запісана ў $INSTDIR\folder-rights.log."
LangString ServiceFailed ${LANG_BELARUSIAN} "Праграмы ўсталяваны, але службу вынікаў Volmera не ўдалося ўсталяваць або запусціць, і вучні не змогуць запісаць вынікі ў $Folder. Што здарылася, запісана ў $INSTDIR\folder-rights.log."
LangString NeedsWindows10 ${LANG_BELARUSIAN} "Volmera працуе ў 64-бітнай Windows 10 і навейшых."

LangString UninstallTop ${LANG_BELARUSIAN} "Праграмы Volmera і іх ярлыкі будуць выдалены. Працоўная папка са спісамі класаў і вынікамі застанецца як ёсць."
