<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Warning:</source>
        <translation>Warnung:</translation>
    </message>
    <message>
        <source>Invalid command-line switches detected:</source>
        <translation>Ungültige Befehlszeilenschalter gefunden:</translation>
    </message>
    <message>
        <source>Try /? or /h for help.</source>
        <translation>Hilfe mit /? oder /h.</translation>
    </message>
    <message>
        <source>Available command-line arguments:</source>
        <translation>Verfügbare Befehlszeilenargumente:</translation>
    </message>
    <message>
        <source>	- Show this help</source>
        <translation>	- Diese Hilfe anzeigen</translation>
    </message>
    <message>
        <source>	- Minmise after startup</source>
        <translation>	- Nach dem Start minimieren</translation>
    </message>
    <message>
        <source>	- Run after startup</source>
        <translation>	- Nach dem Start ausführen</translation>
    </message>
    <message>
        <source>Usage: %1 [SWITCH]...
Count the bytes sent and received and the time online of the connection that is up,
keep the totals across connections and runs, warn at limits, live in the tray.

  /?, /h, /help    show the list of switches in a message box
  /m, /min         hide the main window after start-up (Nettal stays in the tray)
  /r, /run         start monitoring after start-up
      --report     print the totals per period of the settings file and exit,
                     the current period with its estimate at the rate since it began
                     and, with a transfer limit, what is left and a daily budget:
        --period=day|week|month|year|billing  the periods (default month;
                     billing: the periodic reset&apos;s period, else calendar months)
        --json     as JSON (version 2, bytes and milliseconds, ISO 8601 dates)
        --csv      as CSV, like the history export
        --from DATE, --to DATE  only the records of these days (2024-03-31)
        --last N   only the N newest periods
        --top N    only the N periods with the most transfer, largest first
      --check      print which limit is exceeded and how far, and exit with 0
                     under every limit that is on, 1 over one, 2 on an error
      --status     print the state of monitoring in one line and exit, asked
                     from the running Nettal over the session bus
        --json     as one JSON object
      --file=PATH  with --report, --check or --status: read this settings file
      --help       display this help and exit
      --version    output version information and exit

--report, --check and --status open no window, need no display and write nothing.
Exit status: 0 done, 1 a file could not be read or holds a damaged record,
2 a wrong command line (--check: see above).
Switches are case-insensitive, except /?.
Settings and records: Nettal.ini in $XDG_CONFIG_HOME/nettal (~/.config/nettal);
a portable copy keeps it beside the executable (see nettal(1)).
</source>
        <translation>Aufruf: %1 [SCHALTER]...
Zählt die gesendeten und empfangenen Bytes und die Online-Zeit der bestehenden Verbindung,
führt die Summen über Verbindungen und Programmläufe hinweg, warnt bei Grenzwerten, lebt im Systembereich.

  /?, /h, /help    die Liste der Schalter in einem Meldungsfenster zeigen
  /m, /min         das Hauptfenster nach dem Start verbergen (Nettal bleibt im Systembereich)
  /r, /run         die Überwachung nach dem Start beginnen
      --report     die Summen je Zeitraum aus der Einstellungsdatei ausgeben und beenden,
                     der laufende Zeitraum mit seiner Schätzung bei der Rate seit seinem Beginn
                     und, mit einer Übertragungsgrenze, dem Rest und einem Tagesbudget:
        --period=day|week|month|year|billing  die Zeiträume (Vorgabe month;
                     billing: der Zeitraum des regelmäßigen Zurücksetzens, sonst Kalendermonate)
        --json     als JSON (Version 2, Bytes und Millisekunden, Datumsangaben nach ISO 8601)
        --csv      als CSV, wie der Export des Verlaufs
        --from DATE, --to DATE  nur die Einträge dieser Tage (2024-03-31)
        --last N   nur die N neuesten Zeiträume
        --top N    nur die N Zeiträume mit der meisten Übertragung, die größten zuerst
      --check      ausgeben, welche Grenze wie weit überschritten ist, und mit 0 beenden
                     unter jeder eingeschalteten Grenze, 1 über einer, 2 bei einem Fehler
      --status     den Zustand der Überwachung in einer Zeile ausgeben und beenden, erfragt
                     beim laufenden Nettal über den Sitzungsbus
        --json     als ein JSON-Objekt
      --file=PATH  mit --report, --check oder --status: diese Einstellungsdatei lesen
      --help       diese Hilfe anzeigen und beenden
      --version    Versionsinformation ausgeben und beenden

--report, --check und --status öffnen kein Fenster, brauchen keine Anzeige und schreiben nichts.
Rückgabewert: 0 erledigt, 1 eine Datei ist nicht lesbar oder enthält einen beschädigten Eintrag,
2 eine falsche Befehlszeile (--check: siehe oben).
Groß- und Kleinschreibung der Schalter ist gleichgültig, außer bei /?.
Einstellungen und Einträge: Nettal.ini in $XDG_CONFIG_HOME/nettal (~/.config/nettal);
eine portable Kopie hält sie neben dem Programm (siehe nettal(1)).
</translation>
    </message>
</context>
<context>
    <name>CommandLineTool</name>
    <message>
        <source>option &apos;%1&apos; needs a value; try &apos;nettal --help&apos;</source>
        <translation>Option &apos;%1&apos; braucht einen Wert; siehe &apos;nettal --help&apos;</translation>
    </message>
    <message>
        <source>unknown period &apos;%1&apos; (day, week, month, year or billing)</source>
        <translation>unbekannter Zeitraum &apos;%1&apos; (day, week, month, year oder billing)</translation>
    </message>
    <message>
        <source>option &apos;--file&apos; needs a file name</source>
        <translation>Option &apos;--file&apos; braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>unknown switch &apos;%1&apos;; try &apos;nettal --help&apos;</source>
        <translation>unbekannter Schalter &apos;%1&apos;; siehe &apos;nettal --help&apos;</translation>
    </message>
    <message>
        <source>&apos;--json&apos; and &apos;--csv&apos; cannot be combined</source>
        <translation>&apos;--json&apos; und &apos;--csv&apos; lassen sich nicht verbinden</translation>
    </message>
    <message>
        <source>&apos;--status&apos; takes only &apos;--json&apos; and &apos;--file&apos;</source>
        <translation>&apos;--status&apos; nimmt nur &apos;--json&apos; und &apos;--file&apos;</translation>
    </message>
    <message>
        <source>internal error: %1</source>
        <translation>interner Fehler: %1</translation>
    </message>
    <message>
        <source>switch &apos;%1&apos; given more than once; try &apos;nettal --help&apos;</source>
        <translation>Schalter &apos;%1&apos; mehr als einmal angegeben; siehe &apos;nettal --help&apos;</translation>
    </message>
    <message>
        <source>there is no session bus</source>
        <translation>es gibt keinen Sitzungsbus</translation>
    </message>
    <message>
        <source>the session bus does not answer</source>
        <translation>der Sitzungsbus antwortet nicht</translation>
    </message>
    <message>
        <source>it does not hold the name %1 on the session bus</source>
        <translation>es hat den Namen %1 auf dem Sitzungsbus nicht</translation>
    </message>
    <message>
        <source>the Nettal on the session bus does not answer within %1 s</source>
        <translation>das Nettal auf dem Sitzungsbus antwortet nicht innerhalb von %1 s</translation>
    </message>
    <message>
        <source>the answer on the session bus holds a value that does not fit</source>
        <translation>die Antwort auf dem Sitzungsbus enthält einen Wert, der nicht passt</translation>
    </message>
    <message>
        <source>the name %1 on the session bus belongs to the Nettal of %2</source>
        <translation>der Name %1 auf dem Sitzungsbus gehört dem Nettal von %2</translation>
    </message>
    <message>
        <source>a Nettal runs on %1 but does not answer (%2); the figures are those of the files</source>
        <translation>ein Nettal läuft mit %1, antwortet aber nicht (%2); die Zahlen sind die der Dateien</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs a date as 2024-03-31, not &apos;%2&apos;</source>
        <translation>Option &apos;%1&apos; braucht ein Datum wie 2024-03-31, nicht &apos;%2&apos;</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs a whole number of 1 or more, not &apos;%2&apos;</source>
        <translation>Option &apos;%1&apos; braucht eine ganze Zahl ab 1, nicht &apos;%2&apos;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; and &apos;%2&apos; cannot be combined</source>
        <translation>&apos;%1&apos; und &apos;%2&apos; lassen sich nicht verbinden</translation>
    </message>
    <message>
        <source>&apos;--report&apos;, &apos;--status&apos; or &apos;--check&apos; is needed; try &apos;nettal --help&apos;</source>
        <translation>&apos;--report&apos;, &apos;--status&apos; oder &apos;--check&apos; fehlt; siehe &apos;nettal --help&apos;</translation>
    </message>
    <message>
        <source>&apos;--check&apos; takes only &apos;--file&apos;</source>
        <translation>&apos;--check&apos; nimmt nur &apos;--file&apos;</translation>
    </message>
    <message>
        <source>&apos;--from&apos; %1 is after &apos;--to&apos; %2</source>
        <translation>&apos;--from&apos; %1 liegt nach &apos;--to&apos; %2</translation>
    </message>
    <message>
        <source>&apos;--last&apos; and &apos;--top&apos; cannot be combined</source>
        <translation>&apos;--last&apos; und &apos;--top&apos; lassen sich nicht verbinden</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>Overflow</source>
        <translation>Überlauf</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
    <message>
        <source>Subscript out of range</source>
        <translation>Index außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>Invalid procedure call or argument</source>
        <translation>Ungültiger Prozeduraufruf oder ungültiges Argument</translation>
    </message>
    <message>
        <source>Error %1 (%2)</source>
        <translation>Fehler %1 (%2)</translation>
    </message>
    <message>
        <source>occured in function &quot;%1&quot;.</source>
        <translation>aufgetreten in Funktion &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Please contact the author for support.</source>
        <translation>Bitte wenden Sie sich an den Autor.</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Speicher</translation>
    </message>
    <message>
        <source>Internal error</source>
        <translation>Interner Fehler</translation>
    </message>
    <message>
        <source>Internal assertion failure!</source>
        <translation>Interne Zusicherung verletzt!</translation>
    </message>
    <message>
        <source>The function you&apos;ve requested is not (yet) implemented!</source>
        <translation>Die gewünschte Funktion ist (noch) nicht verfügbar!</translation>
    </message>
    <message>
        <source>Unhandled error.</source>
        <translation>Unbehandelter Fehler.</translation>
    </message>
    <message>
        <source>Error occured in: %1</source>
        <translation>Fehler aufgetreten in: %1</translation>
    </message>
    <message>
        <source>DateCalc: Assertion failure - Input is not of enum enDateCalc.</source>
        <translation>DateCalc: Zusicherung verletzt - Eingabe ist nicht vom Aufzählungstyp enDateCalc.</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation>Fehler beim Zugriff auf Pfad/Datei</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>Buffer too small.</source>
        <translation>Puffer zu klein.</translation>
    </message>
    <message>
        <source>Please select less files.</source>
        <translation>Bitte wählen Sie weniger Dateien.</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Speicher</translation>
    </message>
