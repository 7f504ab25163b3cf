<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AppConsts</name>
    <message>
        <source>Brindle INI Editor</source>
        <translation>Brindle INI Editor</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Laden</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>Open INI File</source>
        <translation>INI-Datei öffnen</translation>
    </message>
    <message>
        <source>Save INI File</source>
        <translation>INI-Datei speichern</translation>
    </message>
    <message>
        <source>Configuration Settings (*.ini)|*.ini|Text File (*.txt)|*.txt|Any File (*.*)|*.*</source>
        <translation>Konfigurationseinstellungen (*.ini)|*.ini|Textdatei (*.txt)|*.txt|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Config files (*.ini *.conf *.cfg *.cnf *.desktop *.properties *.service *.socket *.timer *.target *.path *.mount *.network *.netdev *.link *.repo)</source>
        <translation>Konfigurationsdateien (*.ini *.conf *.cfg *.cnf *.desktop *.properties *.service *.socket *.timer *.target *.path *.mount *.network *.netdev *.link *.repo)</translation>
    </message>
    <message>
        <source>Display &amp;Hierarchical INI data (e.g., Item.Name)</source>
        <translation>INI-Daten &amp;hierarchisch anzeigen (z. B. Item.Name)</translation>
    </message>
    <message>
        <source>&amp;Names are Read Only</source>
        <translation>&amp;Namen sind schreibgeschützt</translation>
    </message>
    <message>
        <source>Allow Add/Delete &amp;Rows (INS and CTRL-DEL)</source>
        <translation>&amp;Zeilen hinzufügen/löschen (Einfg und Strg+Entf)</translation>
    </message>
    <message>
        <source>Display Column &amp;Titles</source>
        <translation>Spalten&amp;titel anzeigen</translation>
    </message>
    <message>
        <source>&amp;Keep the file&apos;s layout (sections, comments, blank lines)</source>
        <translation>Datei&amp;aufbau beibehalten (Abschnitte, Kommentare, Leerzeilen)</translation>
    </message>
    <message>
        <source>Col: </source>
        <translation>Spalte: </translation>
    </message>
    <message>
        <source>Row: </source>
        <translation>Zeile: </translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation>Dateizeile %1</translation>
    </message>
    <message>
        <source>The file &quot;%s&quot; contains a NUL byte at byte offset %d. Only the text before it was loaded; saving the file will drop the rest.</source>
        <translation>Die Datei „%s“ enthält an Byte-Position %d ein NUL-Byte. Nur der Text davor wurde geladen; beim Speichern geht der Rest verloren.</translation>
    </message>
    <message>
        <source>The file &quot;%s&quot; contains a NUL byte at byte offset %d. Only the text before it was loaded; saving the file writes the rest back unchanged.</source>
        <translation>Die Datei „%s“ enthält an Byte-Position %d ein NUL-Byte. Nur der Text davor wurde geladen; beim Speichern wird der Rest unverändert zurückgeschrieben.</translation>
    </message>
    <message>
        <source>The UTF-16 file &quot;%s&quot; ends in a single byte at byte offset %d, which is not a whole character. Only the text before it was loaded; saving the file will drop that byte.</source>
        <translation>Die UTF-16-Datei „%s“ endet an Byte-Position %d mit einem einzelnen Byte, das kein ganzes Zeichen ist. Nur der Text davor wurde geladen; beim Speichern geht dieses Byte verloren.</translation>
    </message>
    <message>
        <source>%s - %s</source>
        <translation>%s – %s</translation>
    </message>
    <message>
        <source> (read-only)</source>
        <translation> (schreibgeschützt)</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation>Der Ordner „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Save changes to %s?</source>
        <translation>Änderungen an %s speichern?</translation>
    </message>
    <message>
        <source>Changes that are not saved are lost.</source>
        <translation>Nicht gespeicherte Änderungen gehen verloren.</translation>
    </message>
    <message>
        <source>No changes to save.</source>
        <translation>Keine Änderungen zu speichern.</translation>
    </message>
    <message>
        <source>%s was changed on disk since it was loaded or saved.</source>
        <translation>%s wurde auf dem Datenträger geändert, seit die Datei geladen oder gespeichert wurde.</translation>
    </message>
    <message>
        <source>Overwrite it with the text in the editor, or load it again and give up the changes made here?</source>
        <translation>Mit dem Text im Editor überschreiben oder neu laden und die hier gemachten Änderungen verwerfen?</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>Ü&amp;berschreiben</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Neu laden</translation>
    </message>
    <message>
        <source>%s was cut at a NUL byte when it was loaded. Saving it drops the %s bytes from there on.</source>
        <translation>%s wurde beim Laden an einem NUL-Byte abgeschnitten. Beim Speichern gehen die %s Bytes ab dieser Stelle verloren.</translation>
    </message>
    <message>
        <source>%s ended in a single byte that is not a whole UTF-16 character when it was loaded. Saving it drops that byte.</source>
        <translation>%s endete beim Laden mit einem einzelnen Byte, das kein ganzes UTF-16-Zeichen ist. Beim Speichern geht dieses Byte verloren.</translation>
    </message>
    <message>
        <source>Save the file without them?</source>
        <translation>Die Datei ohne sie speichern?</translation>
    </message>
    <message>
        <source>Saving %s writes about %s; the file had %s when it was loaded.</source>
        <translation>Beim Speichern von %s werden etwa %s geschrieben; beim Laden hatte die Datei %s.</translation>
    </message>
    <message>
        <source>In this format every item is a line of its own that repeats the names of all its parents. Save it anyway?</source>
        <translation>In diesem Format ist jeder Eintrag eine eigene Zeile, die die Namen aller übergeordneten Einträge wiederholt. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>The text holds characters that cannot be stored in %s; save the file as UTF-8?</source>
        <translation>Der Text enthält Zeichen, die sich in %s nicht speichern lassen. Die Datei als UTF-8 speichern?</translation>
    </message>
    <message>
        <source>Save as &amp;UTF-8</source>
        <translation>Als &amp;UTF-8 speichern</translation>
    </message>
    <message>
        <source>%s is %s large. Loading it takes at least as much memory and may take a long time.</source>
        <translation>%s ist %s groß. Das Laden braucht mindestens ebenso viel Arbeitsspeicher und kann lange dauern.</translation>
    </message>
    <message>
        <source>Load it anyway?</source>
        <translation>Trotzdem laden?</translation>
    </message>
    <message>
        <source>A save of %s did not finish (the program ended or the power failed while the file was written). The file may hold part of the new text and part of the old.</source>
        <translation>Das Speichern von %s wurde nicht abgeschlossen (das Programm wurde beendet oder der Strom fiel aus, während die Datei geschrieben wurde). Die Datei enthält möglicherweise teils den neuen und teils den alten Text.</translation>
    </message>
    <message>
        <source>Its old content was kept in &quot;%s&quot;.

