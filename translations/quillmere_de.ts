<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CodePage</name>
    <message>
        <source>Central European</source>
        <translation>Mitteleuropäisch</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Kyrillisch</translation>
    </message>
    <message>
        <source>Western European</source>
        <translation>Westeuropäisch</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Griechisch</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Türkisch</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Baltisch</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <translation>Chinesisch vereinfacht</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <translation>Chinesisch traditionell</translation>
    </message>
    <message>
        <source>The name holds characters that code page %1 cannot hold, the first %2. The book stores &quot;?&quot; for each of them. Use the name anyway?</source>
        <translation>Der Name enthält Zeichen, die Codepage %1 nicht darstellen kann, als erstes %2. Das Buch speichert für jedes davon „?“. Den Namen trotzdem verwenden?</translation>
    </message>
    <message>
        <source>1 character</source>
        <translation>1 Zeichen</translation>
    </message>
    <message>
        <source>The text holds %1 that code page %2 cannot hold, the first %3 at position %4. Saving writes &quot;?&quot; for each of them. Save anyway?</source>
        <translation>Codepage %2 kann %1 des Textes nicht darstellen, als erstes %3 an Position %4. Beim Speichern wird für jedes davon „?“ geschrieben. Trotzdem speichern?</translation>
    </message>
    <message numerus="yes">
        <source>%n characters</source>
        <translation>
            <numerusform>%n Zeichen</numerusform>
            <numerusform>%n Zeichen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Starts a new e-book</source>
        <translation>Legt ein neues E-Book an</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Opens an e-book or a text file</source>
        <translation>Öffnet ein E-Book oder eine Textdatei</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Saves the document</source>
        <translation>Speichert das Dokument</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Saves the document under another name or as a text file</source>
        <translation>Speichert unter anderem Namen oder als Textdatei</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Closes the document</source>
        <translation>Schließt das Dokument</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Prints the document</source>
        <translation>Druckt das Dokument</translation>
    </message>
    <message>
        <source>&amp;Install...</source>
        <translation>&amp;Installieren...</translation>
    </message>
    <message>
        <source>Queues the e-book for a handheld&apos;s next HotSync</source>
        <translation>Merkt das E-Book für den nächsten HotSync des Handhelds vor</translation>
    </message>
    <message>
        <source>P&amp;roperties...</source>
        <translation>&amp;Eigenschaften...</translation>
    </message>
    <message>
        <source>Shows the database&apos;s header and records</source>
        <translation>Zeigt den Kopf und die Datensätze der Datenbank</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Ends the program</source>
        <translation>Beendet das Programm</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Undoes the last change of the text</source>
        <translation>Macht die letzte Änderung am Text rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Makes the change undone last again</source>
        <translation>Stellt die zuletzt rückgängig gemachte Änderung wieder her</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Moves the selection to the clipboard</source>
        <translation>Verschiebt die Auswahl in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copies the selection to the clipboard</source>
        <translation>Kopiert die Auswahl in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Puts the clipboard&apos;s text in place of the selection</source>
        <translation>Ersetzt die Auswahl durch den Text aus der Zwischenablage</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alles &amp;markieren</translation>
    </message>
    <message>
        <source>Selects the whole text</source>
        <translation>Markiert den ganzen Text</translation>
    </message>
    <message>
        <source>WordWrap</source>
        <translation>Zeilenumbruch</translation>
    </message>
    <message>
        <source>Wraps long lines at the window&apos;s edge</source>
        <translation>Bricht lange Zeilen am Fensterrand um</translation>
    </message>
    <message>
        <source>&amp;Edit Mode</source>
        <translation>&amp;Bearbeitungsmodus</translation>
    </message>
    <message>
        <source>Switches between reading and editing the text</source>
        <translation>Wechselt zwischen Lesen und Bearbeiten des Textes</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>Finds a text</source>
        <translation>Sucht nach einem Text</translation>
    </message>
    <message>
        <source>Find &amp;next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Finds the text again (F3 in the text)</source>
        <translation>Sucht den Text erneut (F3 im Text)</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>&amp;Ersetzen...</translation>
    </message>
    <message>
        <source>Replaces a text by another</source>
        <translation>Ersetzt einen Text durch einen anderen</translation>
    </message>
    <message>
        <source>&amp;Book header</source>
        <translation>&amp;Buchangaben</translation>
    </message>
    <message>
        <source>Inserts the book header template at the caret</source>
        <translation>Fügt an der Cursorposition die Vorlage der Buchangaben ein</translation>
    </message>
    <message>
        <source>Splitter</source>
        <translation>Trennlinie</translation>
    </message>
    <message>
        <source>Inserts a splitter line at the caret</source>
        <translation>Fügt an der Cursorposition eine Trennlinie ein</translation>
    </message>
    <message>
        <source>&amp;Increase font size</source>
        <translation>Schrift &amp;vergrößern</translation>
    </message>
    <message>
        <source>Makes the text one point larger</source>
        <translation>Vergrößert die Schrift um einen Punkt</translation>
    </message>
    <message>
        <source>&amp;Decrease font size</source>
        <translation>Schrift ver&amp;kleinern</translation>
    </message>
    <message>
        <source>Makes the text one point smaller</source>
        <translation>Verkleinert die Schrift um einen Punkt</translation>
    </message>
    <message>
        <source>Inverse &amp;colors</source>
        <translation>&amp;Farben umkehren</translation>
    </message>
    <message>
        <source>Swaps the text&apos;s colour and the background&apos;s</source>
        <translation>Vertauscht Text- und Hintergrundfarbe</translation>
    </message>
    <message>
        <source>&amp;Font...</source>
        <translation>&amp;Schriftart...</translation>
    </message>
    <message>
        <source>Chooses the text&apos;s font until the program ends</source>
        <translation>Wählt die Schriftart des Textes bis zum Programmende</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>Changes the settings kept from start to start</source>
        <translation>Ändert die dauerhaft gespeicherten Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Hinzufügen...</translation>
    </message>
    <message>
        <source>Adds a bookmark at the caret</source>
        <translation>Setzt ein Lesezeichen an der Cursorposition</translation>
    </message>
    <message>
        <source>&amp;Update...</source>
        <translation>&amp;Aktualisieren...</translation>
    </message>
    <message>
        <source>Moves a bookmark to the caret</source>
        <translation>Verschiebt ein Lesezeichen an die Cursorposition</translation>
    </message>
    <message>
        <source>&amp;Rename...</source>
        <translation>&amp;Umbenennen...</translation>
    </message>
    <message>
        <source>Renames a bookmark</source>
        <translation>Benennt ein Lesezeichen um</translation>
    </message>
    <message>
        <source>&amp;Delete...</source>
        <translation>&amp;Löschen...</translation>
    </message>
    <message>
        <source>Deletes bookmarks</source>
        <translation>Löscht Lesezeichen</translation>
    </message>
    <message>
        <source>More Bookmarks...</source>
        <translation>Weitere Lesezeichen...</translation>
    </message>
    <message>
        <source>Lists every bookmark to jump to one</source>
        <translation>Listet alle Lesezeichen zum Anspringen auf</translation>
    </message>
    <message>
        <source>&amp;User Guide</source>
        <translation>Benutzer&amp;handbuch</translation>
    </message>
    <message>
        <source>Opens the user guide</source>
        <translation>Öffnet das Benutzerhandbuch</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber Quillmere...</translation>
    </message>
    <message>
        <source>Shows the program&apos;s version</source>
        <translation>Zeigt die Version des Programms</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>Weitersuchen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Corrector panel</source>
        <translation>Korrekturleiste</translation>
    </message>
    <message>
        <source>Shows or hides the corrector panel</source>
        <translation>Blendet die Korrekturleiste ein oder aus</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Bookmark</source>
        <translation>&amp;Lesezeichen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Speed bar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Code &amp;page</source>
        <translation>&amp;Codepage</translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Error printing Document</source>
        <translation>Fehler beim Drucken des Dokuments</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>About</source>
        <translation>Über Quillmere</translation>
    </message>
    <message>
        <source>version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>A reader and editor for Palm Doc e-books.