</context>
<context>
    <name>FileSystem</name>
    <message>
        <source>it is a FIFO, not a regular file</source>
        <translation>es ist ein FIFO, keine reguläre Datei</translation>
    </message>
    <message>
        <source>it is a socket, not a regular file</source>
        <translation>es ist ein Socket, keine reguläre Datei</translation>
    </message>
    <message>
        <source>it is a device, not a regular file</source>
        <translation>es ist ein Gerät, keine reguläre Datei</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>es ist ein symbolischer Link</translation>
    </message>
    <message>
        <source>it belongs to another user (uid %1)</source>
        <translation>es gehört einem anderen Benutzer (UID %1)</translation>
    </message>
    <message>
        <source>others may change it (mode %1)</source>
        <translation>andere dürfen es ändern (Modus %1)</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>Plaskit Nettal - History</source>
        <translation>Plaskit Nettal - Verlauf</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Verlauf</translation>
    </message>
    <message>
        <source>Show history graph</source>
        <translation>Verlaufsdiagramm zeigen</translation>
    </message>
    <message>
        <source>&amp;Statistics</source>
        <translation>&amp;Statistik</translation>
    </message>
    <message>
        <source>Show statistics overview</source>
        <translation>Statistikübersicht zeigen</translation>
    </message>
    <message>
        <source>Statistics (&amp;IP)</source>
        <translation>Statistik (&amp;IP)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>Close the history dialog</source>
        <translation>Das Verlaufsfenster schließen</translation>
    </message>
    <message>
        <source>Import/Setup:</source>
        <translation>Import/Einstellung:</translation>
    </message>
    <message>
        <source>Select the type (layout) of the chart</source>
        <translation>Die Art (Darstellung) des Diagramms wählen</translation>
    </message>
    <message>
        <source>Select the data type (representation) within the chart</source>
        <translation>Die Datenart (Aufbereitung) im Diagramm wählen</translation>
    </message>
    <message>
        <source>Select the transfer unit within the chart</source>
        <translation>Die Übertragungseinheit im Diagramm wählen</translation>
    </message>
    <message>
        <source>Select the type of data to show within the chart</source>
        <translation>Die im Diagramm gezeigten Daten wählen</translation>
    </message>
    <message>
        <source>Show &amp;X-lines</source>
        <translation>&amp;X-Linien zeigen</translation>
    </message>
    <message>
        <source>Show x-axis in detail (with more lines)</source>
        <translation>X-Achse genauer zeigen (mit mehr Linien)</translation>
    </message>
    <message>
        <source>Show &amp;Y-lines</source>
        <translation>&amp;Y-Linien zeigen</translation>
    </message>
    <message>
        <source>Show y-axis in detail (with more lines)</source>
        <translation>Y-Achse genauer zeigen (mit mehr Linien)</translation>
    </message>
    <message>
        <source>I&amp;mport...</source>
        <translation>I&amp;mportieren...</translation>
    </message>
    <message>
        <source>Import transfer from INI-file</source>
        <translation>Übertragung aus einer INI-Datei importieren</translation>
    </message>
    <message>
        <source>This shows the history (recorded so far) of the bytes sent/received or the duration</source>
        <translation>Dies zeigt den (bisher aufgezeichneten) Verlauf der gesendeten/empfangenen Bytes oder der Dauer</translation>
    </message>
    <message>
        <source>Complete log:</source>
        <translation>Vollständiges Protokoll:</translation>
    </message>
    <message>
        <source>This shows the complete list off all records within the INI file.</source>
        <translation>Dies zeigt die vollständige Liste aller Einträge der INI-Datei.</translation>
    </message>
    <message>
        <source>Current start:</source>
        <translation>Aktueller Start:</translation>
    </message>
    <message>
        <source>This shows the record at which the history graph starts.</source>
        <translation>Dies zeigt den Eintrag, mit dem das Verlaufsdiagramm beginnt.</translation>
    </message>
    <message>
        <source>Current stop:</source>
        <translation>Aktuelles Ende:</translation>
    </message>
    <message>
        <source>This shows the record at which the history graph stops.</source>
        <translation>Dies zeigt den Eintrag, mit dem das Verlaufsdiagramm endet.</translation>
    </message>
    <message>
        <source>Set st&amp;art</source>
        <translation>St&amp;art setzen</translation>
    </message>
    <message>
        <source>Set history start to selected record in list.</source>
        <translation>Den Beginn des Verlaufs auf den in der Liste gewählten Eintrag setzen.</translation>
    </message>
    <message>
        <source>Set st&amp;op</source>
        <translation>Ende se&amp;tzen</translation>
    </message>
    <message>
        <source>Set history stop to selected record in list.</source>
        <translation>Das Ende des Verlaufs auf den in der Liste gewählten Eintrag setzen.</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>Export records in list as CSV - file.</source>
        <translation>Die Einträge der Liste als CSV-Datei exportieren.</translation>
    </message>
    <message>
        <source>This is a list with all different IP addresses that have been recorded:</source>
        <translation>Dies ist eine Liste aller verschiedenen IP-Adressen, die aufgezeichnet wurden:</translation>
    </message>
    <message>
        <source>This is a list with different IP addresses that have been recorded.</source>
        <translation>Dies ist eine Liste der verschiedenen IP-Adressen, die aufgezeichnet wurden.</translation>
    </message>
    <message>
        <source>Sort by:</source>
        <translation>Sortieren nach:</translation>
    </message>
    <message>
        <source>&amp;Time</source>
        <translation>&amp;Zeit</translation>
    </message>
    <message>
        <source>Click to sort list with IP addresses by time recorded.</source>
        <translation>Klicken, um die Liste der IP-Adressen nach der Zeit der Aufzeichnung zu sortieren.</translation>
    </message>
    <message>
        <source>IP a&amp;ddress</source>
        <translation>IP-A&amp;dresse</translation>
    </message>
    <message>
        <source>Click to sort list with IP addresses by IP address.</source>
        <translation>Klicken, um die Liste der IP-Adressen nach IP-Adresse zu sortieren.</translation>
    </message>
    <message>
        <source>Ok to import recorded transfers from the</source>
        <translation>Aufgezeichnete Übertragungen aus der</translation>
    </message>
    <message>
        <source>INI-file located in the application folder?</source>
        <translation>INI-Datei im Programmordner importieren?</translation>
    </message>
    <message>
        <source>(Press &quot;No&quot; to select another file.)</source>
        <translation>(&quot;Nein&quot; drücken, um eine andere Datei zu wählen.)</translation>
    </message>
    <message>
        <source>Error: The INI-File does not contain any recorded transfers.</source>
        <translation>Fehler: Die INI-Datei enthält keine aufgezeichneten Übertragungen.</translation>
    </message>
    <message>
        <source>Start value was greater than stop value.</source>
        <translation>Der Startwert war größer als der Endwert.</translation>
    </message>
    <message>
        <source>Stop value has been adjusted to start value.</source>
        <translation>Der Endwert wurde an den Startwert angepasst.</translation>
    </message>
    <message>
        <source>History diagram has been updated.</source>
        <translation>Das Verlaufsdiagramm wurde aktualisiert.</translation>
    </message>
    <message>
        <source>Stop value was less than start value.</source>
        <translation>Der Endwert war kleiner als der Startwert.</translation>
    </message>
    <message>
        <source>Start value has been adjusted to stop value.</source>
        <translation>Der Startwert wurde an den Endwert angepasst.</translation>
    </message>
    <message>
        <source>CSV files *.csv|*.csv|All files *.*|*.*</source>
        <translation>CSV-Dateien *.csv|*.csv|Alle Dateien *.*|*.*</translation>
    </message>
    <message>
        <source>Export history as CSV...</source>
        <translation>Verlauf als CSV exportieren...</translation>
    </message>
    <message>
        <source>Assertion failure in function &quot;cmdExport_Click&quot;.</source>
        <translation>Zusicherung verletzt in Funktion &quot;cmdExport_Click&quot;.</translation>
    </message>
    <message>
        <source>All records have been successfully exported.</source>
        <translation>Alle Einträge wurden erfolgreich exportiert.</translation>
    </message>
    <message>
        <source>Data sent/received</source>
        <translation>Daten gesendet/empfangen</translation>
    </message>
    <message>
        <source>Data received</source>
        <translation>Daten empfangen</translation>
    </message>
    <message>
        <source>Data sent</source>
        <translation>Daten gesendet</translation>
    </message>
    <message>
        <source>Data total (received+sent)</source>
        <translation>Daten gesamt (empfangen+gesendet)</translation>
    </message>
    <message>
        <source>Duration of connections</source>
        <translation>Dauer der Verbindungen</translation>
    </message>
    <message>
        <source>transfer (bytes)</source>
        <translation>Übertragung (Bytes)</translation>
    </message>
    <message>
        <source>transfer (kilo-bytes)</source>
        <translation>Übertragung (Kilobytes)</translation>
    </message>
    <message>
        <source>transfer (mega-bytes)</source>
        <translation>Übertragung (Megabytes)</translation>
    </message>
    <message>
        <source>transfer (giga-bytes)</source>
        <translation>Übertragung (Gigabytes)</translation>
    </message>
    <message>
        <source>duration (milli-secs)</source>
        <translation>Dauer (Millisekunden)</translation>
    </message>
    <message>
        <source>duration (seconds)</source>
        <translation>Dauer (Sekunden)</translation>
    </message>
    <message>
        <source>duration (minutes)</source>
        <translation>Dauer (Minuten)</translation>
    </message>
    <message>
        <source>duration (hours)</source>
        <translation>Dauer (Stunden)</translation>
    </message>
    <message>
        <source>received</source>
        <translation>empfangen</translation>
    </message>
    <message>
        <source>sent</source>
        <translation>gesendet</translation>
    </message>
    <message>
        <source>received+sent</source>
        <translation>empfangen+gesendet</translation>
    </message>
    <message>
        <source>duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>connections</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>The data imported seems to be corrupt.</source>
        <translation>Die importierten Daten scheinen beschädigt zu sein.</translation>
    </message>
    <message>
        <source>Therefore it cannot be plotted.</source>
        <translation>Deshalb können sie nicht gezeichnet werden.</translation>
    </message>
    <message>
        <source>duration (percent)</source>
        <translation>Dauer (Prozent)</translation>
    </message>
    <message>
        <source>transfer (percent)</source>
        <translation>Übertragung (Prozent)</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Bytes sent</source>
        <translation>Bytes gesendet</translation>
    </message>
    <message>
        <source>Bytes rcvd</source>
        <translation>Bytes empf.</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>(no date)</source>
        <translation>(kein Datum)</translation>
    </message>
    <message>
        <source>(no time)</source>
        <translation>(keine Zeit)</translation>
    </message>
    <message>
        <source>[no IP logged]</source>
        <translation>[keine IP aufgezeichnet]</translation>
    </message>
    <message>
        <source>%1.) %2/%3 (%4) S:%5; R:%6 (IP: %7)</source>
        <translation>%1.) %2/%3 (%4) G:%5; E:%6 (IP: %7)</translation>
    </message>
    <message>
        <source>This records data:</source>
        <translation>Daten dieses Eintrags:</translation>
    </message>
    <message>
        <source>ID:  		</source>
        <translation>Nr.:  		</translation>
    </message>
    <message>
        <source>Date:		</source>
        <translation>Datum:		</translation>
    </message>
    <message>
        <source>Time:		</source>
        <translation>Zeit:		</translation>
    </message>
    <message>
        <source>Duration:  	</source>
        <translation>Dauer:  	</translation>
    </message>
    <message>
        <source>Bytes sent:	</source>
        <translation>Bytes gesendet:	</translation>
    </message>
    <message>
        <source>Bytes rcvd:	</source>
        <translation>Bytes empf.:	</translation>
    </message>
    <message>
        <source>IP address:	</source>
        <translation>IP-Adresse:	</translation>
    </message>
    <message>
        <source>[no IP addresses recorded]</source>
        <translation>[keine IP-Adressen aufgezeichnet]</translation>
    </message>
    <message>
        <source>plot as line</source>
        <translation>als Linie zeichnen</translation>
    </message>
    <message>
        <source>plot as bars</source>
        <translation>als Balken zeichnen</translation>
    </message>
    <message>
        <source>plot as area</source>
        <translation>als Fläche zeichnen</translation>
    </message>
    <message>
        <source>plot as step</source>
        <translation>als Stufen zeichnen</translation>
    </message>
    <message>
        <source>total transfer</source>
        <translation>gesamte Übertragung</translation>
    </message>
    <message>
        <source>differential transfer</source>
        <translation>Übertragung je Verbindung</translation>
    </message>
    <message>
        <source>percentual</source>
        <translation>prozentual</translation>
    </message>
    <message>
        <source>Rcvd and Sent</source>
        <translation>Empfangen und gesendet</translation>
    </message>
    <message>
        <source>Received only</source>
        <translation>Nur empfangen</translation>
    </message>
    <message>
        <source>Sent only</source>
        <translation>Nur gesendet</translation>
    </message>
    <message>
        <source>Total (rcvd+sent)</source>
        <translation>Gesamt (empf.+ges.)</translation>
    </message>
    <message>
        <source>By &amp;period</source>
        <translation>&amp;Nach Zeitraum</translation>
    </message>
    <message>
        <source>Show the totals per day, week, month, year or billing period</source>
        <translation>Die Summen je Tag, Woche, Monat, Jahr oder Abrechnungszeitraum zeigen</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> und %1 weitere</translation>
    </message>
    <message>
        <source>Warning: The INI-file lacks the &quot;DateStamp&quot; entries of records %1 (of %2).</source>
        <translation>Warnung: Der INI-Datei fehlen die &quot;DateStamp&quot;-Schlüssel der Einträge %1 (von %2).</translation>
    </message>
    <message>
        <source>All records that are there have been imported under their own numbers.</source>
        <translation>Alle vorhandenen Einträge wurden unter ihren eigenen Nummern importiert.</translation>
    </message>
    <message>
        <source>Chart &amp;layout:</source>
        <translation>Diagramm&amp;form:</translation>
    </message>
    <message>
        <source>&amp;Representation:</source>
        <translation>Da&amp;rstellung:</translation>
    </message>
    <message>
        <source>&amp;Unit:</source>
        <translation>Ein&amp;heit:</translation>
    </message>
    <message>
        <source>Data to sho&amp;w:</source>
        <translation>&amp;Gezeigte Daten:</translation>
    </message>
    <message>
        <source>History chart</source>
        <translation>Verlaufsdiagramm</translation>
    </message>
    <message>
        <source>The history cannot be opened: a part of the program is missing or damaged.</source>
        <translation>Der Verlauf kann nicht geöffnet werden: Ein Teil des Programms fehlt oder ist beschädigt.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Plaskit Nettal</source>
        <translation>Plaskit Nettal</translation>
    </message>
    <message>
        <source>Recorded transfers (amount and time):</source>
        <translation>Aufgezeichnete Übertragungen (Menge und Zeit):</translation>
    </message>
    <message>
        <source>Transer</source>
        <translation>Übertragung</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Empfangen</translation>
    </message>
    <message>
        <source>current (bytes):</source>
        <translation>aktuell (Bytes):</translation>
    </message>
    <message>
        <source>This shows the number of monitored bytes sent (current connection only)</source>
        <translation>Dies zeigt die Zahl der überwachten gesendeten Bytes (nur aktuelle Verbindung)</translation>
    </message>
    <message>
        <source>This shows the number of monitored bytes received (current connection only)</source>
        <translation>Dies zeigt die Zahl der überwachten empfangenen Bytes (nur aktuelle Verbindung)</translation>
    </message>
    <message>
        <source>total (bytes):</source>
        <translation>gesamt (Bytes):</translation>
    </message>
    <message>
        <source>This shows the number of monitored bytes sent since monitoring has been started (all connections)</source>
        <translation>Dies zeigt die Zahl der gesendeten Bytes, seit die Überwachung gestartet wurde (alle Verbindungen)</translation>
    </message>
    <message>
        <source>This shows the number of monitored bytes received since monitoring has been started (all connections)</source>
        <translation>Dies zeigt die Zahl der empfangenen Bytes, seit die Überwachung gestartet wurde (alle Verbindungen)</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Aktuell</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>hr:min:sec:ms</source>
        <translation>Std:Min:Sek:ms</translation>
    </message>
    <message>
        <source>This shows the duration of the active connection(s) since monitoring has been started (current connection only)</source>
        <translation>Dies zeigt die Dauer der aktiven Verbindung(en), seit die Überwachung gestartet wurde (nur aktuelle Verbindung)</translation>
    </message>
    <message>
        <source>This shows the duration of the active connection(s) since monitoring has been started (all connections)</source>
        <translation>Dies zeigt die Dauer der aktiven Verbindung(en), seit die Überwachung gestartet wurde (alle Verbindungen)</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>&amp;Available connection(s):</source>
        <translation>Verfügbare Verbindu&amp;ng(en):</translation>
    </message>
    <message>
        <source>This shows the connections that have been detected</source>
        <translation>Dies zeigt die gefundenen Verbindungen</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>Connect to the (currently) selected connection</source>
        <translation>Mit der (zurzeit) gewählten Verbindung verbinden</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>&amp;Trennen</translation>
    </message>
    <message>
        <source>Disconnect from all current connections</source>
        <translation>Alle bestehenden Verbindungen trennen</translation>
    </message>
    <message>
        <source>&amp;Statistics...</source>
        <translation>&amp;Statistik...</translation>
    </message>
    <message>
        <source>Show statistics about the current connection</source>
        <translation>Statistik der aktuellen Verbindung zeigen</translation>
    </message>
    <message>
        <source>Active connection to:</source>
        <translation>Aktive Verbindung mit:</translation>
    </message>
    <message>
        <source>This shows the currently active connection (if any)</source>
        <translation>Dies zeigt die zurzeit aktive Verbindung (falls vorhanden)</translation>
    </message>
    <message>
        <source>Monitoring: inactive</source>
        <translation>Überwachung: inaktiv</translation>
    </message>
    <message>
        <source>This shows the status of the monitoring activity</source>
        <translation>Dies zeigt den Zustand der Überwachung</translation>
    </message>
    <message>
        <source>Start &amp;Monitoring</source>
        <translation>Ü&amp;berwachung starten</translation>
    </message>
    <message>
        <source>This toggles the monitoring on or off</source>
        <translation>Dies schaltet die Überwachung ein oder aus</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Optionen...</translation>
    </message>
    <message>
        <source>This shows the options dialog to setup the application</source>
        <translation>Dies zeigt das Optionen-Fenster zum Einrichten des Programms</translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation>Verl&amp;auf...</translation>
    </message>
    <message>
        <source>This shows a history dialog to see past traffic</source>
        <translation>Dies zeigt ein Verlaufsfenster mit dem bisherigen Datenverkehr</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <source>This quits the application (and stops monitoring)</source>
        <translation>Dies beendet das Programm (und die Überwachung)</translation>
    </message>
    <message>
        <source>Warning: Monitoring is still active.</source>
        <translation>Warnung: Die Überwachung ist noch aktiv.</translation>
    </message>
    <message>
        <source>Please de-activate monitoring before quit.</source>
        <translation>Bitte beenden Sie die Überwachung vor dem Beenden.</translation>
    </message>
    <message>
        <source>Error: No connections are setup to connect to.</source>
        <translation>Fehler: Es sind keine Verbindungen zum Verbinden eingerichtet.</translation>
    </message>
    <message>
        <source>Error: No connection chosen to connect to.</source>
        <translation>Fehler: Es ist keine Verbindung gewählt.</translation>
    </message>
    <message>
        <source>(bytes):</source>
        <translation>(Bytes):</translation>
    </message>
    <message>
        <source>(KBytes):</source>
        <translation>(KBytes):</translation>
    </message>
    <message>
        <source>(MBytes):</source>
        <translation>(MBytes):</translation>
    </message>
    <message>
        <source>(GBytes):</source>
        <translation>(GBytes):</translation>
    </message>
    <message>
        <source>This shows the connections that have been detected