Restore puts the old content back and loads it (what the file holds now is lost). Open As It Is loads the file as it is now and deletes the copy. Cancel loads nothing and leaves both as they are.</source>
        <translation>Ihr alter Inhalt wurde in „%s“ aufbewahrt.

„Wiederherstellen“ stellt den alten Inhalt wieder her und lädt ihn (was die Datei jetzt enthält, geht verloren). „Unverändert öffnen“ lädt die Datei, wie sie jetzt ist, und löscht die Kopie. „Abbrechen“ lädt nichts und lässt beide, wie sie sind.</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Open As It Is</source>
        <translation>&amp;Unverändert öffnen</translation>
    </message>
    <message>
        <source>Cut at a NUL byte: %s bytes not loaded</source>
        <translation>An einem NUL-Byte abgeschnitten: %s Bytes nicht geladen</translation>
    </message>
    <message>
        <source>Odd last byte not loaded</source>
        <translation>Einzelnes Byte am Ende nicht geladen</translation>
    </message>
    <message>
        <source>Saving here rewrites the file&apos;s layout.</source>
        <translation>Speichern ändert den Dateiaufbau.</translation>
    </message>
    <message>
        <source>Saving %s in this mode rewrites its comments, sections, blank lines or line ends.</source>
        <translation>Beim Speichern in diesem Modus werden Kommentare, Abschnitte, Leerzeilen oder Zeilenenden von %s neu geschrieben.</translation>
    </message>
    <message>
        <source>Keep the file&apos;s la&amp;yout</source>
        <translation>Aufbau bei&amp;behalten</translation>
    </message>
    <message>
        <source>&amp;Dismiss</source>
        <translation>A&amp;usblenden</translation>
    </message>
    <message>
        <source>%s has changed on disk.</source>
        <translation>%s wurde auf dem Datenträger geändert.</translation>
    </message>
    <message>
        <source>%s is no longer on disk.</source>
        <translation>%s ist nicht mehr auf dem Datenträger vorhanden.</translation>
    </message>
    <message>
        <source>R&amp;eload</source>
        <translation>N&amp;eu laden</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>&amp;Ignorieren</translation>
    </message>
    <message>
        <source>Recent &amp;Files</source>
        <translation>Letzte &amp;Dateien</translation>
    </message>
    <message>
        <source>&amp;Clear the List</source>
        <translation>&amp;Liste leeren</translation>
    </message>
    <message>
        <source>&quot;%s&quot; cannot be found. It was removed from the recent files.</source>
        <translation>„%s“ wurde nicht gefunden und aus den letzten Dateien entfernt.</translation>
    </message>
    <message>
        <source>An editor for INI files and other Name=Value text files.</source>
        <translation>Ein Editor für INI-Dateien und andere Textdateien aus Name=Wert-Zeilen.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>The file to load.</source>
        <translation>Die zu ladende Datei.</translation>
    </message>
    <message>
        <source>[file]</source>
        <translation>[Datei]</translation>
    </message>
    <message>
        <source>Only one file can be loaded at a time.</source>
        <translation>Es kann nur eine Datei auf einmal geladen werden.</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <source>Next match (Enter, F3)</source>
        <translation>Nächster Treffer (Eingabe, F3)</translation>
    </message>
    <message>
        <source>Previous match (Shift+Enter, Shift+F3)</source>
        <translation>Vorheriger Treffer (Umschalt+Eingabe, Umschalt+F3)</translation>
    </message>
    <message>
        <source>Close (Escape)</source>
        <translation>Schließen (Esc)</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Reached the end, continued from the top</source>
        <translation>Ende erreicht, am Anfang fortgesetzt</translation>
    </message>
    <message>
        <source>Reached the top, continued from the bottom</source>
        <translation>Anfang erreicht, am Ende fortgesetzt</translation>
    </message>
    <message>
        <source>Comment &amp;Out</source>
        <translation>&amp;Auskommentieren</translation>
    </message>
    <message>
        <source>Turn &amp;On</source>
        <translation>&amp;Aktivieren</translation>
    </message>
    <message>
        <source>&amp;Show Commented-Out Settings</source>
        <translation>Auskommentierte Einstellungen an&amp;zeigen</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>The file&apos;s lines: a name and a value in each row</source>
        <translation>Die Zeilen der Datei: in jeder Zeile ein Name und ein Wert</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>Suchtext</translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>Vorheriger Treffer</translation>
    </message>
    <message>
        <source>Next match</source>
        <translation>Nächster Treffer</translation>
    </message>
    <message>
        <source>Close the find bar</source>
        <translation>Suchleiste schließen</translation>
    </message>
    <message>
        <source>File changed on disk</source>
        <translation>Datei auf dem Datenträger geändert</translation>
    </message>
    <message>
        <source>Layout notice</source>
        <translation>Hinweis zum Dateiaufbau</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>:/app/help.txt</source>
        <translation>:/app/help_de.txt</translation>
    </message>
    <message>
        <source>Value of %1</source>
        <translation>Wert von %1</translation>
    </message>
    <message>
        <source>Each line is a line of the value.</source>
        <translation>Jede Zeile ist eine Zeile des Werts.</translation>
    </message>
    <message>
        <source>These lines cannot go on over the file&apos;s continuation lines: a line that reads as a setting, a comment or a section, or a last line that ends in a backslash, would not stay part of the value.</source>
        <translation>Diese Zeilen lassen sich nicht als Fortsetzungszeilen der Datei schreiben: Eine Zeile, die sich als Einstellung, Kommentar oder Abschnitt liest, oder eine letzte Zeile, die mit einem Backslash endet, bliebe nicht Teil des Werts.</translation>
    </message>
    <message>
        <source>This file has no values over several lines, so the value must stay on one line.</source>
        <translation>Diese Datei hat keine Werte über mehrere Zeilen, daher muss der Wert in einer Zeile bleiben.</translation>
    </message>
