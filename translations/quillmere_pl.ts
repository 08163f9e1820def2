<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl">
<context>
    <name>CodePage</name>
    <message>
        <source>Central European</source>
        <translation>Środkowoeuropejska</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Cyrylica</translation>
    </message>
    <message>
        <source>Western European</source>
        <translation>Zachodnioeuropejska</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Grecka</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Turecka</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Bałtycka</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japońska</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <translation>Chińska uproszczona</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Koreańska</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <translation>Chińska tradycyjna</translation>
    </message>
    <message>
        <source>The name holds characters that code page %1 cannot hold, the first %2. The book stores &quot;?&quot; for each of them. Use the name anyway?</source>
        <translation>Nazwa zawiera znaki, których strona kodowa %1 nie obsługuje; pierwszy z nich to %2. Książka zapisze „?” w miejsce każdego z nich. Użyć mimo to tej nazwy?</translation>
    </message>
    <message>
        <source>1 character</source>
        <translation>1 znak</translation>
    </message>
    <message>
        <source>The text holds %1 that code page %2 cannot hold, the first %3 at position %4. Saving writes &quot;?&quot; for each of them. Save anyway?</source>
        <translation>W tekście są znaki, których strona kodowa %2 nie obsługuje (%1); pierwszy z nich to %3 na pozycji %4. Zapis wstawi „?” w miejsce każdego z nich. Zapisać mimo to?</translation>
    </message>
    <message numerus="yes">
        <source>%n characters</source>
        <translation>
            <numerusform>%n znak</numerusform>
            <numerusform>%n znaki</numerusform>
            <numerusform>%n znaków</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nowy</translation>
    </message>
    <message>
        <source>Starts a new e-book</source>
        <translation>Tworzy nowy e-book</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Otwórz...</translation>
    </message>
    <message>
        <source>Opens an e-book or a text file</source>
        <translation>Otwiera e-book lub plik tekstowy</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Zapisz</translation>
    </message>
    <message>
        <source>Saves the document</source>
        <translation>Zapisuje dokument</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Zapisz &amp;jako...</translation>
    </message>
    <message>
        <source>Saves the document under another name or as a text file</source>
        <translation>Zapisuje dokument pod inną nazwą lub jako plik tekstowy</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Za&amp;mknij</translation>
    </message>
    <message>
        <source>Closes the document</source>
        <translation>Zamyka dokument</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drukuj...</translation>
    </message>
    <message>
        <source>Prints the document</source>
        <translation>Drukuje dokument</translation>
    </message>
    <message>
        <source>&amp;Install...</source>
        <translation>Za&amp;instaluj...</translation>
    </message>
    <message>
        <source>Queues the e-book for a handheld&apos;s next HotSync</source>
        <translation>Dodaje e-book do kolejki na następny HotSync palmtopa</translation>
    </message>
    <message>
        <source>P&amp;roperties...</source>
        <translation>&amp;Właściwości...</translation>
    </message>
    <message>
        <source>Shows the database&apos;s header and records</source>
        <translation>Pokazuje nagłówek i rekordy bazy danych</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Za&amp;kończ</translation>
    </message>
    <message>
        <source>Ends the program</source>
        <translation>Kończy pracę programu</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Cofnij</translation>
    </message>
    <message>
        <source>Undoes the last change of the text</source>
        <translation>Cofa ostatnią zmianę tekstu</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Ponów</translation>
    </message>
    <message>
        <source>Makes the change undone last again</source>
        <translation>Przywraca ostatnio cofniętą zmianę</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Wytnij</translation>
    </message>
    <message>
        <source>Moves the selection to the clipboard</source>
        <translation>Przenosi zaznaczenie do schowka</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopiuj</translation>
    </message>
    <message>
        <source>Copies the selection to the clipboard</source>
        <translation>Kopiuje zaznaczenie do schowka</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Wk&amp;lej</translation>
    </message>
    <message>
        <source>Puts the clipboard&apos;s text in place of the selection</source>
        <translation>Wstawia tekst ze schowka w miejsce zaznaczenia</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Zaznacz wszystko</translation>
    </message>
    <message>
        <source>Selects the whole text</source>
        <translation>Zaznacza cały tekst</translation>
    </message>
    <message>
        <source>WordWrap</source>
        <translation>Zawijanie wierszy</translation>
    </message>
    <message>
        <source>Wraps long lines at the window&apos;s edge</source>
        <translation>Zawija długie wiersze przy krawędzi okna</translation>
    </message>
    <message>
        <source>&amp;Edit Mode</source>
        <translation>&amp;Tryb edycji</translation>
    </message>
    <message>
        <source>Switches between reading and editing the text</source>
        <translation>Przełącza między czytaniem a edycją tekstu</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>Z&amp;najdź...</translation>
    </message>
    <message>
        <source>Finds a text</source>
        <translation>Wyszukuje tekst</translation>
    </message>
    <message>
        <source>Find &amp;next</source>
        <translation>Znajdź n&amp;astępny</translation>
    </message>
    <message>
        <source>Finds the text again (F3 in the text)</source>
        <translation>Ponownie wyszukuje tekst (F3 w tekście)</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>Za&amp;mień...</translation>
    </message>
    <message>
        <source>Replaces a text by another</source>
        <translation>Zamienia tekst na inny</translation>
    </message>
    <message>
        <source>&amp;Book header</source>
        <translation>&amp;Nagłówek książki</translation>
    </message>
    <message>
        <source>Inserts the book header template at the caret</source>
        <translation>Wstawia w miejscu kursora szablon nagłówka książki</translation>
    </message>
    <message>
        <source>Splitter</source>
        <translation>Linia podziału</translation>
    </message>
    <message>
        <source>Inserts a splitter line at the caret</source>
        <translation>Wstawia w miejscu kursora linię podziału</translation>
    </message>
    <message>
        <source>&amp;Increase font size</source>
        <translation>&amp;Powiększ czcionkę</translation>
    </message>
    <message>
        <source>Makes the text one point larger</source>
        <translation>Powiększa tekst o jeden punkt</translation>
    </message>
    <message>
        <source>&amp;Decrease font size</source>
        <translation>Po&amp;mniejsz czcionkę</translation>
    </message>
    <message>
        <source>Makes the text one point smaller</source>
        <translation>Pomniejsza tekst o jeden punkt</translation>
    </message>
    <message>
        <source>Inverse &amp;colors</source>
        <translation>&amp;Odwróć kolory</translation>
    </message>
    <message>
        <source>Swaps the text&apos;s colour and the background&apos;s</source>
        <translation>Zamienia kolor tekstu z kolorem tła</translation>
    </message>
    <message>
        <source>&amp;Font...</source>
        <translation>&amp;Czcionka...</translation>
    </message>
    <message>
        <source>Chooses the text&apos;s font until the program ends</source>
        <translation>Wybiera czcionkę tekstu do końca pracy programu</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Ustawienia...</translation>
    </message>
    <message>
        <source>Changes the settings kept from start to start</source>
        <translation>Zmienia ustawienia zachowywane między uruchomieniami</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Dodaj...</translation>
    </message>
    <message>
        <source>Adds a bookmark at the caret</source>
        <translation>Dodaje zakładkę w miejscu kursora</translation>
    </message>
    <message>
        <source>&amp;Update...</source>
        <translation>&amp;Aktualizuj...</translation>
    </message>
    <message>
        <source>Moves a bookmark to the caret</source>
        <translation>Przenosi zakładkę w miejsce kursora</translation>
    </message>
    <message>
        <source>&amp;Rename...</source>
        <translation>Zmień &amp;nazwę...</translation>
    </message>
    <message>
        <source>Renames a bookmark</source>
        <translation>Zmienia nazwę zakładki</translation>
    </message>
    <message>
        <source>&amp;Delete...</source>
        <translation>&amp;Usuń...</translation>
    </message>
    <message>
        <source>Deletes bookmarks</source>
        <translation>Usuwa zakładki</translation>
    </message>
    <message>
        <source>More Bookmarks...</source>
        <translation>Więcej zakładek...</translation>
    </message>
    <message>
        <source>Lists every bookmark to jump to one</source>
        <translation>Wyświetla wszystkie zakładki, by przejść do wybranej</translation>
    </message>
    <message>
        <source>&amp;User Guide</source>
        <translation>&amp;Podręcznik użytkownika</translation>
    </message>
    <message>
        <source>Opens the user guide</source>
        <translation>Otwiera podręcznik użytkownika</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;O programie...</translation>
    </message>
    <message>
        <source>Shows the program&apos;s version</source>
        <translation>Pokazuje wersję programu</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nowy</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Zapisz</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drukuj</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Znajdź</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>Znajdź następny</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Zamień</translation>
    </message>
    <message>
        <source>Corrector panel</source>
        <translation>Panel korekty</translation>
    </message>
    <message>
        <source>Shows or hides the corrector panel</source>
        <translation>Pokazuje lub ukrywa panel korekty</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Plik</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edycja</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Szukaj</translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation>Ws&amp;taw</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Widok</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opcje</translation>
    </message>
    <message>
        <source>&amp;Bookmark</source>
        <translation>&amp;Zakładki</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Pomo&amp;c</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Speed bar</source>
        <translation>Pasek narzędzi</translation>
    </message>
    <message>
        <source>Code &amp;page</source>
        <translation>&amp;Strona kodowa</translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>Error</source>
        <translation>Błąd</translation>
    </message>
    <message>
        <source>Error printing Document</source>
        <translation>Błąd podczas drukowania dokumentu</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>About</source>
        <translation>O programie</translation>
    </message>
    <message>
        <source>version %1</source>
        <translation>wersja %1</translation>
    </message>
    <message>
        <source>A reader and editor for Palm Doc e-books.