Thanks to the authors of the PalmDOC format and its compression, the Qt toolkit and the PCRE2 regular-expression library.</source>
        <translation>Ein Programm zum Lesen und Bearbeiten von Palm-Doc-E-Books.

Dank an die Urheber des PalmDOC-Formats und seiner Kompression, des Qt-Toolkits und der Bibliothek PCRE2 für reguläre Ausdrücke.</translation>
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
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
</context>
<context>
    <name>TCorrectorPanel</name>
    <message>
        <source>Hyphenation</source>
        <translation>Silbentrennung</translation>
    </message>
    <message>
        <source>Skip endings:</source>
        <translation>Endungen überspringen:</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Remove and &amp;Next</source>
        <translation>Entfernen und &amp;weiter</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Regulärer Ausdruck</translation>
    </message>
    <message>
        <source>E&amp;xpression:</source>
        <translation>&amp;Ausdruck:</translation>
    </message>
    <message>
        <source>Replace with &amp;space char</source>
        <translation>Durch &amp;Leerzeichen ersetzen</translation>
    </message>
</context>
<context>
    <name>TFindDialog</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
</context>
<context>
    <name>TFindReplace</name>
    <message numerus="yes">
        <source>%n occurrences replaced.</source>
        <translation>
            <numerusform>%n Vorkommen ersetzt.</numerusform>
            <numerusform>%n Vorkommen ersetzt.</numerusform>
        </translation>
    </message>
    <message>
        <source>End of text reached</source>
        <translation>Ende des Textes erreicht</translation>
    </message>
    <message>
        <source>The text is read-only: switch on edit mode to replace text.</source>
        <translation>Der Text ist schreibgeschützt: Schalten Sie den Bearbeitungsmodus ein, um Text zu ersetzen.</translation>
    </message>