Back end: %1</source>
        <translation>Dies zeigt die gefundenen Verbindungen
Dienst: %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>Monitoring: active</source>
        <translation>Überwachung: aktiv</translation>
    </message>
    <message>
        <source>Stop &amp;Monitoring</source>
        <translation>Ü&amp;berwachung beenden</translation>
    </message>
    <message>
        <source>Warning: An active connection has been detected.</source>
        <translation>Warnung: Eine aktive Verbindung wurde gefunden.</translation>
    </message>
    <message>
        <source>If monitoring is stopped the transfer of this connection</source>
        <translation>Wird die Überwachung beendet, wird die Übertragung dieser Verbindung</translation>
    </message>
    <message>
        <source>will no longer be recorded.</source>
        <translation>nicht mehr aufgezeichnet.</translation>
    </message>
    <message>
        <source>Press OK to stop monitoring now.</source>
        <translation>OK drücken, um die Überwachung jetzt zu beenden.</translation>
    </message>
    <message>
        <source>current </source>
        <translation>aktuell </translation>
    </message>
    <message>
        <source>total </source>
        <translation>gesamt </translation>
    </message>
    <message>
        <source>Nothing is online: there is no connection to disconnect.</source>
        <translation>Nichts ist online: Es gibt keine Verbindung zum Trennen.</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Nettal</source>
        <translation>Nettal</translation>
    </message>