Thanks to the authors of the PalmDOC format and its compression, the Qt toolkit and the PCRE2 regular-expression library.</source>
        <translation>Program do czytania i edycji e-booków w formacie Palm Doc.

Podziękowania dla autorów formatu PalmDOC i jego kompresji, biblioteki Qt oraz biblioteki wyrażeń regularnych PCRE2.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TCommandState</name>
    <message>
        <source>Edit</source>
        <translation>Edycja</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Odczyt</translation>
    </message>
</context>
<context>
    <name>TCorrectorPanel</name>
    <message>
        <source>Hyphenation</source>
        <translation>Dzielenie wyrazów</translation>
    </message>
    <message>
        <source>Skip endings:</source>
        <translation>Pomijaj końcówki:</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Znajdź</translation>
    </message>
    <message>
        <source>Remove and &amp;Next</source>
        <translation>Usuń i &amp;dalej</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Wyrażenie regularne</translation>
    </message>
    <message>
        <source>E&amp;xpression:</source>
        <translation>&amp;Wyrażenie:</translation>
    </message>
    <message>
        <source>Replace with &amp;space char</source>
        <translation>Zamień na &amp;spację</translation>
    </message>
</context>
<context>
    <name>TFindDialog</name>
    <message>
        <source>Find</source>
        <translation>Znajdź</translation>
    </message>