</context>
<context>
    <name>KRegExConsts</name>
    <message>
        <source>Unexpected end of regular expression</source>
        <translation>Unerwartetes Ende des regulären Ausdrucks</translation>
    </message>
    <message>
        <source>Unexpected meta character found</source>
        <translation>Unerwartetes Metazeichen gefunden</translation>
    </message>
    <message>
        <source>Missing Close Parentheses</source>
        <translation>Schließende runde Klammer fehlt</translation>
    </message>
    <message>
        <source>Missing Close Bracket</source>
        <translation>Schließende eckige Klammer fehlt</translation>
    </message>
</context>
<context>
    <name>LxConsts</name>
    <message>
        <source>Property name is not unique: %s</source>
        <translation>Eigenschaftsname ist nicht eindeutig: %s</translation>
    </message>
    <message>
        <source>Property not found: %s</source>
        <translation>Eigenschaft nicht gefunden: %s</translation>
    </message>
    <message>
        <source>&quot;%s&quot; is not a valid property value</source>
        <translation>„%s“ ist kein gültiger Eigenschaftswert</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>Eigenschaft</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Miscellaneous</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Edit value</source>
        <translation>Wert bearbeiten</translation>
    </message>
    <message>
        <source>Add row</source>
        <translation>Zeile hinzufügen</translation>
    </message>
    <message>
        <source>Delete row</source>
        <translation>Zeile löschen</translation>
    </message>
    <message>
        <source>Move row</source>
        <translation>Zeile verschieben</translation>
    </message>