</context>
<context>
    <name>Monitor</name>
    <message>
        <source>Another %1 bytes transferred (%2MB were setup).</source>
        <translation>Weitere %1 Bytes übertragen (%2 MB waren eingestellt).</translation>
    </message>
    <message>
        <source>%1 bytes transferred in total.</source>
        <translation>%1 Bytes insgesamt übertragen.</translation>
    </message>
    <message>
        <source>Nettal - transfer ticker</source>
        <translation>Nettal - Übertragungsmeldung</translation>
    </message>
    <message>
        <source>Winsock.dll is not responding.</source>
        <translation>Winsock.dll antwortet nicht.</translation>
    </message>
    <message>
        <source>Windows Sockets version %1.%2 is not supported by winsock.dll</source>
        <translation>Windows Sockets Version %1.%2 wird von winsock.dll nicht unterstützt</translation>
    </message>
    <message>
        <source>This application requires a minimum of %1 supported sockets.</source>
        <translation>Dieses Programm benötigt mindestens %1 unterstützte Sockets.</translation>
    </message>
    <message>
        <source>Socket error %1 occurred in Cleanup.</source>
        <translation>Socket-Fehler %1 beim Aufräumen.</translation>
    </message>
    <message>
        <source>Windows sockets error %1</source>
        <translation>Windows-Sockets-Fehler %1</translation>
    </message>
    <message>
        <source>Are you really sure you want to reset the (overall) values?</source>
        <translation>Wollen Sie die (Gesamt-)Werte wirklich zurücksetzen?</translation>
    </message>
    <message>
        <source>The criteria to reset the transfer records has been reached.</source>
        <translation>Die Bedingung zum Zurücksetzen der Übertragungseinträge ist erfüllt.</translation>
    </message>
    <message>
        <source>However - An error occured while trying to create the backup-file.</source>
        <translation>Jedoch - Beim Anlegen der Sicherungsdatei ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Do you want to reset the transfers recorded anyway?</source>
        <translation>Wollen Sie die aufgezeichneten Übertragungen trotzdem zurücksetzen?</translation>
    </message>
    <message>
        <source>Monitoring has been started and an active connection with transfer has been detected.</source>
        <translation>Die Überwachung wurde gestartet und eine aktive Verbindung mit Übertragung wurde gefunden.</translation>
    </message>
    <message>
        <source>If you have already monitored this online-session with Nettal then</source>
        <translation>Wenn Sie diese Online-Sitzung bereits mit Nettal überwacht haben,</translation>
    </message>
    <message>
        <source>this may result in an unwanted offset of the recorded transfer.</source>
        <translation>kann dies zu einem unerwünschten Versatz der aufgezeichneten Übertragung führen.</translation>
    </message>
    <message>
        <source>Do you want to use (record) the this online-session (%1 bytes)?</source>
        <translation>Wollen Sie diese Online-Sitzung (%1 Bytes) übernehmen (aufzeichnen)?</translation>
    </message>
    <message>
        <source>(Press NO if you restarted Nettal.)</source>
        <translation>(NEIN drücken, wenn Sie Nettal neu gestartet haben.)</translation>
    </message>
    <message>
        <source>Error: Invalid DialIn entry provided.</source>
        <translation>Fehler: Ungültiger Einwahleintrag angegeben.</translation>
    </message>
    <message>
        <source>Error: Re-initialisation of RAS failed.</source>
        <translation>Fehler: Neuinitialisierung von RAS fehlgeschlagen.</translation>
    </message>
    <message>
        <source>DialIn process may have failed.</source>
        <translation>Die Einwahl ist möglicherweise fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Unknown error.</source>
        <translation>Unbekannter Fehler.</translation>
    </message>
    <message>
        <source>Error obtaining error message from system.</source>
        <translation>Fehler beim Abrufen der Fehlermeldung vom System.</translation>
    </message>
    <message>
        <source>Error: %1 failed with %2:</source>
        <translation>Fehler: %1 scheiterte mit %2:</translation>
    </message>
    <message>
        <source>Warning: Interfaces= in section RemoteAccess names interfaces that do not exist: %1.</source>
        <translation>Warnung: Interfaces= im Abschnitt RemoteAccess nennt Schnittstellen, die es nicht gibt: %1.</translation>
    </message>
    <message>
        <source>Nothing is counted for them until they appear.</source>
        <translation>Für sie wird nichts gezählt, bis sie erscheinen.</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Kilo-Bytes</source>
        <translation>Kilobytes</translation>
    </message>
    <message>
        <source>Mega-Bytes</source>
        <translation>Megabytes</translation>
    </message>
    <message>
        <source>Giga-Bytes</source>
        <translation>Gigabytes</translation>
    </message>
    <message>
        <source>Milli-Seconds</source>
        <translation>Millisekunden</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>middle of day</source>
        <translation>Mitte des Tages</translation>
    </message>
    <message>
        <source>middle of week</source>
        <translation>Mitte der Woche</translation>
    </message>
    <message>
        <source>middle of month</source>
        <translation>Mitte des Monats</translation>
    </message>
    <message>
        <source>middle of 1/4 year</source>
        <translation>Mitte des Quartals</translation>
    </message>
    <message>
        <source>middle of 1/2 year</source>
        <translation>Mitte des Halbjahrs</translation>
    </message>
    <message>
        <source>middle of year</source>
        <translation>Mitte des Jahres</translation>
    </message>
    <message>
        <source>end of day</source>
        <translation>Ende des Tages</translation>
    </message>
    <message>
        <source>end of week</source>
        <translation>Ende der Woche</translation>
    </message>
    <message>
        <source>end of month</source>
        <translation>Ende des Monats</translation>
    </message>
    <message>
        <source>end of 1/4 year</source>
        <translation>Ende des Quartals</translation>
    </message>
    <message>
        <source>end of 1/2 year</source>
        <translation>Ende des Halbjahrs</translation>
    </message>
    <message>
        <source>end of year</source>
        <translation>Ende des Jahres</translation>
    </message>
    <message>
        <source>Plaskit Nettal - Options</source>
        <translation>Plaskit Nettal - Optionen</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Apply settings and close the options dialog</source>
        <translation>Einstellungen übernehmen und das Optionen-Fenster schließen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>Discard any changes made to the settings and close the options dialog</source>
        <translation>Alle Änderungen an den Einstellungen verwerfen und das Optionen-Fenster schließen</translation>
    </message>
    <message>
        <source>Transfer limit, warnings...</source>
        <translation>Übertragungsgrenze, Warnungen...</translation>
    </message>
    <message>
        <source>&amp;Bytes:</source>
        <translation>&amp;Bytes:</translation>
    </message>
    <message>
        <source>Enable limitation of transfer (data in bytes)</source>
        <translation>Begrenzung der Übertragung einschalten (Daten in Bytes)</translation>
    </message>
    <message>
        <source>Set the limit (in bytes) the warning mechanisms become active (1048576 bytes = 1MB)</source>
        <translation>Die Grenze (in Bytes) einstellen, ab der die Warnungen wirken (1048576 Bytes = 1 MB)</translation>
    </message>
    <message>
        <source>T&amp;ime (hh:mm):</source>
        <translation>&amp;Zeit (hh:mm):</translation>
    </message>
    <message>
        <source>Enable limitation of duration (connection in time)</source>
        <translation>Begrenzung der Dauer einschalten (Verbindung in Zeit)</translation>
    </message>
    <message>
        <source>Set the limit (in hours) the warning mechanisms become active</source>
        <translation>Die Grenze (in Stunden) einstellen, ab der die Warnungen wirken</translation>
    </message>
    <message>
        <source>Set the limit (in seconds) the warning mechanisms become active</source>
        <translation>Die Grenze (in Sekunden) einstellen, ab der die Warnungen wirken</translation>
    </message>
    <message>
        <source>Action if limit has been reached:</source>
        <translation>Aktion bei Erreichen der Grenze:</translation>
    </message>
    <message>
        <source>Show a &amp;warning message</source>
        <translation>&amp;Warnmeldung zeigen</translation>
    </message>
    <message>
        <source>If enabled, a warning message is shown as soon as the transfer limit is reached</source>
        <translation>Wenn eingeschaltet, erscheint eine Warnmeldung, sobald die Übertragungsgrenze erreicht ist</translation>
    </message>
    <message>
        <source>&amp;Hang up connection</source>
        <translation>Verbindung &amp;trennen</translation>
    </message>
    <message>
        <source>If enabled, the current connection is being hang up (disconnected) as soon as the transfer limit is reached</source>
        <translation>Wenn eingeschaltet, wird die aktuelle Verbindung getrennt, sobald die Übertragungsgrenze erreicht ist</translation>
    </message>
    <message>
        <source>Transfer reset...</source>
        <translation>Zurücksetzen...</translation>
    </message>
    <message>
        <source>Reset transfer records &amp;every:</source>
        <translation>Einträge &amp;regelmäßig zurücksetzen:</translation>
    </message>
    <message>
        <source>Enable to reset the total (overall) transfers recorded at a specific period</source>
        <translation>Einschalten, um die aufgezeichneten (Gesamt-)Übertragungen in einem festen Abstand zurückzusetzen</translation>
    </message>
    <message>
        <source>Select when periodically to reset the recorded transfer...</source>
        <translation>Wählen, wann die aufgezeichnete Übertragung regelmäßig zurückgesetzt wird...</translation>
    </message>
    <message>
        <source>Make bac&amp;kup of records</source>
        <translation>&amp;Sicherung der Einträge anlegen</translation>
    </message>
    <message>
        <source>Enable to make a backup of all transfers recorded until reset</source>
        <translation>Einschalten, um vor dem Zurücksetzen alle aufgezeichneten Übertragungen zu sichern</translation>
    </message>
    <message>
        <source>Reset recorded transfer &amp;now</source>
        <translation>Aufzeichnung &amp;jetzt zurücksetzen</translation>
    </message>
    <message>
        <source>Reset the recorded transfer to 0 (data recorded so far will be lost!)</source>
        <translation>Die aufgezeichnete Übertragung auf 0 setzen (die bisher aufgezeichneten Daten gehen verloren!)</translation>
    </message>
    <message>
        <source>Show transfer in...</source>
        <translation>Übertragung zeigen in...</translation>
    </message>
    <message>
        <source>Select the unit of the (current) transfer</source>
        <translation>Die Einheit der (aktuellen) Übertragung wählen</translation>
    </message>
    <message>
        <source>(cu&amp;rrent conn.)</source>
        <translation>(a&amp;ktuelle Verb.)</translation>
    </message>
    <message>
        <source>Select the unit of the (overall, or total) transfer</source>
        <translation>Die Einheit der (gesamten) Übertragung wählen</translation>
    </message>
    <message>
        <source>(&amp;total conn.)</source>
        <translation>(&amp;gesamte Verb.)</translation>
    </message>
    <message>
        <source>StartUp behaviour...</source>
        <translation>Verhalten beim Start...</translation>
    </message>
    <message>
        <source>Run monitoring on &amp;startup</source>
        <translation>Überwachung beim Start &amp;einschalten</translation>
    </message>
    <message>
        <source>If enabled, monitoring is being started immediately after the application has been started</source>
        <translation>Wenn eingeschaltet, beginnt die Überwachung sofort nach dem Start des Programms</translation>
    </message>
    <message>
        <source>&amp;Minimise on startup</source>
        <translation>Beim Start &amp;minimieren</translation>
    </message>
    <message>
        <source>If enabled, the application is being minimised to systray after startup</source>
        <translation>Wenn eingeschaltet, wird das Programm nach dem Start in den Systembereich minimiert</translation>
    </message>
    <message>
        <source>Miscellanous...</source>
        <translation>Verschiedenes...</translation>
    </message>
    <message>
        <source>Refresh-interval (ms):</source>
        <translation>Abfrageabstand (ms):</translation>
    </message>
    <message>
        <source>This is to setup the timer interval the applications checks for bytes sent/received. This also controls the CPU usage.</source>
        <translation>Hier wird der Abstand eingestellt, in dem das Programm die gesendeten/empfangenen Bytes abfragt. Er bestimmt auch die CPU-Last.</translation>
    </message>
    <message>
        <source>&amp;Log IP addresses</source>
        <translation>&amp;IP-Adressen aufzeichnen</translation>
    </message>
    <message>
        <source>If enabled, the IP addresses of the connections are recorded (next to transfer)</source>
        <translation>Wenn eingeschaltet, werden die IP-Adressen der Verbindungen (neben der Übertragung) aufgezeichnet</translation>
    </message>
    <message>
        <source>Show tr&amp;ansfer ticker every:</source>
        <translation>Übertragungsmeldung &amp;alle:</translation>
    </message>
    <message>
        <source>If enabled, a transfer ticker will be shown within a specific interval</source>
        <translation>Wenn eingeschaltet, erscheint in einem festen Abstand eine Übertragungsmeldung</translation>
    </message>
    <message>
        <source>This is to setup the interval when a transfer ticker will be shown (in mega-bytes)</source>
        <translation>Hier wird der Abstand eingestellt, in dem eine Übertragungsmeldung erscheint (in Megabytes)</translation>
    </message>
    <message>
        <source>MB (ME/2K/XP only)</source>
        <translation>MB (nur ME/2K/XP)</translation>
    </message>
    <message>
        <source> hours</source>
        <translation> Stunden</translation>
    </message>
    <message>
        <source> minutes</source>
        <translation> Minuten</translation>
    </message>
    <message>
        <source>Show transfer in</source>
        <translation>Übertragung zeigen in</translation>
    </message>