</context>
<context>
    <name>TFindReplace</name>
    <message numerus="yes">
        <source>%n occurrences replaced.</source>
        <translation>
            <numerusform>Zamieniono %n wystąpienie.</numerusform>
            <numerusform>Zamieniono %n wystąpienia.</numerusform>
            <numerusform>Zamieniono %n wystąpień.</numerusform>
        </translation>
    </message>
    <message>
        <source>End of text reached</source>
        <translation>Osiągnięto koniec tekstu</translation>
    </message>
    <message>
        <source>The text is read-only: switch on edit mode to replace text.</source>
        <translation>Tekst jest tylko do odczytu: włącz tryb edycji, aby zamieniać tekst.</translation>
    </message>
</context>
<context>
    <name>TOpenDocument</name>
    <message>
        <source>Do you want to save this Document?</source>
        <translation>Czy zapisać ten dokument?</translation>
    </message>
</context>
<context>
    <name>TQtPrompter</name>
    <message>
        <source>Warning</source>
        <translation>Ostrzeżenie</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Potwierdzenie</translation>
    </message>
    <message>
        <source>C&amp;olor...</source>
        <translation>&amp;Kolor...</translation>
    </message>
</context>
<context>
    <name>TReplaceDialog</name>
    <message>
        <source>Replace</source>
        <translation>Zamień</translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation>Zamień n&amp;a:</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>Za&amp;mień</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>Zamień &amp;wszystko</translation>
    </message>