</context>
<context>
    <name>TOpenDocument</name>
    <message>
        <source>Do you want to save this Document?</source>
        <translation>Möchten Sie dieses Dokument speichern?</translation>
    </message>
</context>
<context>
    <name>TQtPrompter</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>C&amp;olor...</source>
        <translation>&amp;Farbe...</translation>
    </message>
</context>
<context>
    <name>TReplaceDialog</name>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation>&amp;Ersetzen durch:</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>E&amp;rsetzen</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>&amp;Alle ersetzen</translation>
    </message>
</context>
<context>
    <name>TSearchDialog</name>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation>Nur &amp;ganzes Wort</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>Groß-/&amp;Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmBookmark</name>
    <message>
        <source>Bookmark</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmDatabaseInfo</name>
    <message>
        <source>Database Information</source>
        <translation>Datenbankinformationen</translation>
    </message>
    <message>
        <source>Database name:</source>
        <translation>Datenbankname:</translation>
    </message>
    <message>
        <source>File size:</source>
        <translation>Dateigröße:</translation>
    </message>
    <message>
        <source>Compressed</source>
        <translation>Komprimiert</translation>
    </message>
    <message>
        <source>Database information</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>Read only</source>
        <translation>Schreibgeschützt</translation>
    </message>
    <message>
        <source>Dirty</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sicherung</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Force reset</source>
        <translation>Neustart erzwingen</translation>
    </message>
    <message>
        <source>No beaming</source>
        <translation>Kein Beamen</translation>
    </message>
    <message>
        <source>Record information</source>
        <translation>Datensatzliste</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Datensatz</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Byte</numerusform>
        </translation>
    </message>
    <message>
        <source>Records</source>
        <translation>Anzahl Datensätze</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Creator</source>
        <translation>Ersteller</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Erstellt am</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert am</translation>
    </message>
    <message>
        <source>Backed up</source>
        <translation>Gesichert am</translation>
    </message>
    <message>
        <source>Mod number</source>
        <translation>Änderungsnummer</translation>
    </message>
    <message>
        <source>AppInfoArea</source>
        <translation>AppInfo-Bereich</translation>
    </message>
    <message>
        <source>SortInfoArea</source>
        <translation>SortInfo-Bereich</translation>
    </message>
    <message>
        <source>Next record list</source>
        <translation>Nächste Datensatzliste</translation>
    </message>
    <message>
        <source>ID Seed</source>
        <translation>ID-Startwert</translation>
    </message>