</context>
<context>
    <name>PeriodKind</name>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Billing period</source>
        <translation>Abrechnungszeitraum</translation>
    </message>
</context>
<context>
    <name>PeriodReport</name>
    <message>
        <source>Usage by %1 of %2</source>
        <translation>Verbrauch je %1 aus %2</translation>
    </message>
    <message>
        <source>, with the totals not yet saved</source>
        <translation>, mit den noch nicht gespeicherten Summen</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Empfangen</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Online time</source>
        <translation>Online-Zeit</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Grenze</translation>
    </message>
    <message>
        <source>* current period; Limit: its share of the transfer limit of %1 bytes
</source>
        <translation>* aktueller Zeitraum; Grenze: sein Anteil an der Übertragungsgrenze von %1 Bytes
</translation>
    </message>
    <message>
        <source>* current period
</source>
        <translation>* aktueller Zeitraum
</translation>
    </message>
    <message>
        <source>Estimated</source>
        <translation>Geschätzt</translation>
    </message>
    <message>
        <source>Estimated: what the current period comes to at its end at the rate since it began
</source>
        <translation>Geschätzt: was der laufende Zeitraum bei der Rate seit seinem Beginn an seinem Ende erreicht
</translation>
    </message>
    <message>
        <source>Left of the transfer limit in the current period: %1 bytes, %2 bytes a day until %3
</source>
        <translation>Von der Übertragungsgrenze im laufenden Zeitraum übrig: %1 Bytes, %2 Bytes am Tag bis %3
</translation>
    </message>
</context>
<context>
    <name>PeriodTotals</name>
    <message>
        <source>(no date)</source>
        <translation>(kein Datum)</translation>
    </message>
</context>
<context>
    <name>PeriodView</name>
    <message>
        <source>Total the records by this period (billing period: the periodic reset&apos;s)</source>
        <translation>Die Einträge je Zeitraum summieren (Abrechnungszeitraum: der des regelmäßigen Zurücksetzens)</translation>
    </message>
    <message>
        <source>What the records counted in each period, newest first</source>
        <translation>Was die Einträge in jedem Zeitraum gezählt haben, neueste zuerst</translation>
    </message>
    <message>
        <source>Received and sent per period</source>
        <translation>Empfangen und gesendet je Zeitraum</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Received (%1)</source>
        <translation>Empfangen (%1)</translation>
    </message>
    <message>
        <source>Sent (%1)</source>
        <translation>Gesendet (%1)</translation>
    </message>
    <message>
        <source>Both (%1)</source>
        <translation>Beide (%1)</translation>
    </message>
    <message>
        <source>Online time</source>
        <translation>Online-Zeit</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Grenze</translation>
    </message>
    <message>
        <source>The current period, with the totals of this run not yet saved</source>
        <translation>Der aktuelle Zeitraum, mit den noch nicht gespeicherten Summen dieses Laufs</translation>
    </message>
    <message>
        <source>Current period: %1 of the transfer limit</source>
        <translation>Aktueller Zeitraum: %1 der Übertragungsgrenze</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Empfangen</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>Totals &amp;by:</source>
        <translation>Summen &amp;je:</translation>
    </message>
    <message>
        <source>Estimated (%1)</source>
        <translation>Geschätzt (%1)</translation>
    </message>
    <message>
        <source>What the period comes to at its end at the rate since it began</source>
        <translation>Was der Zeitraum bei der Rate seit seinem Beginn an seinem Ende erreicht</translation>
    </message>
    <message>
        <source>; %1 %2 left, %3 %2 a day until %4</source>
        <translation>; %1 %2 übrig, %3 %2 am Tag bis %4</translation>
    </message>
    <message>
        <source>Totals per period</source>
        <translation>Summen je Zeitraum</translation>
    </message>