</context>
<context>
    <name>TSearchDialog</name>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Znajdź:</translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation>Tylko &amp;całe wyrazy</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>&amp;Uwzględniaj wielkość liter</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>Znajdź &amp;następny</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
</context>
<context>
    <name>TfrmBookmark</name>
    <message>
        <source>Bookmark</source>
        <translation>Zakładka</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
</context>
<context>
    <name>TfrmDatabaseInfo</name>
    <message>
        <source>Database Information</source>
        <translation>Informacje o bazie danych</translation>
    </message>
    <message>
        <source>Database name:</source>
        <translation>Nazwa bazy danych:</translation>
    </message>
    <message>
        <source>File size:</source>
        <translation>Rozmiar pliku:</translation>
    </message>
    <message>
        <source>Compressed</source>
        <translation>Skompresowana</translation>
    </message>
    <message>
        <source>Database information</source>
        <translation>Baza danych</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Atrybuty</translation>
    </message>
    <message>
        <source>Read only</source>
        <translation>Tylko do odczytu</translation>
    </message>
    <message>
        <source>Dirty</source>
        <translation>Zmieniona</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Kopia zapasowa</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Nadpisywanie</translation>
    </message>
    <message>
        <source>Force reset</source>
        <translation>Wymuszony reset</translation>
    </message>
    <message>
        <source>No beaming</source>
        <translation>Bez przesyłania</translation>
    </message>
    <message>
        <source>Record information</source>
        <translation>Lista rekordów</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Rekord</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Przesunięcie</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Rozmiar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n bajt</numerusform>
            <numerusform>%n bajty</numerusform>
            <numerusform>%n bajtów</numerusform>
        </translation>
    </message>
    <message>
        <source>Records</source>
        <translation>Liczba rekordów</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Creator</source>
        <translation>Twórca</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Wersja</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Data utworzenia</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Data modyfikacji</translation>
    </message>
    <message>
        <source>Backed up</source>
        <translation>Data kopii zapasowej</translation>
    </message>
    <message>
        <source>Mod number</source>
        <translation>Numer modyfikacji</translation>
    </message>
    <message>
        <source>AppInfoArea</source>
        <translation>Obszar AppInfo</translation>
    </message>
    <message>
        <source>SortInfoArea</source>
        <translation>Obszar SortInfo</translation>
    </message>
    <message>
        <source>Next record list</source>
        <translation>Następna lista rekordów</translation>
    </message>
    <message>
        <source>ID Seed</source>
        <translation>Ziarno ID</translation>
    </message>
</context>
<context>
    <name>TfrmQuillmere</name>
    <message>
        <source>Note: All formatting is removed from Peanut documents.</source>
        <translation>Uwaga: z dokumentów Peanut usuwane jest całe formatowanie.</translation>
    </message>
    <message>
        <source>Note: All formatting and images are removed from Mobipocket books.</source>
        <translation>Uwaga: z książek Mobipocket usuwane jest całe formatowanie i wszystkie obrazy.</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;: %2</source>
        <translation>Nie można otworzyć pliku „%1”: %2</translation>
    </message>
    <message>
        <source>Enter Doc Title</source>
        <translation>Tytuł dokumentu</translation>
    </message>
    <message>
        <source>Please enter the title for the new document</source>
        <translation>Podaj tytuł nowego dokumentu</translation>
    </message>
    <message>
        <source>New Document</source>
        <translation>Nowy dokument</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 już istnieje.
