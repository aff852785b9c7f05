<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Welcome to the Halvora software</source>
        <translation>Willkommen bei der Software Halvora</translation>
    </message>
    <message>
        <source>Version 1.00</source>
        <translation>Version 1.00</translation>
    </message>
    <message>
        <source>Copyright (C) Calvetrix. All rights reserved.</source>
        <translation>© Calvetrix. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>https://www.example.com</source>
        <translation>https://www.example.com</translation>
    </message>
    <message>
        <source>www.example.com</source>
        <translation>www.example.com</translation>
    </message>
    <message>
        <source>support@example.com</source>
        <translation>support@example.com</translation>
    </message>
    <message>
        <source>Tel : +1 555 0100</source>
        <translation>Tel.: +1 555 0100</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Website : %1</source>
        <translation>Website: %1</translation>
    </message>
    <message>
        <source>Email : %1</source>
        <translation>E-Mail: %1</translation>
    </message>
</context>
<context>
    <name>EffectToolWindow</name>
    <message>
        <source>Color Effect</source>
        <translation>Farbeffekt</translation>
    </message>
</context>
<context>
    <name>LiveSource</name>
    <message>
        <source>No camera</source>
        <translation>Keine Kamera</translation>
    </message>
    <message>
        <source>The camera %1 may not be opened: permission denied. Add your user to the &quot;video&quot; group (sudo usermod -aG video $USER), then log out and in again.</source>
        <translation>Die Kamera %1 darf nicht geöffnet werden: Zugriff verweigert. Fügen Sie Ihren Benutzer der Gruppe &quot;video&quot; hinzu (sudo usermod -aG video $USER) und melden Sie sich dann ab und wieder an.</translation>
    </message>
    <message>
        <source>The camera is in use by another program.</source>
        <translation>Die Kamera wird von einem anderen Programm verwendet.</translation>
    </message>
    <message numerus="yes">
        <source>The camera stopped sending pictures. Trying again in %n second(s).</source>
        <translation>
            <numerusform>Die Kamera sendet keine Bilder mehr. Neuer Versuch in %n Sekunde.</numerusform>
            <numerusform>Die Kamera sendet keine Bilder mehr. Neuer Versuch in %n Sekunden.</numerusform>
        </translation>
    </message>
    <message>
        <source>The camera sends its picture in no format this program can show.</source>
        <translation>Die Kamera sendet ihr Bild in keinem Format, das dieses Programm anzeigen kann.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Line Width</source>
        <translation>Linienbreite</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>Linienfarbe</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>Füllfarbe</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Photograph</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Tafel</translation>
    </message>
    <message>
        <source>Annotate</source>
        <translation>Zeichnen</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>Freihand</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Pfeil</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Dreieck</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Radierer</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Erase all</source>
        <translation>Alles löschen</translation>
    </message>
    <message>
        <source>Clip image</source>
        <translation>Ausschnitt kopieren</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Fill background</source>
        <translation>Hintergrund füllen</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Maske</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effekt</translation>
    </message>
    <message>
        <source>Adjust</source>
        <translation>Anpassen</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Reset zoom</source>
        <translation>Zoom zurücksetzen</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Autofokus</translation>
    </message>
    <message>
        <source>Brightness down</source>
        <translation>Dunkler</translation>
    </message>
    <message>
        <source>Brightness up</source>
        <translation>Heller</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Standbild</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Record video</source>
        <translation>Video aufnehmen</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>Schnappschuss</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>The film stopped: %1</source>
        <translation>Die Wiedergabe des Videos wurde abgebrochen: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Please select a folder first.</source>
        <translation>Bitte zuerst einen Ordner wählen.</translation>
    </message>
    <message>
        <source>The recording could not start. Check that the camera is connected.</source>
        <translation>Die Aufnahme konnte nicht starten. Bitte prüfen, ob die Kamera angeschlossen ist.</translation>
    </message>
    <message>
        <source>No printers found on this system.</source>
        <translation>Auf diesem System wurde kein Drucker gefunden.</translation>
    </message>
    <message>
        <source>There is no picture to print.</source>
        <translation>Es gibt kein Bild zum Drucken.</translation>
    </message>
    <message>
        <source>The film %1 could not be opened.</source>
        <translation>Das Video %1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Images (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF);;All Files (*)</source>
        <translation>Bilder (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>%1 is not a picture that can be shown.</source>
        <translation>%1 ist kein Bild, das angezeigt werden kann.</translation>
    </message>
    <message>
        <source>%1 cannot be shown. %2</source>
        <translation>%1 kann nicht angezeigt werden. %2</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Show or hide the tools</source>
        <translation>Werkzeuge ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Live picture</source>
        <translation>Livebild</translation>
    </message>
    <message>
        <source>Video picture</source>
        <translation>Videobild</translation>
    </message>
    <message>
        <source>Open video</source>
        <translation>Video öffnen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Langsamer</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Schneller</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Position in the video</source>
        <translation>Position im Video</translation>
    </message>
    <message>
        <source>Photograph picture</source>
        <translation>Fotobild</translation>
    </message>
    <message>
        <source>Open pictures</source>
        <translation>Bilder öffnen</translation>
    </message>
    <message>
        <source>Previous picture</source>
        <translation>Vorheriges Bild</translation>
    </message>
    <message>
        <source>Slideshow</source>
        <translation>Diashow</translation>
    </message>
    <message>
        <source>Next picture</source>
        <translation>Nächstes Bild</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniaturen</translation>
    </message>
    <message>
        <source>Slideshow interval</source>
        <translation>Intervall der Diashow</translation>
    </message>
    <message>
        <source>Whiteboard page</source>
        <translation>Tafelseite</translation>
    </message>
    <message>
        <source>the disk is almost full (%1 MB left).</source>
        <translation>der Datenträger ist fast voll (noch %1 MB).</translation>
    </message>
    <message>
        <source>There is not enough free space to record in %1: %2 MB left.</source>
        <translation>Zum Aufnehmen ist in %1 nicht genug Platz frei: noch %2 MB.</translation>
    </message>
    <message>
        <source>Recordings repaired</source>
        <translation>Aufnahmen repariert</translation>
    </message>
    <message>
        <source>These recordings had been cut off (the program or the computer stopped while they ran) and have been repaired:
%1</source>
        <translation>Diese Aufnahmen waren abgebrochen (das Programm oder der Computer wurde während der Aufnahme beendet) und wurden repariert:
%1</translation>
    </message>
    <message>
        <source>its folder %1 is no longer there (was its drive removed?).</source>
        <translation>der Ordner %1 ist nicht mehr da (wurde das Laufwerk entfernt?).</translation>
    </message>
    <message>
        <source>its folder %1 can no longer be reached.</source>
        <translation>der Ordner %1 ist nicht mehr erreichbar.</translation>
    </message>
    <message>
        <source>the disk is full.</source>
        <translation>der Datenträger ist voll.</translation>
    </message>
    <message>
        <source>The recording stopped: %1</source>
        <translation>Die Aufnahme wurde beendet: %1</translation>
    </message>
    <message>
        <source>The file %1 could not be kept.</source>
        <translation>Die Datei %1 konnte nicht erhalten werden.</translation>
    </message>
    <message>
        <source>What was recorded until then is in %1. The file could not be finished: it is being repaired, or, if there is no room for that now, the next time the program starts.</source>
        <translation>Was bis dahin aufgenommen wurde, steht in %1. Die Datei konnte nicht abgeschlossen werden: Sie wird jetzt repariert oder, falls dafür gerade kein Platz ist, beim nächsten Start des Programms.</translation>
    </message>
    <message>
        <source>What was recorded until then is kept in %1.</source>
        <translation>Was bis dahin aufgenommen wurde, ist in %1 gespeichert.</translation>
    </message>
    <message>
        <source>The recording could not start: every name for a recording of this second is taken in %1.</source>
        <translation>Die Aufnahme konnte nicht starten: In %1 sind alle Namen für eine Aufnahme dieser Sekunde vergeben.</translation>
    </message>
    <message>
        <source>The recording could not start: the folder %1 cannot be written to. Choose another folder in the settings, or ask for permission to write there.</source>
        <translation>Die Aufnahme konnte nicht starten: In den Ordner %1 kann nicht geschrieben werden. Wählen Sie in den Einstellungen einen anderen Ordner oder lassen Sie sich Schreibrechte dafür geben.</translation>
    </message>
    <message>
        <source>The folder %1 can no longer be read (was its drive removed?).</source>
        <translation>Der Ordner %1 kann nicht mehr gelesen werden (wurde das Laufwerk entfernt?).</translation>
    </message>
    <message>
        <source>Video files (%1)</source>
        <translation>Videodateien (%1)</translation>
    </message>
    <message>
        <source>AVI Files (*.avi);;WMV Files (*.wmv)</source>
        <translation>AVI-Dateien (*.avi);;WMV-Dateien (*.wmv)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>All pictures (%1)</source>
        <translation>Alle Bilder (%1)</translation>
    </message>
    <message>
        <source>Mask</source>
        <comment>the side panel&apos;s group title</comment>
        <translation>Maske</translation>
    </message>
    <message>
        <source>sec.</source>
        <comment>the unit of the slideshow interval&apos;s scale</comment>
        <translation>Sek.</translation>
    </message>
    <message>
        <source>The recording could not start: this system cannot write MP4 (H.264). Choose AVI (MJPEG) in the settings, or install GStreamer&apos;s H.264 encoder.</source>
        <translation>Die Aufnahme konnte nicht starten: Dieses System kann kein MP4 (H.264) schreiben. Wählen Sie in den Einstellungen AVI (MJPEG) oder installieren Sie den H.264-Encoder von GStreamer.</translation>
    </message>
    <message>
        <source>The recording could not be finished.</source>
        <translation>Die Aufnahme konnte nicht abgeschlossen werden.</translation>
    </message>
</context>
<context>
    <name>MaskToolWindow</name>
    <message>
        <source>Effect</source>
        <translation>Effekt</translation>
    </message>
    <message>
        <source>Circle spotlight</source>
        <translation>Runder Spot</translation>
    </message>
    <message>
        <source>Rectangle spotlight</source>
        <translation>Rechteckiger Spot</translation>
    </message>
    <message>
        <source>Curtain from the left</source>
        <translation>Vorhang von links</translation>
    </message>
    <message>
        <source>Curtain from the top</source>
        <translation>Vorhang von oben</translation>
    </message>
</context>
<context>
    <name>MirrorToolWindow</name>
    <message>
        <source>Mirror and Flip</source>
        <translation>Spiegeln und Kippen</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>Spiegeln</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>Kippen</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>B &amp; W</source>
        <translation>S/W</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>Negativ</translation>
    </message>
    <message>
        <source>Mosaic</source>
        <translation>Mosaik</translation>
    </message>
    <message>
        <source>Best fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Snapshot failed: %1</source>
        <translation>Schnappschuss fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
</context>
<context>
    <name>PictureReader</name>
    <message>
        <source>Its header claims %1 x %2 pixels, more than any photograph has.</source>
        <translation>Laut Dateikopf hat es %1 x %2 Pixel, mehr als jedes Foto.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Die Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>It is not a picture that this program can open.</source>
        <translation>Es ist kein Bild, das dieses Programm öffnen kann.</translation>
    </message>
    <message>
        <source>The picture is damaged, or too large to open.</source>
        <translation>Das Bild ist beschädigt oder zu groß zum Öffnen.</translation>
    </message>
    <message>
        <source>There is not enough memory to open the picture.</source>
        <translation>Zum Öffnen des Bildes reicht der Speicher nicht.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>Freihand</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Pfeil</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Dreieck</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Radierer</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>The camera is away. The recording goes on.</source>
        <translation>Die Kamera ist nicht da. Die Aufnahme läuft weiter.</translation>
    </message>
</context>
<context>
    <name>SettingsToolWindow</name>
    <message>
        <source>Setting</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Einzeln</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Serie</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Auswählen</translation>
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
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Using a recording resolution of 1920x1080 may cause low framerate when the PC isn&apos;t powerful. Continue?</source>
        <translation>Eine Aufnahmeauflösung von 1920x1080 kann auf einem leistungsschwachen PC zu einer niedrigen Bildrate führen. Fortfahren?</translation>
    </message>
    <message>
        <source>The recording was stopped because the preview size changed.</source>
        <translation>Die Aufnahme wurde beendet, weil sich die Vorschaugröße geändert hat.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The settings could not be saved in %1. They apply until the program ends.</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden. Sie gelten, bis das Programm beendet wird.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keines</translation>
    </message>
    <message>
        <source>The recording was stopped because another camera was chosen.</source>
        <translation>Die Aufnahme wurde beendet, weil eine andere Kamera gewählt wurde.</translation>
    </message>
    <message>
        <source>Recording</source>
        <comment>settings: the folder recordings are saved in</comment>
        <translation>Aufnahmen</translation>
    </message>
    <message>
        <source>%1 sec</source>
        <translation>%1 Sek.</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>%1 hr</source>
        <translation>%1 Std.</translation>
    </message>
    <message>
        <source>Format</source>
        <comment>settings: the recording format</comment>
        <translation>Format</translation>
    </message>
    <message>
        <source>Recording format</source>
        <translation>Aufnahmeformat</translation>
    </message>
</context>
<context>
    <name>SnapshotWriter</name>
    <message>
        <source>the disk is almost full (%1 MB left)</source>
        <translation>der Datenträger ist fast voll (noch %1 MB)</translation>
    </message>
    <message>
        <source>every file name of this second is taken</source>
        <translation>alle Dateinamen dieser Sekunde sind vergeben</translation>
    </message>
</context>
<context>
    <name>StyleTables</name>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>No fill</source>
        <translation>Keine Füllung</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
</context>
<context>
    <name>StyleWindow</name>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TextToolWindow</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
</context>
<context>
    <name>ToolWindow</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
</TS>
