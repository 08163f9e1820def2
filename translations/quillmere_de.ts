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
