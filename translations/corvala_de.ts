<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>ActionBar</name>
    <message>
        <location filename="../qml/patterns/ActionBar.qml" line="+65"/>
        <location line="+28"/>
        <source>Add website</source>
        <translation>Website hinzufügen</translation>
    </message>
</context>
<context>
    <name>ActionBarUrlEditor</name>
    <message>
        <location filename="../qml/patterns/ActionBarUrlEditor.qml" line="+28"/>
        <source>default service</source>
        <translation>Standarddienst</translation>
    </message>
    <message>
        <location line="+48"/>
        <location line="+12"/>
        <source>Type a site such as example.com</source>
        <translation>Eine Website wie example.com eingeben</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>Type the site to exclude after the !</source>
        <translation>Geben Sie nach dem ! die auszuschließende Website ein</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A pattern has at most %1 characters</source>
        <translation>Ein Muster hat höchstens %1 Zeichen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>An address has no spaces</source>
        <translation>Eine Adresse enthält keine Leerzeichen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The port must be a number</source>
        <translation>Der Port muss eine Zahl sein</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A lone * would match every site</source>
        <translation>Ein einzelnes * würde auf jede Website passen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This site is already in the list</source>
        <translation>Diese Website steht bereits in der Liste</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>Links matching this are never shortened</source>
        <translation>Passende Links werden nie gekürzt</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>via %1</source>
        <translation>über %1</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>AppContext</name>
    <message>
        <location filename="../src/AppContext.cpp" line="+198"/>
        <source>Update failed</source>
        <translation>Aktualisierung fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+195"/>
        <source>On this desktop Corvala sees only copies made in X11 applications</source>
        <translation>Auf dieser Arbeitsumgebung bemerkt Corvala nur Kopien aus X11-Anwendungen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Clipboard</source>
        <translation>Zwischenablage</translation>
    </message>
</context>
<context>
    <name>AppNotificationSender</name>
    <message>
        <location filename="../src/AppNotificationSender.cpp" line="+67"/>
        <source>%1 (%2 times)</source>
        <translation>%1 (%2-mal)</translation>
    </message>
</context>
<context>
    <name>BackBar</name>
    <message>
        <location filename="../qml/BackBar.qml" line="+20"/>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>BottomBar</name>
    <message>
        <location filename="../qml/BottomBar.qml" line="+72"/>
        <source>Quit Corvala</source>
        <translation>Corvala beenden</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
</context>
<context>
    <name>CardComposer</name>
    <message>
        <location filename="../src/notifications/CardComposer.cpp" line="+24"/>
        <source>Shortening error</source>
        <translation>Fehler beim Kürzen</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Link shortened</source>
        <translation>Link gekürzt</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Your link has been shortened successfully</source>
        <translation>Ihr Link wurde erfolgreich gekürzt</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+14"/>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>To undo, choose “Restore original link” in Corvala&apos;s tray menu.</source>
        <translation>Zum Rückgängigmachen wählen Sie „Ursprünglichen Link wiederherstellen“ im Menü des Corvala-Symbols.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Tracking removed</source>
        <translation>Tracking entfernt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The link on the clipboard no longer carries tracking</source>
        <translation>Der Link in der Zwischenablage enthält kein Tracking mehr</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Update found</source>
        <translation>Aktualisierung gefunden</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Found new version %1.</source>
        <translation>Neue Version %1 gefunden.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No updates found</source>
        <translation>Keine Aktualisierungen gefunden</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No updates found, current version is the newest one.</source>
        <translation>Keine Aktualisierungen gefunden, die installierte Version ist die neueste.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Update downloaded</source>
        <translation>Aktualisierung heruntergeladen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Downloaded new version, please restart the application.</source>
        <translation>Die neue Version wurde heruntergeladen. Bitte starten Sie die Anwendung neu.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Restart</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Restored</source>
        <translation>Wiederhergestellt</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The original link is back on the clipboard.</source>
        <translation>Der ursprüngliche Link ist wieder in der Zwischenablage.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Nothing to restore</source>
        <translation>Nichts wiederherzustellen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No link has been shortened yet.</source>
        <translation>Es wurde noch kein Link gekürzt.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Nothing to shorten</source>
        <translation>Nichts zu kürzen</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+23"/>
        <source>Choose service</source>
        <translation>Dienst auswählen</translation>
    </message>
    <message>
        <location line="-21"/>
        <location line="+23"/>
        <source>Open Corvala&apos;s window to choose the service.</source>
        <translation>Öffnen Sie das Corvala-Fenster, um den Dienst auszuwählen.</translation>
    </message>
    <message>
        <location line="-20"/>
        <source>Check key</source>
        <translation>Schlüssel prüfen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Open Corvala&apos;s window to check the service&apos;s key.</source>
        <translation>Öffnen Sie das Corvala-Fenster, um den Schlüssel des Dienstes zu prüfen.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Welcome to Corvala</source>
        <translation>Willkommen bei Corvala</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Corvala runs in the tray. Choose a shortening service to begin.</source>
        <translation>Corvala läuft im Systembereich der Kontrollleiste. Wählen Sie zunächst einen Kürzungsdienst aus.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Settings not saved</source>
        <translation>Einstellungen nicht gespeichert</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Corvala cannot save its settings: %1</source>
        <translation>Corvala kann seine Einstellungen nicht speichern: %1</translation>
    </message>