</context>
<context>
    <name>RasError</name>
    <message>
        <source>The connection handle is not valid.</source>
        <translation>Das Verbindungshandle ist ungültig.</translation>
    </message>
    <message>
        <source>The port is already in use.</source>
        <translation>Der Anschluss wird bereits verwendet.</translation>
    </message>
    <message>
        <source>The buffer passed is too small for the answer.</source>
        <translation>Der übergebene Puffer ist für die Antwort zu klein.</translation>
    </message>
    <message>
        <source>The information given for the connection is not correct.</source>
        <translation>Die Angaben zur Verbindung sind nicht korrekt.</translation>
    </message>
    <message>
        <source>The port is not connected.</source>
        <translation>Der Anschluss ist nicht verbunden.</translation>
    </message>
    <message>
        <source>The device does not exist.</source>
        <translation>Das Gerät existiert nicht.</translation>
    </message>
    <message>
        <source>The device type does not exist.</source>
        <translation>Der Gerätetyp existiert nicht.</translation>
    </message>
    <message>
        <source>The buffer passed is not valid.</source>
        <translation>Der übergebene Puffer ist ungültig.</translation>
    </message>
    <message>
        <source>The port was not found.</source>
        <translation>Der Anschluss wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The connection is already being closed.</source>
        <translation>Die Verbindung wird bereits getrennt.</translation>
    </message>
    <message>
        <source>The port is not open.</source>
        <translation>Der Anschluss ist nicht geöffnet.</translation>
    </message>
    <message>
        <source>The port was disconnected.</source>
        <translation>Der Anschluss wurde getrennt.</translation>
    </message>
    <message>
        <source>The list of connection entries could not be opened.</source>
        <translation>Die Liste der Verbindungseinträge konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The list of connection entries could not be read.</source>
        <translation>Die Liste der Verbindungseinträge konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>There is no connection entry of that name.</source>
        <translation>Es gibt keinen Verbindungseintrag mit diesem Namen.</translation>
    </message>
    <message>
        <source>The list of connection entries could not be written.</source>
        <translation>Die Liste der Verbindungseinträge konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The list of connection entries holds invalid data.</source>
        <translation>Die Liste der Verbindungseinträge enthält ungültige Daten.</translation>
    </message>
    <message>
        <source>The connection was closed.</source>
        <translation>Die Verbindung wurde getrennt.</translation>
    </message>
    <message>
        <source>The remote side closed the connection.</source>
        <translation>Die Gegenstelle hat die Verbindung getrennt.</translation>
    </message>
    <message>
        <source>The connection was closed because the device failed.</source>
        <translation>Die Verbindung wurde getrennt, weil das Gerät ausgefallen ist.</translation>
    </message>
    <message>
        <source>The connection was closed by the user.</source>
        <translation>Die Verbindung wurde vom Benutzer getrennt.</translation>
    </message>
    <message>
        <source>The size of the record passed is not known.</source>
        <translation>Die Größe des übergebenen Datensatzes ist unbekannt.</translation>
    </message>
    <message>
        <source>The device is in use or not set up for connecting.</source>
        <translation>Das Gerät wird verwendet oder ist nicht für Verbindungen eingerichtet.</translation>
    </message>
    <message>
        <source>An unknown remote-access error occurred.</source>
        <translation>Ein unbekannter DFÜ-Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>The device attached to the port is not the one expected.</source>
        <translation>Am Anschluss hängt nicht das erwartete Gerät.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>Die Anfrage hat das Zeitlimit überschritten.</translation>
    </message>
    <message>
        <source>An internal authentication error occurred.</source>
        <translation>Bei der Authentifizierung ist ein interner Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>The account may not connect at this time of day.</source>
        <translation>Das Konto darf sich zu dieser Tageszeit nicht verbinden.</translation>
    </message>
    <message>
        <source>The account is disabled.</source>
        <translation>Das Konto ist deaktiviert.</translation>
    </message>
    <message>
        <source>The password of the account has expired.</source>
        <translation>Das Kennwort des Kontos ist abgelaufen.</translation>
    </message>
    <message>
        <source>The account has no permission to connect.</source>
        <translation>Das Konto hat keine Berechtigung, sich zu verbinden.</translation>
    </message>
    <message>
        <source>The remote server does not respond.</source>
        <translation>Der entfernte Server antwortet nicht.</translation>
    </message>
    <message>
        <source>The device reported an error.</source>
        <translation>Das Gerät hat einen Fehler gemeldet.</translation>
    </message>
    <message>
        <source>The device gave an answer that was not understood.</source>
        <translation>Das Gerät hat eine unverständliche Antwort gegeben.</translation>
    </message>
    <message>
        <source>A file needed for the connection could not be opened.</source>
        <translation>Eine für die Verbindung nötige Datei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The device did not answer.</source>
        <translation>Das Gerät hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>The device type is not known.</source>
        <translation>Der Gerätetyp ist unbekannt.</translation>
    </message>
    <message>
        <source>There is not enough memory for the connection.</source>
        <translation>Für die Verbindung ist nicht genug Speicher vorhanden.</translation>
    </message>
    <message>
        <source>The port is not set up for connecting.</source>
        <translation>Der Anschluss ist nicht für Verbindungen eingerichtet.</translation>
    </message>
    <message>
        <source>The device is not ready.</source>
        <translation>Das Gerät ist nicht bereit.</translation>
    </message>
    <message>
        <source>The connection was lost.</source>
        <translation>Die Verbindung ist abgebrochen.</translation>
    </message>
    <message>
        <source>The line is busy.</source>
        <translation>Die Leitung ist besetzt.</translation>
    </message>
    <message>
        <source>A person answered instead of a modem.</source>
        <translation>Statt eines Modems hat eine Person geantwortet.</translation>
    </message>
    <message>
        <source>The remote side does not answer.</source>
        <translation>Die Gegenstelle antwortet nicht.</translation>
    </message>
    <message>
        <source>No carrier was detected.</source>
        <translation>Es wurde kein Trägersignal erkannt.</translation>
    </message>
    <message>
        <source>There is no dial tone.</source>
        <translation>Es gibt kein Freizeichen.</translation>
    </message>
    <message>
        <source>The user name or the password was not accepted.</source>
        <translation>Der Benutzername oder das Kennwort wurde nicht angenommen.</translation>
    </message>
    <message>
        <source>The port or the device failed.</source>
        <translation>Der Anschluss oder das Gerät ist ausgefallen.</translation>
    </message>
    <message>
        <source>The device does not support the speed set.</source>
        <translation>Das Gerät unterstützt die eingestellte Geschwindigkeit nicht.</translation>
    </message>
    <message>
        <source>The device gave an unexpected answer.</source>
        <translation>Das Gerät hat eine unerwartete Antwort gegeben.</translation>
    </message>
    <message>
        <source>The connection needs input from the user.</source>
        <translation>Die Verbindung benötigt eine Eingabe des Benutzers.</translation>
    </message>
    <message>
        <source>The callback number is not valid.</source>
        <translation>Die Rückrufnummer ist ungültig.</translation>
    </message>
    <message>
        <source>The authentication is in an invalid state.</source>
        <translation>Die Authentifizierung ist in einem ungültigen Zustand.</translation>
    </message>
    <message>
        <source>The account has expired.</source>
        <translation>Das Konto ist abgelaufen.</translation>
    </message>
    <message>
        <source>The password could not be changed.</source>
        <translation>Das Kennwort konnte nicht geändert werden.</translation>
    </message>
    <message>
        <source>Data was lost on the line (overrun).</source>
        <translation>Auf der Leitung gingen Daten verloren (Überlauf).</translation>
    </message>
    <message>
        <source>The remote-access service is not available.</source>
        <translation>Der DFÜ-Dienst ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>The line has too many errors.</source>
        <translation>Die Leitung hat zu viele Fehler.</translation>
    </message>
    <message>
        <source>The network address settings are not usable.</source>
        <translation>Die Einstellungen der Netzwerkadresse sind nicht verwendbar.</translation>
    </message>
    <message>
        <source>No network address could be assigned.</source>
        <translation>Es konnte keine Netzwerkadresse zugewiesen werden.</translation>
    </message>
    <message>
        <source>The link negotiation (PPP) timed out.</source>
        <translation>Die Verbindungsaushandlung (PPP) hat das Zeitlimit überschritten.</translation>
    </message>
    <message>
        <source>The remote side ended the link negotiation (PPP).</source>
        <translation>Die Gegenstelle hat die Verbindungsaushandlung (PPP) beendet.</translation>
    </message>
    <message>
        <source>No network protocol could be agreed on (PPP).</source>
        <translation>Es konnte kein Netzwerkprotokoll vereinbart werden (PPP).</translation>
    </message>
    <message>
        <source>The remote side does not answer the link negotiation (PPP).</source>
        <translation>Die Gegenstelle antwortet nicht auf die Verbindungsaushandlung (PPP).</translation>
    </message>
    <message>
        <source>An invalid packet arrived during the link negotiation (PPP).</source>
        <translation>Während der Verbindungsaushandlung (PPP) kam ein ungültiges Paket an.</translation>
    </message>
    <message>
        <source>The phone number is too long.</source>
        <translation>Die Telefonnummer ist zu lang.</translation>
    </message>
    <message>
        <source>The link negotiation (PPP) does not come to an agreement.</source>
        <translation>Die Verbindungsaushandlung (PPP) kommt zu keiner Einigung.</translation>
    </message>
    <message>
        <source>The remote side rejected a protocol of the link negotiation (PPP).</source>
        <translation>Die Gegenstelle hat ein Protokoll der Verbindungsaushandlung (PPP) abgelehnt.</translation>
    </message>
    <message>
        <source>The remote side ended the link (PPP LCP).</source>
        <translation>Die Gegenstelle hat die Verbindung beendet (PPP LCP).</translation>
    </message>
    <message>
        <source>The remote side rejected the network address asked for (PPP).</source>
        <translation>Die Gegenstelle hat die gewünschte Netzwerkadresse abgelehnt (PPP).</translation>
    </message>
    <message>
        <source>The remote side ended the network protocol (PPP NCP).</source>
        <translation>Die Gegenstelle hat das Netzwerkprotokoll beendet (PPP NCP).</translation>
    </message>
    <message>
        <source>The line loops back to this computer (PPP).</source>
        <translation>Die Leitung führt zu diesem Computer zurück (PPP).</translation>
    </message>
    <message>
        <source>The remote side assigned no network address (PPP).</source>
        <translation>Die Gegenstelle hat keine Netzwerkadresse zugewiesen (PPP).</translation>
    </message>
    <message>
        <source>The logon credentials cannot be used for this connection.</source>
        <translation>Die Anmeldedaten können für diese Verbindung nicht verwendet werden.</translation>
    </message>
    <message>
        <source>This computer cannot encrypt the connection as required.</source>
        <translation>Dieser Computer kann die Verbindung nicht wie verlangt verschlüsseln.</translation>
    </message>
    <message>
        <source>The remote side cannot encrypt the connection as required.</source>
        <translation>Die Gegenstelle kann die Verbindung nicht wie verlangt verschlüsseln.</translation>
    </message>
    <message>
        <source>The remote side requires an encryption this computer does not offer.</source>
        <translation>Die Gegenstelle verlangt eine Verschlüsselung, die dieser Computer nicht bietet.</translation>
    </message>
    <message>
        <source>The connection could not be closed.</source>
        <translation>Die Verbindung konnte nicht getrennt werden.</translation>
    </message>
    <message>
        <source>This connection is already being dialled.</source>
        <translation>Diese Verbindung wird bereits gewählt.</translation>
    </message>
    <message>
        <source>The connection is in use by another program.</source>
        <translation>Die Verbindung wird von einem anderen Programm verwendet.</translation>
    </message>
    <message>
        <source>The connection setting is not valid.</source>
        <translation>Die Verbindungseinstellung ist ungültig.</translation>
    </message>
    <message>
        <source>The remote side cannot be reached.</source>
        <translation>Die Gegenstelle ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>The remote side refused the connection.</source>
        <translation>Die Gegenstelle hat die Verbindung abgelehnt.</translation>
    </message>
    <message>
        <source>The remote server&apos;s policy does not allow this connection.</source>
        <translation>Die Richtlinie des entfernten Servers erlaubt diese Verbindung nicht.</translation>
    </message>
    <message>
        <source>You have no permission to change this connection.</source>
        <translation>Sie haben keine Berechtigung, diese Verbindung zu ändern.</translation>
    </message>
    <message>
        <source>The network service reported an error.</source>
        <translation>Der Netzwerkdienst hat einen Fehler gemeldet.</translation>
    </message>
    <message>
        <source>This system cannot make dial-up (PPP) links: the kernel has no PPP support.</source>
        <translation>Dieses System kann keine Wählverbindungen (PPP) aufbauen: Der Kernel unterstützt kein PPP.</translation>
    </message>
    <message>
        <source>This connection back end cannot dial or hang up: link control is off (LinkControl in section RemoteAccess of the settings file).</source>
        <translation>Diese Verbindungsart kann weder wählen noch auflegen: Die Verbindungssteuerung ist aus (LinkControl im Abschnitt RemoteAccess der Einstellungsdatei).</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Warning: The settings file cannot be read:</source>
        <translation>Warnung: Die Einstellungsdatei kann nicht gelesen werden:</translation>
    </message>
    <message>
        <source>Nettal runs with its start values and writes nothing to that file.</source>
        <translation>Nettal läuft mit seinen Startwerten und schreibt nichts in diese Datei.</translation>
    </message>
    <message>
        <source>Warning: Another instance of Plaskit Nettal seems to be running.</source>
        <translation>Warnung: Eine andere Instanz von Plaskit Nettal scheint zu laufen.</translation>
    </message>
    <message>
        <source>Are you sure that you want to start another instance?</source>
        <translation>Wollen Sie wirklich eine weitere Instanz starten?</translation>
    </message>
    <message>
        <source>(This could cause the protocol file to become corrupt!)</source>
        <translation>(Dadurch könnte die Protokolldatei beschädigt werden!)</translation>
    </message>
    <message>
        <source>Warning: Unable to set &quot;IsLocked&quot;-flag in INI-file!</source>
        <translation>Warnung: Das &quot;IsLocked&quot;-Kennzeichen in der INI-Datei kann nicht gesetzt werden!</translation>
    </message>
    <message>
        <source>Error: The following errors occured during initialisation:</source>
        <translation>Fehler: Bei der Initialisierung sind folgende Fehler aufgetreten:</translation>
    </message>
    <message>
        <source>- Obtaining available connections failed.</source>
        <translation>- Das Abrufen der verfügbaren Verbindungen ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>  (No RAS connections seem to be setup on this system.)</source>
        <translation>  (Auf diesem System scheinen keine RAS-Verbindungen eingerichtet zu sein.)</translation>
    </message>
    <message>
        <source>- Enumerating RAS connections failed.</source>
        <translation>- Das Aufzählen der RAS-Verbindungen ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>  (OS may not support function needed to operate.)</source>
        <translation>  (Das Betriebssystem unterstützt eine benötigte Funktion möglicherweise nicht.)</translation>
    </message>
    <message>
        <source>A lot of functionality will not work therefore.</source>
        <translation>Viele Funktionen werden deshalb nicht arbeiten.</translation>
    </message>
    <message>
        <source>The program maybe in an inoperatable state.</source>
        <translation>Das Programm ist möglicherweise nicht betriebsfähig.</translation>
    </message>
    <message>
        <source>Press OK to shutdown the application or Cancel to run anyway.</source>
        <translation>OK drücken, um das Programm zu beenden, oder Abbrechen, um es trotzdem auszuführen.</translation>
    </message>
    <message>
        <source>Warning: Old settings could not be loaded.</source>
        <translation>Warnung: Die alten Einstellungen konnten nicht geladen werden.</translation>
    </message>
    <message>
        <source>Assuming first run.</source>
        <translation>Erster Start wird angenommen.</translation>
    </message>
    <message>
        <source>Warning: State could not be saved.</source>
        <translation>Warnung: Der Zustand konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>no file to write</source>
        <translation>keine Datei zum Schreiben</translation>
    </message>
    <message>
        <source>Warning: Unable to unset &quot;IsLocked&quot;-flag in INI-file!</source>
        <translation>Warnung: Das &quot;IsLocked&quot;-Kennzeichen in der INI-Datei kann nicht gelöscht werden!</translation>
    </message>
    <message>
        <source>Error: The remote-access service could not be started.</source>
        <translation>Fehler: Der Fernzugriffsdienst konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>It could not be kept aside (%1).</source>
        <translation>Sie konnte nicht beiseitegelegt werden (%1).</translation>
    </message>
    <message>
        <source>It has been kept as %1;</source>
        <translation>Sie wurde als %1 aufbewahrt;</translation>
    </message>
    <message>
        <source>Nettal starts with a new settings file.</source>
        <translation>Nettal beginnt mit einer neuen Einstellungsdatei.</translation>
    </message>
    <message>
        <source>The crash journal %1 keeps the totals;</source>
        <translation>Das Absturzjournal %1 bewahrt die Summen;</translation>
    </message>
    <message>
        <source>the next start adds them to the settings file.</source>
        <translation>der nächste Start trägt sie in die Einstellungsdatei ein.</translation>
    </message>
    <message>
        <source>this run keeps none</source>
        <translation>dieser Lauf führt keines</translation>
    </message>
    <message>
        <source>the start of this run</source>
        <translation>dem Start dieses Laufs</translation>
    </message>
    <message>
        <source>The crash journal %1 could not be written either (%2):</source>
        <translation>Auch das Absturzjournal %1 konnte nicht geschrieben werden (%2):</translation>
    </message>
    <message>
        <source>the totals counted since %1 are kept nowhere.</source>
        <translation>die seit %1 gezählten Summen sind nirgends gesichert.</translation>
    </message>
    <message>
        <source>Press OK to try again or Cancel to quit without saving.</source>
        <translation>OK versucht es erneut, Abbrechen beendet ohne zu speichern.</translation>
    </message>