</context>
<context>
    <name>RtlConsts</name>
    <message>
        <source>List index out of bounds (%d)</source>
        <translation>Listenindex außerhalb des gültigen Bereichs (%d)</translation>
    </message>
    <message>
        <source>List capacity out of bounds (%d)</source>
        <translation>Listenkapazität außerhalb des gültigen Bereichs (%d)</translation>
    </message>
    <message>
        <source>Cannot assign a %s to a %s</source>
        <translation>Zuweisung von %s an %s nicht möglich</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%s&quot;. %s</source>
        <translation>Die Datei „%s“ kann nicht geöffnet werden. %s</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%s&quot;. %s</source>
        <translation>Die Datei „%s“ kann nicht angelegt werden. %s</translation>
    </message>
    <message>
        <source>Cannot remove file &quot;%s&quot;. %s</source>
        <translation>Die Datei „%s“ kann nicht entfernt werden. %s</translation>
    </message>
    <message>
        <source>Operation not allowed on sorted list</source>
        <translation>Operation auf einer sortierten Liste nicht erlaubt</translation>
    </message>
    <message>
        <source>String list does not allow duplicates</source>
        <translation>Die Zeichenkettenliste erlaubt keine Duplikate</translation>
    </message>
    <message>
        <source>Invalid property value</source>
        <translation>Ungültiger Eigenschaftswert</translation>
    </message>
    <message>
        <source>Resource %s not found</source>
        <translation>Ressource %s nicht gefunden</translation>
    </message>
    <message>
        <source>Grid index out of range</source>
        <translation>Rasterindex außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>Fixed column count must be less than column count</source>
        <translation>Die Anzahl fester Spalten muss kleiner als die Spaltenanzahl sein</translation>
    </message>
    <message>
        <source>Fixed row count must be less than row count</source>
        <translation>Die Anzahl fester Zeilen muss kleiner als die Zeilenanzahl sein</translation>
    </message>
    <message>
        <source>Is a folder</source>
        <translation>Ist ein Ordner</translation>
    </message>
    <message>
        <source>Not a regular file but %s</source>
        <translation>Keine reguläre Datei, sondern %s</translation>
    </message>
    <message>
        <source>a FIFO (named pipe)</source>
        <translation>ein FIFO (benannte Pipe)</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>ein zeichenorientiertes Gerät</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>ein blockorientiertes Gerät</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>ein symbolischer Link</translation>
    </message>
    <message>
        <source>a special file</source>
        <translation>eine Spezialdatei</translation>
    </message>
    <message>
        <source>The folder cannot be written, and there is no cache folder for the new content or a copy of the old</source>
        <translation>In den Ordner kann nicht geschrieben werden, und es gibt keinen Zwischenspeicherordner für den neuen Inhalt oder eine Kopie des alten</translation>
    </message>
    <message>
        <source>Another file was put in its place while it was being saved</source>
        <translation>Während des Speicherns wurde eine andere Datei an ihre Stelle gesetzt</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>StructuresConsts</name>
    <message>
        <source>List is empty</source>
        <translation>Die Liste ist leer</translation>
    </message>
    <message>
        <source>Error assigning %s to %s</source>
        <translation>Fehler beim Zuweisen von %s an %s</translation>
    </message>
</context>
</TS>