</context>
<context>
    <name>CleaningSettings</name>
    <message>
        <location filename="../qml/settings/CleaningSettings.qml" line="+22"/>
        <source>Remove tracking from links</source>
        <translation>Tracking aus Links entfernen</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Also remove these parameters</source>
        <translation>Auch diese Parameter entfernen</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>e.g. ref, mkt_*</source>
        <translation>z. B. ref, mkt_*</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Names separated by commas; a name ending in * removes every name it starts.</source>
        <translation>Namen durch Kommas getrennt; ein Name mit * am Ende entfernt jeden Namen, der so beginnt.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Also clean links that are not shortened</source>
        <translation>Auch Links bereinigen, die nicht gekürzt werden</translation>
    </message>
</context>
<context>
    <name>DisplayProbe</name>
    <message>
        <location filename="../src/platform/x11/DisplayProbe.cpp" line="+51"/>
        <source>no display is set</source>
        <translation>es ist keine Anzeige festgelegt</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>could not connect to display %1</source>
        <translation>keine Verbindung zur Anzeige %1 möglich</translation>
    </message>
</context>
<context>
    <name>DonateButton</name>
    <message>
        <location filename="../qml/DonateButton.qml" line="+44"/>
        <source>Donate</source>
        <translation>Spenden</translation>
    </message>