</context>
<context>
    <name>TfrmQuillmere</name>
    <message>
        <source>Note: All formatting is removed from Peanut documents.</source>
        <translation>Hinweis: Aus Peanut-Dokumenten werden alle Formatierungen entfernt.</translation>
    </message>
    <message>
        <source>Note: All formatting and images are removed from Mobipocket books.</source>
        <translation>Hinweis: Aus Mobipocket-Büchern werden alle Formatierungen und Bilder entfernt.</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;: %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Enter Doc Title</source>
        <translation>Titel des Dokuments</translation>
    </message>
    <message>
        <source>Please enter the title for the new document</source>
        <translation>Bitte geben Sie den Titel des neuen Dokuments ein</translation>
    </message>
    <message>
        <source>New Document</source>
        <translation>Neues Dokument</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Enter Bookmark Name</source>
        <translation>Name des Lesezeichens</translation>
    </message>
    <message>
        <source>Bookmark names can be a maximum of %1 characters - truncating name.</source>
        <translation>Namen von Lesezeichen dürfen höchstens %1 Zeichen lang sein – der Name wird gekürzt.</translation>
    </message>
    <message>
        <source>Please enter a name for the new bookmark</source>
        <translation>Bitte geben Sie einen Namen für das neue Lesezeichen ein</translation>
    </message>
    <message>
        <source>Update Bookmark</source>
        <translation>Lesezeichen aktualisieren</translation>
    </message>
    <message>
        <source>Rename Bookmark</source>
        <translation>Lesezeichen umbenennen</translation>
    </message>
    <message>
        <source>Please enter the new name for this bookmark</source>
        <translation>Bitte geben Sie den neuen Namen für dieses Lesezeichen ein</translation>
    </message>
    <message>
        <source>Delete Bookmark</source>
        <translation>Lesezeichen löschen</translation>
    </message>
    <message>
        <source>Jump To Bookmark</source>
        <translation>Zu Lesezeichen springen</translation>
    </message>
    <message>
        <source>No document loaded</source>
        <translation>Kein Dokument geladen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Doc files (*.PDB, *.PRC)</source>
        <translation>Doc-Dateien (*.PDB, *.PRC)</translation>
    </message>
    <message>
        <source>Text files (*.TXT)</source>
        <translation>Textdateien (*.TXT)</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Doc file (*.PDB, *.PRC)</source>
        <translation>Doc-Datei (*.PDB, *.PRC)</translation>
    </message>
    <message>
        <source>Text file (*.TXT)</source>
        <translation>Textdatei (*.TXT)</translation>
    </message>
    <message>
        <source>The user guide is not installed: %1</source>
        <translation>Das Benutzerhandbuch ist nicht installiert: %1</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;: it is neither text (%2) nor a Palm database (%3)</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden: Sie ist weder Text (%2) noch eine Palm-Datenbank (%3)</translation>
    </message>
    <message>
        <source>The user guide cannot be replaced: please choose another name.</source>
        <translation>Das Benutzerhandbuch kann nicht ersetzt werden: Bitte wählen Sie einen anderen Namen.</translation>
    </message>
</context>
<context>
    <name>TfrmSettings</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Default doc directory:</source>
        <translation>Standardordner für Dokumente:</translation>
    </message>
    <message>
        <source>Select...</source>
        <translation>Auswählen...</translation>
    </message>
    <message>
        <source>Default font:</source>
        <translation>Standardschrift:</translation>
    </message>
    <message>
        <source>Background color: </source>
        <translation>Hintergrundfarbe: </translation>
    </message>
    <message>
        <source>Start in Edit mode</source>
        <translation>Im Bearbeitungsmodus starten</translation>
    </message>
    <message>
        <source>Scan for Bookmarks on open</source>
        <translation>Beim Öffnen nach Lesezeichen suchen</translation>
    </message>
    <message>
        <source>Integrate with Palm Desktop</source>
        <translation>In Palm Desktop einbinden</translation>
    </message>
    <message>
        <source>E-book code page:</source>
        <translation>Codepage der E-Books:</translation>
    </message>
    <message>
        <source>Print margins (inches)</source>
        <translation>Druckränder (Zoll)</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>Oben:</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>Links:</translation>
    </message>
    <message>
        <source>Bottom:</source>
        <translation>Unten:</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>Rechts:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Select default Doc directory</source>
        <translation>Standardordner für Dokumente auswählen</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>„%1“ ist keine gültige Gleitkommazahl</translation>
    </message>
</context>
<context>
    <name>TfrmUser</name>
    <message>
        <source>Install Doc</source>
        <translation>Dokument installieren</translation>
    </message>
    <message>
        <source>Select user:</source>
        <translation>Benutzer auswählen:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 was not queued: there is no Palm Desktop user</source>
        <translation>%1 wurde nicht zur Installation vorgemerkt: Es gibt keinen Palm-Desktop-Benutzer</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Reads and edits Palm Doc e-books (.pdb, .prc) and text files.</source>
        <translation>Liest und bearbeitet Palm-Doc-E-Books (.pdb, .prc) und Textdateien.</translation>
    </message>
    <message>
        <source>Started by the Palm Desktop software, as its add-on.</source>
        <translation>Vom Palm Desktop als dessen Erweiterung gestartet.</translation>
    </message>
    <message>
        <source>The e-book or text file to open.</source>
        <translation>Das zu öffnende E-Book oder die zu öffnende Textdatei.</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[DATEI]</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
</context>
</TS>