Czy zastąpić ten plik?</translation>
    </message>
    <message>
        <source>Enter Bookmark Name</source>
        <translation>Nazwa zakładki</translation>
    </message>
    <message>
        <source>Bookmark names can be a maximum of %1 characters - truncating name.</source>
        <translation>Nazwa zakładki może mieć najwyżej %1 znaków – nazwa zostanie skrócona.</translation>
    </message>
    <message>
        <source>Please enter a name for the new bookmark</source>
        <translation>Podaj nazwę nowej zakładki</translation>
    </message>
    <message>
        <source>Update Bookmark</source>
        <translation>Aktualizuj zakładkę</translation>
    </message>
    <message>
        <source>Rename Bookmark</source>
        <translation>Zmień nazwę zakładki</translation>
    </message>
    <message>
        <source>Please enter the new name for this bookmark</source>
        <translation>Podaj nową nazwę tej zakładki</translation>
    </message>
    <message>
        <source>Delete Bookmark</source>
        <translation>Usuń zakładkę</translation>
    </message>
    <message>
        <source>Jump To Bookmark</source>
        <translation>Przejdź do zakładki</translation>
    </message>
    <message>
        <source>No document loaded</source>
        <translation>Nie wczytano dokumentu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>Doc files (*.PDB, *.PRC)</source>
        <translation>Pliki Doc (*.PDB, *.PRC)</translation>
    </message>
    <message>
        <source>Text files (*.TXT)</source>
        <translation>Pliki tekstowe (*.TXT)</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Wszystkie pliki</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Zapisz jako</translation>
    </message>
    <message>
        <source>Doc file (*.PDB, *.PRC)</source>
        <translation>Plik Doc (*.PDB, *.PRC)</translation>
    </message>
    <message>
        <source>Text file (*.TXT)</source>
        <translation>Plik tekstowy (*.TXT)</translation>
    </message>
    <message>
        <source>The user guide is not installed: %1</source>
        <translation>Podręcznik użytkownika nie jest zainstalowany: %1</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;: it is neither text (%2) nor a Palm database (%3)</source>
        <translation>Nie można otworzyć pliku „%1”: nie jest ani tekstem (%2), ani bazą danych Palm (%3)</translation>
    </message>
    <message>
        <source>The user guide cannot be replaced: please choose another name.</source>
        <translation>Nie można zastąpić podręcznika użytkownika: wybierz inną nazwę.</translation>
    </message>
</context>
<context>
    <name>TfrmSettings</name>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Default doc directory:</source>
        <translation>Domyślny folder dokumentów:</translation>
    </message>
    <message>
        <source>Select...</source>
        <translation>Wybierz...</translation>
    </message>
    <message>
        <source>Default font:</source>
        <translation>Domyślna czcionka:</translation>
    </message>
    <message>
        <source>Background color: </source>
        <translation>Kolor tła: </translation>
    </message>
    <message>
        <source>Start in Edit mode</source>
        <translation>Otwieraj w trybie edycji</translation>
    </message>
    <message>
        <source>Scan for Bookmarks on open</source>
        <translation>Wyszukuj zakładki przy otwieraniu</translation>
    </message>
    <message>
        <source>Integrate with Palm Desktop</source>
        <translation>Integracja z Palm Desktop</translation>
    </message>
    <message>
        <source>E-book code page:</source>
        <translation>Strona kodowa e-booków:</translation>
    </message>
    <message>
        <source>Print margins (inches)</source>
        <translation>Marginesy wydruku (cale)</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>Górny:</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>Lewy:</translation>
    </message>
    <message>
        <source>Bottom:</source>
        <translation>Dolny:</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>Prawy:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Select default Doc directory</source>
        <translation>Wybierz domyślny folder dokumentów</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>„%1” nie jest poprawną liczbą zmiennoprzecinkową</translation>
    </message>
</context>
<context>
    <name>TfrmUser</name>
    <message>
        <source>Install Doc</source>
        <translation>Zainstaluj dokument</translation>
    </message>
    <message>
        <source>Select user:</source>
        <translation>Wybierz użytkownika:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>%1 was not queued: there is no Palm Desktop user</source>
        <translation>Nie dodano %1 do kolejki: brak użytkownika Palm Desktop</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Reads and edits Palm Doc e-books (.pdb, .prc) and text files.</source>
        <translation>Czyta i edytuje e-booki Palm Doc (.pdb, .prc) oraz pliki tekstowe.</translation>
    </message>
    <message>
        <source>Started by the Palm Desktop software, as its add-on.</source>
        <translation>Uruchomiony przez Palm Desktop jako jego dodatek.</translation>
    </message>
    <message>
        <source>The e-book or text file to open.</source>
        <translation>E-book lub plik tekstowy do otwarcia.</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[PLIK]</translation>
    </message>
    <message>
        <source>file</source>
        <translation>plik</translation>
    </message>
</context>
</TS>