</context>
<context>
    <name>FileActions</name>
    <message>
        <location filename="../src/ui/FileActions.cpp" line="+74"/>
        <source>Save QR code</source>
        <translation>QR-Code speichern</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>qr-code.png</source>
        <translation>qr-code.png</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>PNG images (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The image could not be made.</source>
        <translation>Das Bild konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Export websites</source>
        <translation>Websites exportieren</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>corvala-websites.txt</source>
        <translation>corvala-websites.txt</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Import websites</source>
        <translation>Websites importieren</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Textdateien (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The file is larger than a list of websites can be.</source>
        <translation>Die Datei ist größer, als eine Liste von Websites sein kann.</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>There is no history.</source>
        <translation>Es gibt keinen Verlauf.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export history</source>
        <translation>Verlauf exportieren</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>corvala-history.csv</source>
        <translation>corvala-verlauf.csv</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
</context>
<context>
    <name>FileTransferRows</name>
    <message>
        <location filename="../qml/settings/FileTransferRows.qml" line="+23"/>
        <source>Websites added from %1: %2</source>
        <translation>Websites aus %1 hinzugefügt: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Websites saved to %1: %2</source>
        <translation>Websites in %1 gespeichert: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>History saved to %1: %2 links</source>
        <translation>Verlauf in %1 gespeichert: %2 Links</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Import websites…</source>
        <translation>Websites importieren …</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export websites…</source>
        <translation>Websites exportieren …</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export history as CSV…</source>
        <translation>Verlauf als CSV exportieren …</translation>
    </message>
</context>
<context>
    <name>GenericGlobalHotkey</name>
    <message>
        <location filename="../src/platform/generic/GenericGlobalHotkey.cpp" line="+17"/>
        <source>The shortcut is not available on this system.</source>
        <translation>Das Tastenkürzel ist auf diesem System nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>HistoryActionBar</name>
    <message>
        <location filename="../qml/history/HistoryActionBar.qml" line="+16"/>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Clear history</source>
        <translation>Verlauf leeren</translation>
    </message>
</context>
<context>
    <name>HistoryItemDelegate</name>
    <message>
        <location filename="../qml/history/HistoryItemDelegate.qml" line="+20"/>
        <source>%1, shortened to %2, %3</source>
        <translation>%1, gekürzt zu %2, %3</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Menu for %1</source>
        <translation>Menü für %1</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Copy, open, show as QR code or delete</source>
        <translation>Kopieren, öffnen, als QR-Code anzeigen oder löschen</translation>
    </message>
</context>
<context>
    <name>HistoryModel</name>
    <message>
        <location filename="../src/history/HistoryModel.cpp" line="+111"/>
        <source>just now</source>
        <translation>gerade eben</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 min ago</source>
        <translation>vor %1 Min.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 h ago</source>
        <translation>vor %1 Std.</translation>
    </message>
</context>
<context>
    <name>HistoryScreen</name>
    <message>
        <location filename="../qml/history/HistoryScreen.qml" line="+67"/>
        <source>QR code copied as an image</source>
        <translation>QR-Code als Bild kopiert</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The QR code could not be made</source>
        <translation>Der QR-Code konnte nicht erstellt werden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>QR code saved as %1</source>
        <translation>QR-Code als %1 gespeichert</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Search links</source>
        <translation>Links durchsuchen</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Shortened links</source>
        <translation>Gekürzte Links</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Scroll the links</source>
        <translation>Durch die Links blättern</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>No shortened link contains these words.</source>
        <translation>Kein gekürzter Link enthält diese Wörter.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No links yet. Every link Corvala shortens appears here, newest first, to copy again.</source>
        <translation>Noch keine Links. Jeder Link, den Corvala kürzt, erscheint hier – der neueste zuerst –, um ihn erneut zu kopieren.</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Copy short link</source>
        <translation>Kurzlink kopieren</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Copy original link</source>
        <translation>Ursprünglichen Link kopieren</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Open short link</source>
        <translation>Kurzlink öffnen</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Show QR code</source>
        <translation>QR-Code anzeigen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>QR code</source>
        <translation>QR-Code</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>QR code of %1</source>
        <translation>QR-Code von %1</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Copy image</source>
        <translation>Bild kopieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save as PNG…</source>
        <translation>Als PNG speichern …</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Clear history</source>
        <translation>Verlauf leeren</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Clear the whole history? The short links keep working.</source>
        <translation>Den gesamten Verlauf leeren? Die Kurzlinks funktionieren weiterhin.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
</context>
<context>
    <name>IsgdShortenerService</name>
    <message>
        <location filename="../src/services/IsgdShortenerService.cpp" line="+63"/>
        <source>in a minute</source>
        <translation>in einer Minute</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The shortening service is not available at the moment; try again later.</source>
        <translation>Der Kürzungsdienst ist derzeit nicht erreichbar. Versuchen Sie es später erneut.</translation>
    </message>
</context>
<context>
    <name>KeyHint</name>
    <message>
        <location filename="../qml/service/KeyHint.qml" line="+21"/>
        <source>Make a token in Bitly&apos;s settings, under API</source>
        <translation>Erstellen Sie ein Token in den Bitly-Einstellungen unter „API“</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Make a key on your server with shlink api-key:generate</source>
        <translation>Erstellen Sie einen Schlüssel auf Ihrem Server mit „shlink api-key:generate“</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Find the signature token in your admin area, under Tools</source>
        <translation>Das Signatur-Token finden Sie in Ihrem Verwaltungsbereich unter „Tools“</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Make a key in Kutt&apos;s settings</source>
        <translation>Erstellen Sie einen Schlüssel in den Kutt-Einstellungen</translation>
    </message>
</context>
<context>
    <name>LinkMonitor</name>
    <message>
        <location filename="../src/LinkMonitor.cpp" line="+227"/>
        <source>There is no link on the clipboard to shorten.</source>
        <translation>In der Zwischenablage ist kein Link zum Kürzen.</translation>
    </message>
    <message>
        <location line="+128"/>
        <source>The link on the clipboard is excluded by the pattern %1.</source>
        <translation>Der Link in der Zwischenablage ist durch das Muster %1 ausgeschlossen.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>The link on the clipboard is short already.</source>
        <translation>Der Link in der Zwischenablage ist bereits kurz.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Offline: the link was not shortened</source>
        <translation>Offline: Der Link wurde nicht gekürzt</translation>
    </message>
    <message>
        <location line="+200"/>
        <source>The limit of %1 requests a day is reached; the next one can be sent at %2.</source>
        <translation>Das Limit von %1 Anfragen pro Tag ist erreicht; die nächste kann um %2 gesendet werden.</translation>
    </message>
</context>
<context>
    <name>NotificationPopup</name>
    <message>
        <location filename="../qml/NotificationPopup.qml" line="+290"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>OnOffSwitch</name>
    <message>
        <location filename="../qml/OnOffSwitch.qml" line="+13"/>
        <source>Shortening is on</source>
        <translation>Kürzen ist eingeschaltet</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Shortening is off</source>
        <translation>Kürzen ist ausgeschaltet</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Shortening</source>
        <translation>Kürzen</translation>
    </message>
</context>
<context>
    <name>OtherServices</name>
    <message>
        <location filename="../qml/service/OtherServices.qml" line="+17"/>
        <source>Also set up, for patterns that name them:</source>
        <translation>Außerdem eingerichtet, für Muster, die sie nennen:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Patterns can use other services: add one to set it up.</source>
        <translation>Muster können andere Dienste verwenden: Fügen Sie einen hinzu, um ihn einzurichten.</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Use</source>
        <translation>Verwenden</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Add another service</source>
        <translation>Weiteren Dienst hinzufügen</translation>
    </message>
</context>
<context>
    <name>PatternItemDelegate</name>
    <message>
        <location filename="../qml/patterns/PatternItemDelegate.qml" line="+141"/>
        <source>Menu for %1</source>
        <translation>Menü für %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Edit or delete</source>
        <translation>Bearbeiten oder löschen</translation>
    </message>
</context>
<context>
    <name>PatternsList</name>
    <message>
        <location filename="../qml/patterns/PatternsList.qml" line="+35"/>
        <source>Websites</source>
        <translation>Websites</translation>
    </message>
</context>
<context>
    <name>Placeholder</name>
    <message>
        <location filename="../qml/patterns/Placeholder.qml" line="+39"/>
        <source>Please add the website whose links you want to shorten.</source>
        <translation>Fügen Sie die Website hinzu, deren Links Sie kürzen möchten.</translation>
    </message>
</context>
<context>
    <name>PopupMenu</name>
    <message>
        <location filename="../qml/patterns/PopupMenu.qml" line="+76"/>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Edit website</source>
        <translation>Website bearbeiten</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>PortalGlobalShortcut</name>
    <message>
        <location filename="../src/platform/wayland/PortalGlobalShortcut.cpp" line="+45"/>
        <source>On this desktop, bind the command “corvala --shorten” to a key in the system&apos;s keyboard settings.</source>
        <translation>Legen Sie auf dieser Arbeitsumgebung den Befehl „corvala --shorten“ in den Tastatureinstellungen des Systems auf eine Taste.</translation>
    </message>
    <message>
        <location line="+144"/>
        <source>Shorten the link on the clipboard</source>
        <translation>Den Link in der Zwischenablage kürzen</translation>
    </message>
    <message>
        <location line="+176"/>
        <source>The shortcut was not confirmed. Turn it on to ask again, or bind the command “corvala --shorten” to a key in the system&apos;s keyboard settings.</source>
        <translation>Das Tastenkürzel wurde nicht bestätigt. Schalten Sie es ein, um erneut zu fragen, oder legen Sie den Befehl „corvala --shorten“ in den Tastatureinstellungen des Systems auf eine Taste.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The desktop refused the shortcut. Bind the command “corvala --shorten” to a key in the system&apos;s keyboard settings instead.</source>
        <translation>Die Arbeitsumgebung hat das Tastenkürzel abgelehnt. Legen Sie stattdessen den Befehl „corvala --shorten“ in den Tastatureinstellungen des Systems auf eine Taste.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The desktop withdrew the shortcut. Turn it on again, or bind the command “corvala --shorten” to a key in the system&apos;s keyboard settings.</source>
        <translation>Die Arbeitsumgebung hat das Tastenkürzel zurückgezogen. Schalten Sie es wieder ein, oder legen Sie den Befehl „corvala --shorten“ in den Tastatureinstellungen des Systems auf eine Taste.</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <location filename="../src/services/ShortenerService.cpp" line="+466"/>
        <source>Unknown shortener service response format.</source>
        <translation>Unbekanntes Antwortformat des Kürzungsdienstes.</translation>
    </message>
</context>
<context>
    <name>ServiceField</name>
    <message>
        <location filename="../qml/service/ServiceField.qml" line="+90"/>
        <source>Hide</source>
        <translation>Verbergen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Set by the system administrator</source>
        <translation>Von der Systemverwaltung festgelegt</translation>
    </message>
</context>
<context>
    <name>ServiceScreen</name>
    <message>
        <location filename="../qml/service/ServiceScreen.qml" line="+69"/>
        <location line="+70"/>
        <location line="+10"/>
        <source>Service</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Set by the system administrator</source>
        <translation>Von der Systemverwaltung festgelegt</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+20"/>
        <location line="+59"/>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Server address</source>
        <translation>Serveradresse</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>API key or token</source>
        <translation>API-Schlüssel oder Token</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>API key</source>
        <translation>API-Schlüssel</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No keyring is available: the key is kept until Corvala quits</source>
        <translation>Kein Schlüsselbund verfügbar: Der Schlüssel bleibt nur bis zum Beenden von Corvala erhalten</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Custom domain (optional)</source>
        <translation>Eigene Domain (optional)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Custom domain</source>
        <translation>Eigene Domain</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Test</source>
        <translation>Testen</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Testing…</source>
        <translation>Wird getestet …</translation>
    </message>
</context>
<context>
    <name>ServiceSetup</name>
    <message>
        <location filename="../src/ui/ServiceSetup.cpp" line="+377"/>
        <source>Corvala: %1 key</source>
        <translation>Corvala: Schlüssel für %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Corvala: %1 key for %2</source>
        <translation>Corvala: Schlüssel für %1 auf %2</translation>
    </message>
    <message>
        <location line="+98"/>
        <source>Enter the address of your server above.</source>
        <translation>Geben Sie oben die Adresse Ihres Servers ein.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Enter the API key or token above.</source>
        <translation>Geben Sie oben den API-Schlüssel oder das Token ein.</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>The shortening service refused the access key.</source>
        <translation>Der Kürzungsdienst hat den Zugriffsschlüssel abgelehnt.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The access key contains a line break. Enter it again above.</source>
        <translation>Der Zugriffsschlüssel enthält einen Zeilenumbruch. Geben Sie ihn oben erneut ein.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Works: %1</source>
        <translation>Funktioniert: %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <location filename="../src/Settings.cpp" line="+278"/>
        <source>the folder %1 cannot be created</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 is a folder</source>
        <translation>%1 ist ein Ordner</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+4"/>
        <source>the folder %1 is not writable (%2)</source>
        <translation>in den Ordner %1 kann nicht geschrieben werden (%2)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the file %1 is not writable (%2)</source>
        <translation>in die Datei %1 kann nicht geschrieben werden (%2)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the file %1 could not be written</source>
        <translation>die Datei %1 konnte nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>SettingsList</name>
    <message>
        <location filename="../qml/settings/SettingsList.qml" line="+57"/>
        <source>Shortening service</source>
        <translation>Kürzungsdienst</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>Start on login</source>
        <translation>Beim Anmelden starten</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Show notifications</source>
        <translation>Benachrichtigungen anzeigen</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>The desktop&apos;s notifications (none answer here: cards show instead)</source>
        <translation>Benachrichtigungen der Arbeitsumgebung (hier antwortet keine: Stattdessen erscheinen Karten)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The desktop&apos;s notifications</source>
        <translation>Benachrichtigungen der Arbeitsumgebung</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Corvala&apos;s cards</source>
        <translation>Karten von Corvala</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Check for updates on startup</source>
        <translation>Beim Start nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>This build has no update source.</source>
        <translation>Diese Version hat keine Aktualisierungsquelle.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Use Ctrl+Alt+V to shorten the link on the clipboard</source>
        <translation>Mit Strg+Alt+V den Link in der Zwischenablage kürzen</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Also shorten links on subdomains</source>
        <translation>Auch Links auf Subdomains kürzen</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <location filename="../qml/settings/SettingsScreen.qml" line="+22"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>ShortenerService</name>
    <message>
        <location filename="../src/services/ShortenerService.cpp" line="-286"/>
        <source>Enter the address of the server.</source>
        <translation>Geben Sie die Adresse des Servers ein.</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+7"/>
        <source>Use an https:// address.</source>
        <translation>Verwenden Sie eine https://-Adresse.</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>This is not a web address.</source>
        <translation>Dies ist keine Webadresse.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Leave the user name and password out of the address.</source>
        <translation>Lassen Sie Benutzername und Passwort in der Adresse weg.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Leave &quot;?&quot; and &quot;#&quot; and what follows them out of the address.</source>
        <translation>Lassen Sie „?“ und „#“ und alles Folgende in der Adresse weg.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>No access token is configured for the shortening service. Choose a service in Settings.</source>
        <translation>Für den Kürzungsdienst ist kein Zugriffstoken eingerichtet. Wählen Sie einen Dienst in den Einstellungen.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The request to the shortening service at %1 was not sent: it is not valid.</source>
        <translation>Die Anfrage an den Kürzungsdienst unter %1 wurde nicht gesendet: Sie ist ungültig.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The shortening service at %1 was not contacted: its address does not use HTTPS.</source>
        <translation>Der Kürzungsdienst unter %1 wurde nicht kontaktiert: Seine Adresse verwendet kein HTTPS.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The server %1 of the shortening service was not found.</source>
        <translation>Der Server %1 des Kürzungsdienstes wurde nicht gefunden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The shortening service at %1 refused the connection.</source>
        <translation>Der Kürzungsdienst unter %1 hat die Verbindung abgelehnt.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The shortening service at %1 presented a certificate that is not trusted.</source>
        <translation>Der Kürzungsdienst unter %1 hat ein nicht vertrauenswürdiges Zertifikat vorgelegt.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The shortening service at %1 presented a certificate for another name.</source>
        <translation>Der Kürzungsdienst unter %1 hat ein Zertifikat für einen anderen Namen vorgelegt.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The shortening service at %1 presented an expired certificate.</source>
        <translation>Der Kürzungsdienst unter %1 hat ein abgelaufenes Zertifikat vorgelegt.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The secure connection to the shortening service at %1 failed: %2.</source>
        <translation>Die sichere Verbindung zum Kürzungsdienst unter %1 ist fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The shortening service did not answer in time.</source>
        <translation>Der Kürzungsdienst hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The shortening service at %1 closed the connection without a complete reply.</source>
        <translation>Der Kürzungsdienst unter %1 hat die Verbindung ohne vollständige Antwort geschlossen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The shortening service sent a reply that is too large.</source>
        <translation>Der Kürzungsdienst hat eine zu große Antwort gesendet.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The shortening service at %1 sent a malformed reply.</source>
        <translation>Der Kürzungsdienst unter %1 hat eine fehlerhafte Antwort gesendet.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The shortening service at %1 sent a reply that is not HTTP.</source>
        <translation>Der Kürzungsdienst unter %1 hat eine Antwort gesendet, die kein HTTP ist.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The shortening service at %1 sent a compressed reply that was not asked for.</source>
        <translation>Der Kürzungsdienst unter %1 hat eine nicht angeforderte komprimierte Antwort gesendet.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The shortening service at %1 does not speak HTTPS on this port.</source>
        <translation>Der Kürzungsdienst unter %1 spricht auf diesem Port kein HTTPS.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The connection to %1 through the proxy failed: %2.</source>
        <translation>Die Verbindung zu %1 über den Proxy ist fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The proxy asks for a user name and password; set them in the proxy&apos;s address.</source>
        <translation>Der Proxy verlangt Benutzername und Passwort; geben Sie diese in der Adresse des Proxys an.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The proxy %1 refused the user name and password set in its address.</source>
        <translation>Der Proxy %1 hat den in seiner Adresse angegebenen Benutzernamen und das Passwort abgelehnt.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The proxy %1 did not answer in time.</source>
        <translation>Der Proxy %1 hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The connection to the shortening service at %1 failed: %2.</source>
        <translation>Die Verbindung zum Kürzungsdienst unter %1 ist fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No server address is configured for the shortening service. Choose a service in Settings.</source>
        <translation>Für den Kürzungsdienst ist keine Serveradresse eingerichtet. Wählen Sie einen Dienst in den Einstellungen.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The access key contains a line break. Enter it again in Settings.</source>
        <translation>Der Zugriffsschlüssel enthält einen Zeilenumbruch. Geben Sie ihn in den Einstellungen erneut ein.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The shortening service answered with something that is not a link.</source>
        <translation>Der Kürzungsdienst hat mit etwas geantwortet, das kein Link ist.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The shortening service refused the access key. Check it in Settings.</source>
        <translation>Der Kürzungsdienst hat den Zugriffsschlüssel abgelehnt. Prüfen Sie ihn in den Einstellungen.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The shortening service&apos;s rate limit is reached; try again %1.</source>
        <translation>Das Anfragelimit des Kürzungsdienstes ist erreicht; versuchen Sie es %1 erneut.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>later</source>
        <translation>später</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The shortening service&apos;s monthly limit is reached.</source>
        <translation>Das Monatslimit des Kürzungsdienstes ist erreicht.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The shortening service did not shorten the link.</source>
        <translation>Der Kürzungsdienst hat den Link nicht gekürzt.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Unknown shortener service response.</source>
        <translation>Unbekannte Antwort des Kürzungsdienstes.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source> The service said: </source>
        <translation> Der Dienst meldete: </translation>
    </message>
    <message>
        <location line="+14"/>
        <source>No shortening API was found at %1.</source>
        <translation>Unter %1 wurde keine Kürzungsschnittstelle gefunden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The shortening service failed (HTTP %1).</source>
        <translation>Der Kürzungsdienst ist fehlgeschlagen (HTTP %1).</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The shortening service&apos;s address cannot be used. </source>
        <translation>Die Adresse des Kürzungsdienstes kann nicht verwendet werden. </translation>
    </message>
</context>
<context>
    <name>ShorteningStatus</name>
    <message>
        <location filename="../src/ui/ShorteningStatus.cpp" line="+27"/>
        <source>%1 of %2 requests left today</source>
        <translation>Heute noch %1 von %2 Anfragen übrig</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No requests left today; the next can be sent at %1</source>
        <translation>Heute keine Anfragen mehr übrig; die nächste kann um %1 gesendet werden</translation>
    </message>
</context>
<context>
    <name>StatusBanner</name>
    <message>
        <location filename="../qml/StatusBanner.qml" line="+49"/>
        <source>No shortening service yet</source>
        <translation>Noch kein Kürzungsdienst</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Shortening is paused until %1: copied links stay as they are</source>
        <translation>Kürzen ist bis %1 pausiert: Kopierte Links bleiben, wie sie sind</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Shortening is off: copied links stay as they are</source>
        <translation>Kürzen ist ausgeschaltet: Kopierte Links bleiben, wie sie sind</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Choose service</source>
        <translation>Dienst auswählen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Turn on</source>
        <translation>Einschalten</translation>
    </message>
</context>
<context>
    <name>SystemBar</name>
    <message>
        <location filename="../qml/SystemBar.qml" line="+43"/>
        <source>Close the window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close window</source>
        <translation>Fenster schließen</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <location filename="../src/tray/TrayIcon.cpp" line="+177"/>
        <source>GNOME shows tray icons only with the AppIndicator extension: install “gnome-shell-extension-appindicator” and turn it on in the Extensions app. Corvala&apos;s icon shows as soon as it is on.</source>
        <translation>GNOME zeigt Symbole im Systembereich nur mit der Erweiterung AppIndicator: Installieren Sie „gnome-shell-extension-appindicator“ und schalten Sie sie in der Anwendung „Erweiterungen“ ein. Das Symbol von Corvala erscheint, sobald sie eingeschaltet ist.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Plasma shows tray icons in its System Tray widget: add it to a panel. Corvala&apos;s icon shows as soon as it is there.</source>
        <translation>Plasma zeigt Symbole im Miniprogramm „Systemabschnitt der Kontrollleiste“: Fügen Sie es einer Kontrollleiste hinzu. Das Symbol von Corvala erscheint, sobald es dort ist.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Xfce shows tray icons in the Status Tray plugin: add it to a panel (Panel Preferences, Items). Corvala&apos;s icon shows as soon as it is there.</source>
        <translation>Xfce zeigt Symbole im Statusbereich-Plugin: Fügen Sie es einer Leiste hinzu (Leisteneinstellungen, Objekte). Das Symbol von Corvala erscheint, sobald es dort ist.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>This desktop shows no tray. Add a system tray (notification area) to a panel; Corvala&apos;s icon shows as soon as there is one.</source>
        <translation>Diese Arbeitsumgebung zeigt keinen Systembereich. Fügen Sie einer Leiste einen Systembereich (Benachrichtigungsfeld) hinzu; das Symbol von Corvala erscheint, sobald es einen gibt.</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>%1 — %2: %3</source>
        <translation>%1 – %2: %3</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>%1 — shortening a link…</source>
        <translation>%1 – ein Link wird gekürzt …</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 — shortening is on</source>
        <translation>%1 – Kürzen ist eingeschaltet</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 — shortening is off</source>
        <translation>%1 – Kürzen ist ausgeschaltet</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 — shortening is paused until %2</source>
        <translation>%1 – Kürzen ist bis %2 pausiert</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <location filename="../src/tray/TrayMenu.cpp" line="+11"/>
        <source>Open Corvala</source>
        <translation>Corvala öffnen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shorten links</source>
        <translation>Links kürzen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shorten link on clipboard</source>
        <translation>Link in der Zwischenablage kürzen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Restore original link</source>
        <translation>Ursprünglichen Link wiederherstellen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Pause for 1 hour</source>
        <translation>Für 1 Stunde pausieren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Recent short links</source>
        <translation>Letzte Kurzlinks</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>UndoNotice</name>
    <message>
        <location filename="../qml/patterns/UndoNotice.qml" line="+24"/>
        <source>Deleted %1</source>
        <translation>%1 gelöscht</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <location filename="../src/updater/sparkle/UpdateDialog.cpp" line="+23"/>
        <source>A new version of %1 is available</source>
        <translation>Eine neue Version von %1 ist verfügbar</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Version %1 is available; you have version %2.</source>
        <translation>Version %1 ist verfügbar; Sie haben Version %2.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Later</source>
        <translation>Später</translation>
    </message>
</context>
<context>
    <name>X11GlobalHotkey</name>
    <message>
        <location filename="../src/platform/x11/X11GlobalHotkey.cpp" line="+90"/>
        <location line="+8"/>
        <location line="+29"/>
        <source>The shortcut is not available on this desktop.</source>
        <translation>Das Tastenkürzel ist auf dieser Arbeitsumgebung nicht verfügbar.</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>Another application already uses Ctrl+Alt+V.</source>
        <translation>Eine andere Anwendung verwendet bereits Strg+Alt+V.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../qml/main.qml" line="+45"/>
        <source>No web browser could be started to open %1</source>
        <translation>Es konnte kein Webbrowser gestartet werden, um %1 zu öffnen</translation>
    </message>
</context>
</TS>