</context>
<context>
    <name>Statistics</name>
    <message>
        <source>Plaskit Nettal - Connection Statistics</source>
        <translation>Plaskit Nettal - Verbindungsstatistik</translation>
    </message>
    <message>
        <source>Active connection statistics:</source>
        <translation>Statistik der aktiven Verbindung:</translation>
    </message>
    <message>
        <source>&amp;Enable</source>
        <translation>&amp;Einschalten</translation>
    </message>
    <message>
        <source>Fames (rcvd/sent):</source>
        <translation>Rahmen (empf./ges.):</translation>
    </message>
    <message>
        <source>Bitrate (bps):</source>
        <translation>Bitrate (bit/s):</translation>
    </message>
    <message>
        <source>CRC errors:</source>
        <translation>CRC-Fehler:</translation>
    </message>
    <message>
        <source>Timeout errors:</source>
        <translation>Zeitüberschreitungen:</translation>
    </message>
    <message>
        <source>Alignment errors:</source>
        <translation>Ausrichtungsfehler:</translation>
    </message>
    <message>
        <source>HW overrun errors:</source>
        <translation>HW-Überlauffehler:</translation>
    </message>
    <message>
        <source>Framing errors:</source>
        <translation>Rahmenfehler:</translation>
    </message>
    <message>
        <source>Buffer overrun errors:</source>
        <translation>Pufferüberlauffehler:</translation>
    </message>
    <message>
        <source>Compression ration (in):</source>
        <translation>Kompressionsrate (ein):</translation>
    </message>
    <message>
        <source>Compression ratio (out):</source>
        <translation>Kompressionsrate (aus):</translation>
    </message>
    <message>
        <source>Connect duration (ms):</source>
        <translation>Verbindungsdauer (ms):</translation>
    </message>
    <message>
        <source>Hostname:</source>
        <translation>Rechnername:</translation>
    </message>
    <message>
        <source>IP-adress(es):</source>
        <translation>IP-Adresse(n):</translation>
    </message>
    <message>
        <source>Aver. throughput (bps):</source>
        <translation>Mittl. Durchsatz (bit/s):</translation>
    </message>
    <message>
        <source>Internet connected state:</source>
        <translation>Zustand der Internetverbindung:</translation>
    </message>
    <message>
        <source>E&amp;nable</source>
        <translation>Ei&amp;nschalten</translation>
    </message>
    <message>
        <source>Computer is connected to the Internet</source>
        <translation>Computer ist mit dem Internet verbunden</translation>
    </message>
    <message>
        <source>An Internet connection is configured</source>
        <translation>Eine Internetverbindung ist eingerichtet</translation>
    </message>
    <message>
        <source>A modem is used to connect to the Internet</source>
        <translation>Ein Modem verbindet mit dem Internet</translation>
    </message>
    <message>
        <source>A LAN is used to connect to the Internet</source>
        <translation>Ein LAN verbindet mit dem Internet</translation>
    </message>
    <message>
        <source>A proxy is used to connect to the Internet</source>
        <translation>Ein Proxy verbindet mit dem Internet</translation>
    </message>
    <message>
        <source>RAS is used to connect to the Internet</source>
        <translation>RAS verbindet mit dem Internet</translation>
    </message>
    <message>
        <source>Computer is currently in offline mode</source>
        <translation>Computer ist zurzeit offline</translation>
    </message>
    <message>
        <source>The modem is currently busy</source>
        <translation>Das Modem ist zurzeit belegt</translation>
    </message>
    <message>
        <source>Name of current Connection to the Internet:</source>
        <translation>Name der aktuellen Internetverbindung:</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>Close the statistics dialog</source>
        <translation>Das Statistikfenster schließen</translation>
    </message>
    <message>
        <source>Updated at: </source>
        <translation>Aktualisiert um: </translation>
    </message>
    <message>
        <source>Updated at: (Not yet obtained.)</source>
        <translation>Aktualisiert um: (Noch nicht abgerufen.)</translation>
    </message>
    <message>
        <source>(not obtained)</source>
        <translation>(nicht abgerufen)</translation>
    </message>
    <message>
        <source>Enable the active connection statistics</source>
        <translation>Statistik der aktiven Verbindung einschalten</translation>
    </message>
    <message>
        <source>Enable the Internet connected state</source>
        <translation>Zustand der Internetverbindung einschalten</translation>
    </message>
</context>
<context>
    <name>StatusSnapshot</name>
    <message>
        <source>not running</source>
        <translation>läuft nicht</translation>
    </message>
    <message>
        <source>monitoring</source>
        <translation>Überwachung</translation>
    </message>
    <message>
        <source>not monitoring</source>
        <translation>keine Überwachung</translation>
    </message>
    <message>
        <source>%1 up: %2 in, %3 out, %4</source>
        <translation>%1 verbunden: %2 empfangen, %3 gesendet, %4</translation>
    </message>
    <message>
        <source>connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>no connection</source>
        <translation>keine Verbindung</translation>
    </message>
    <message>
        <source>total %1 in, %2 out, %3</source>
        <translation>gesamt %1 empfangen, %2 gesendet, %3</translation>
    </message>
    <message>
        <source>limit reached</source>
        <translation>Grenze erreicht</translation>
    </message>
    <message>
        <source>under the limit</source>
        <translation>unter der Grenze</translation>
    </message>
    <message>
        <source> (%1% of %2)</source>
        <translation> (%1 % von %2)</translation>
    </message>
    <message>
        <source>an instance runs but does not answer</source>
        <translation>eine Instanz läuft, antwortet aber nicht</translation>
    </message>
    <message>
        <source>from the files: %1</source>
        <translation>aus den Dateien: %1</translation>
    </message>
    <message>
        <source>under the transfer limit: %1 of %2 (%3 left)</source>
        <translation>unter der Übertragungsgrenze: %1 von %2 (%3 übrig)</translation>
    </message>
    <message>
        <source>under the transfer limit: %1 of %2 (%3, %4 left)</source>
        <translation>unter der Übertragungsgrenze: %1 von %2 (%3, %4 übrig)</translation>
    </message>
    <message>
        <source>online-time limit reached: %1 of %2</source>
        <translation>Grenze der Online-Zeit erreicht: %1 von %2</translation>
    </message>
    <message>
        <source>under the online-time limit: %1 of %2</source>
        <translation>unter der Grenze der Online-Zeit: %1 von %2</translation>
    </message>
    <message>
        <source>no limit is on</source>
        <translation>keine Grenze ist eingeschaltet</translation>
    </message>
    <message>
        <source>%1 left, %2 a day</source>
        <translation>%1 übrig, %2 am Tag</translation>
    </message>
    <message>
        <source>%1 until %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>estimated %1 by %2</source>
        <translation>geschätzt %1 bis %2</translation>
    </message>
    <message>
        <source>transfer limit reached: %1 of %2</source>
        <translation>Übertragungsgrenze erreicht: %1 von %2</translation>
    </message>
    <message>
        <source>Not on the session bus: it does not answer; &apos;nettal --status&apos; answers for this instance from its files.</source>
        <translation>Nicht auf dem Sitzungsbus: er antwortet nicht; &apos;nettal --status&apos; antwortet für diese Instanz aus ihren Dateien.</translation>
    </message>
    <message>
        <source>there is no session bus; &apos;nettal --status&apos; answers from the files.</source>
        <translation>es gibt keinen Sitzungsbus; &apos;nettal --status&apos; antwortet aus den Dateien.</translation>
    </message>
    <message>
        <source>Not on the session bus: %1; &apos;nettal --status&apos; answers for this instance from its files.</source>
        <translation>Nicht auf dem Sitzungsbus: %1; &apos;nettal --status&apos; antwortet für diese Instanz aus ihren Dateien.</translation>
    </message>
    <message>
        <source>Not on the session bus: another Nettal holds the name %1; &apos;nettal --status&apos; answers for this instance from its files.</source>
        <translation>Nicht auf dem Sitzungsbus: ein anderes Nettal hat den Namen %1; &apos;nettal --status&apos; antwortet für diese Instanz aus ihren Dateien.</translation>
    </message>
    <message>
        <source>on the session bus now as %1.</source>
        <translation>jetzt auf dem Sitzungsbus als %1.</translation>
    </message>
</context>
<context>
    <name>Store</name>
    <message>
        <source>Error: INI file exists as directory.</source>
        <translation>Fehler: Die INI-Datei ist ein Verzeichnis.</translation>
    </message>
    <message>
        <source>INI files *.ini|*.ini|All files *.*|*.*</source>
        <translation>INI-Dateien *.ini|*.ini|Alle Dateien *.*|*.*</translation>
    </message>
    <message>
        <source>Import history...</source>
        <translation>Verlauf importieren...</translation>
    </message>
    <message>
        <source>Assertion failure in function &quot;ShowIniFileDialog&quot;.</source>
        <translation>Zusicherung verletzt in Funktion &quot;ShowIniFileDialog&quot;.</translation>
    </message>
    <message>
        <source>it is damaged or incomplete</source>
        <translation>es ist beschädigt oder unvollständig</translation>
    </message>
    <message>
        <source>it does not name the settings file and period it was written for</source>
        <translation>es nennt weder die Einstellungsdatei noch den Zeitraum, für die es geschrieben wurde</translation>
    </message>
    <message>
        <source>it was written for another settings file, %1</source>
        <translation>es wurde für eine andere Einstellungsdatei geschrieben, %1</translation>
    </message>
    <message>
        <source>its totals count from the reset of %1, but the totals were reset on %2</source>
        <translation>seine Summen zählen ab dem Zurücksetzen am %1, die Summen wurden aber am %2 zurückgesetzt</translation>
    </message>
    <message>
        <source>the settings file does not hold the record it continues (record %1, %2)</source>
        <translation>die Einstellungsdatei enthält den Eintrag nicht, den es fortsetzt (Eintrag %1, %2)</translation>
    </message>
    <message>
        <source>the settings file holds records written after it</source>
        <translation>die Einstellungsdatei enthält später geschriebene Einträge</translation>
    </message>
    <message>
        <source>The clock was set back: the journal is dated %1, the newest record %2.</source>
        <translation>Die Uhr wurde zurückgestellt: das Protokoll ist vom %1, der neueste Eintrag vom %2.</translation>
    </message>
    <message>
        <source>The journal is dated %1, later than now: the clock was set back since;</source>
        <translation>Das Protokoll ist vom %1, später als jetzt: die Uhr wurde seitdem zurückgestellt;</translation>
    </message>
    <message>
        <source>its record is dated now.</source>
        <translation>sein Eintrag trägt das jetzige Datum.</translation>
    </message>
    <message>
        <source>The totals were reset on %1; the settings file knows it now.</source>
        <translation>Die Summen wurden am %1 zurückgesetzt; die Einstellungsdatei weiß es jetzt.</translation>
    </message>
    <message>
        <source>The last run of Nettal did not end properly.</source>
        <translation>Der letzte Lauf von Nettal endete nicht ordnungsgemäß.</translation>
    </message>
    <message>
        <source>The last run of Nettal ended without saving its state.</source>
        <translation>Der letzte Lauf von Nettal endete, ohne seinen Zustand zu speichern.</translation>
    </message>
    <message>
        <source>It holds the totals counted up to %1: sent %2 bytes, received %3 bytes, online %4.</source>
        <translation>Es enthält die bis %1 gezählten Summen: gesendet %2 Bytes, empfangen %3 Bytes, online %4.</translation>
    </message>
    <message>
        <source>The totals counted up to %1 have been recovered:</source>
        <translation>Die bis %1 gezählten Summen wurden wiederhergestellt:</translation>
    </message>
    <message>
        <source>sent %1 bytes, received %2 bytes, online %3.</source>
        <translation>gesendet %1 Bytes, empfangen %2 Bytes, online %3.</translation>
    </message>
    <message>
        <source>They could not be written to the settings file yet;</source>
        <translation>Sie konnten noch nicht in die Einstellungsdatei geschrieben werden;</translation>
    </message>
    <message>
        <source>the crash journal keeps them until they can.</source>
        <translation>das Absturzprotokoll bewahrt sie auf, bis es gelingt.</translation>
    </message>
    <message>
        <source>A crash journal was found but not applied:</source>
        <translation>Ein Absturzprotokoll wurde gefunden, aber nicht übernommen:</translation>
    </message>
    <message>
        <source>It has been kept as %1.</source>
        <translation>Es wurde als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>The totals are those of the newest record of the settings file.</source>
        <translation>Die Summen sind die des neuesten Eintrags der Einstellungsdatei.</translation>
    </message>
    <message>
        <source>The crash journal %1 is written by another Nettal that runs (process %2);</source>
        <translation>Das Absturzprotokoll %1 wird von einem anderen laufenden Nettal geschrieben (Prozess %2);</translation>
    </message>
    <message>
        <source>it was left alone, and this run keeps no crash journal.</source>
        <translation>es blieb unberührt, und dieser Lauf führt kein Absturzprotokoll.</translation>
    </message>
    <message>
        <source>Nothing had to be recovered: the settings file holds the totals it counted.</source>
        <translation>Nichts musste wiederhergestellt werden: die Einstellungsdatei enthält die gezählten Summen.</translation>
    </message>
    <message>
        <source>Warning: The totals of the newest record (%1) are too large to hold:</source>
        <translation>Warnung: Die Summen des neuesten Eintrags (%1) sind zu groß:</translation>
    </message>
    <message>
        <source>sent %1, received %2, online %3 ms.</source>
        <translation>gesendet %1, empfangen %2, online %3 ms.</translation>
    </message>
    <message>
        <source>Counting goes on from sent %1, received %2, online %3 ms;</source>
        <translation>Die Zählung geht weiter ab gesendet %1, empfangen %2, online %3 ms;</translation>
    </message>
    <message>
        <source>the record stays in the settings file as it is.</source>
        <translation>der Eintrag bleibt unverändert in der Einstellungsdatei.</translation>
    </message>
    <message>
        <source>its totals are negative</source>
        <translation>seine Summen sind negativ</translation>
    </message>
    <message>
        <source>its totals are too large to hold</source>
        <translation>seine Summen übersteigen, was gezählt werden kann</translation>
    </message>
    <message>
        <source>its totals are lower than those of the settings file (sent %1, received %2, online %3)</source>
        <translation>seine Summen sind niedriger als die der Einstellungsdatei (gesendet %1, empfangen %2, online %3)</translation>
    </message>
    <message>
        <source>it cannot be read: %1</source>
        <translation>es kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>It was not read and has been left as it is.</source>
        <translation>Es wurde nicht gelesen und bleibt, wie es ist.</translation>
    </message>
    <message>
        <source>it holds binary data, so it is no text file</source>
        <translation>es enthält Binärdaten und ist daher keine Textdatei</translation>
    </message>
    <message>
        <source>it holds only NUL bytes, so it is no text file</source>
        <translation>es enthält nur NUL-Bytes und ist daher keine Textdatei</translation>
    </message>
    <message>
        <source>it is UTF-16 text that is damaged (an odd length or a broken character)</source>
        <translation>es ist beschädigter UTF-16-Text (eine ungerade Länge oder ein zerbrochenes Zeichen)</translation>
    </message>
    <message>
        <source>it is UTF-16 text without a byte-order mark, which Nettal does not read</source>
        <translation>es ist UTF-16-Text ohne Byte-Order-Mark, den Nettal nicht liest</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>Stop &amp;Monitoring</source>
        <translation>Ü&amp;berwachung beenden</translation>
    </message>
    <message>
        <source>Start &amp;Monitoring</source>
        <translation>Ü&amp;berwachung starten</translation>
    </message>
    <message>
        <source>Plaskit Nettal: Active connection.</source>
        <translation>Plaskit Nettal: Aktive Verbindung.</translation>
    </message>
    <message>
        <source>Plaskit Nettal: No active connection.</source>
        <translation>Plaskit Nettal: Keine aktive Verbindung.</translation>
    </message>
    <message>
        <source>Plaskit Nettal: Not monitoring.</source>
        <translation>Plaskit Nettal: Keine Überwachung.</translation>
    </message>
    <message>
        <source>PopUp</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>&amp;Show/Hide</source>
        <translation>&amp;Anzeigen/Verbergen</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>&amp;Trennen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <source>Error: No connections are setup to connect to.</source>
        <translation>Fehler: Es sind keine Verbindungen zum Verbinden eingerichtet.</translation>
    </message>
    <message>
        <source>Multiple connections possible.</source>
        <translation>Mehrere Verbindungen möglich.</translation>
    </message>
    <message>
        <source>Please use main dialog to select which</source>
        <translation>Bitte wählen Sie im Hauptfenster,</translation>
    </message>
    <message>
        <source>connection shall be established.</source>
        <translation>welche Verbindung hergestellt werden soll.</translation>
    </message>
    <message>
        <source>Nettal cannot write %1 (%2). The totals are kept in memory meanwhile and saved at Quit.</source>
        <translation>Nettal kann %1 nicht schreiben (%2). Die Summen bleiben bis dahin im Speicher und werden beim Beenden gespeichert.</translation>
    </message>
    <message>
        <source>Nettal - cannot write</source>
        <translation>Nettal - Schreiben nicht möglich</translation>
    </message>
</context>
<context>
    <name>UsageFile</name>
    <message>
        <source>%1: the totals of %2 exceed the largest value at record %3 (%4)</source>
        <translation>%1: die Summen von %2 übersteigen beim Datensatz %3 (%4) den größten Wert</translation>
    </message>
    <message>
        <source>%1 is negative: %2</source>
        <translation>%1 ist negativ: %2</translation>
    </message>
    <message>
        <source>Sent plus Rcvd exceed the largest total, %1 bytes</source>
        <translation>Sent und Rcvd zusammen übersteigen die größte Summe, %1 Bytes</translation>
    </message>
    <message>
        <source>left out the crash journal %1: %2</source>
        <translation>Absturzjournal %1 ausgelassen: %2</translation>
    </message>
    <message>
        <source>left out the damaged crash journal %1</source>
        <translation>beschädigtes Absturzjournal %1 ausgelassen</translation>
    </message>
    <message>
        <source>left out the crash journal %1: it was written for another settings file</source>
        <translation>Absturzjournal %1 ausgelassen: es wurde für eine andere Einstellungsdatei geschrieben</translation>
    </message>
    <message>
        <source>%1: record %2 (%3) is damaged (%4)</source>
        <translation>%1: Datensatz %2 (%3) ist beschädigt (%4)</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>%1 is not a Nettal settings file (it holds binary data)</source>
        <translation>%1 ist keine Nettal-Einstellungsdatei (sie enthält Binärdaten)</translation>
    </message>
    <message>
        <source>%1 is not a Nettal settings file (no [Settings] section)</source>
        <translation>%1 ist keine Nettal-Einstellungsdatei (kein Abschnitt [Settings])</translation>
    </message>
    <message>
        <source>%1: record %2 is damaged (no record name with &quot;|&quot; in DateStamp%2)</source>
        <translation>%1: Datensatz %2 ist beschädigt (kein Datensatzname mit &quot;|&quot; in DateStamp%2)</translation>
    </message>
    <message>
        <source>%1: record %2 is damaged (no section [%3])</source>
        <translation>%1: Datensatz %2 ist beschädigt (kein Abschnitt [%3])</translation>
    </message>
    <message>
        <source>%1 is not a number that fits</source>
        <translation>%1 ist keine passende Zahl</translation>
    </message>
</context>
<context>
    <name>Warning</name>
    <message>
        <source>The transfer limit that has been setup has been reached. </source>
        <translation>Die eingestellte Übertragungsgrenze wurde erreicht. </translation>
    </message>
    <message>
        <source>If &quot;HangUp&quot; was selected the connection has been automatically disconnected.</source>
        <translation>Wenn &quot;Verbindung trennen&quot; gewählt war, wurde die Verbindung automatisch getrennt.</translation>
    </message>
    <message>
        <source>If you want to disconnect manually now press the &quot;Disconnect&quot; button. </source>
        <translation>Um jetzt von Hand zu trennen, drücken Sie die Schaltfläche &quot;Trennen&quot;. </translation>
    </message>
    <message>
        <source>If you want to reset the overall transfer now press the &quot;Reset&quot; button.</source>
        <translation>Um die Gesamtübertragung jetzt zurückzusetzen, drücken Sie die Schaltfläche &quot;Zurücksetzen&quot;.</translation>
    </message>
    <message>
        <source>Plaskit Nettal - Transfer warning</source>
        <translation>Plaskit Nettal - Übertragungswarnung</translation>
    </message>
    <message>
        <source>Transfer limit reached!</source>
        <translation>Übertragungsgrenze erreicht!</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>Reset the overall transfer values</source>
        <translation>Die Gesamtwerte der Übertragung zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>&amp;Trennen</translation>
    </message>
    <message>
        <source>Hang up (disconnect) the current active connection</source>
        <translation>Die aktuell aktive Verbindung trennen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>Ignore the message (and close this dialog)</source>
        <translation>Die Meldung übergehen (und dieses Fenster schließen)</translation>
    </message>
</context>
</TS>
