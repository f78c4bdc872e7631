<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>quillon::TAboutBox</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>This program converts input text into a GIF image. Can also make buttons, and be used from the command line.</source>
        <translation>Wandelt eingegebenen Text in ein GIF-Bild um. Macht auch Schaltflächen und lässt sich von der Befehlszeile aus nutzen.</translation>
    </message>
    <message>
        <source>Quillon team, 2026</source>
        <translation>Quillon-Team, 2026</translation>
    </message>
    <message>
        <source>Email suggestions or comments to :</source>
        <translation>Vorschläge per E-Mail an :</translation>
    </message>
    <message>
        <source>Authors Homepage :</source>
        <translation>Homepage :</translation>
    </message>
    <message>
        <source>Click here for lots more freeware/shareware
including GIF utils....</source>
        <translation>Hier klicken für viel mehr Freeware/Shareware,
auch GIF-Werkzeuge....</translation>
    </message>
    <message>
        <source>Loads more cool shareware and freeware</source>
        <translation>Viel mehr tolle Shareware und Freeware</translation>
    </message>
    <message>
        <source>Join the Mailing list for announcements on when upgrades and new products are available.</source>
        <translation>Die Mailingliste meldet neue Upgrades
und Produkte.</translation>
    </message>
    <message>
        <source>More info...</source>
        <translation>Mehr dazu...</translation>
    </message>
    <message>
        <source>Check for Upgrade...</source>
        <translation>Nach Upgrade suchen...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>quillon::TBrowseForFolderDlg</name>
    <message>
        <source>Found</source>
        <translation>Gefunden</translation>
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
        <source>Browse For Folder</source>
        <translation>Ordner suchen</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
</context>
<context>
    <name>quillon::TColRedHelp</name>
    <message>
        <source>Help on colour reduction.
====================</source>
        <translation>Hilfe zur Farbreduktion.
========================</translation>
    </message>
    <message>
        <source>    Although GIF is a &quot;lossless&quot; image format, there can be a loss of image quality 
when images in other formats with a high colour depth (more than 256-colours) are 
converted to a GIF. This is because of of the need to reduce the number of colours 
in the image.</source>
        <translation>    Obwohl GIF ein &quot;verlustfreies&quot; Bildformat ist, kann die Bildqualität leiden, 
wenn Bilder anderer Formate mit hoher Farbtiefe (mehr als 256 Farben) in ein GIF 
umgewandelt werden. Der Grund ist, dass die Zahl der Farben im Bild verringert 
werden muss.</translation>
    </message>
    <message>
        <source>Quillon allows you to choose how this colour reduction is done :</source>
        <translation>In Quillon wählen Sie, wie diese Farbreduktion geschieht :</translation>
    </message>
    <message>
        <source>Windows20 - Reduce to the Windows 20 color system palette</source>
        <translation>Windows20 - Reduziert auf die Windows-Systempalette mit 20 Farben</translation>
    </message>
    <message>
        <source>Windows256 - Reduce to the Windows 256 color halftone  palette (Only works in 
256 color display mode)</source>
        <translation>Windows256 - Reduziert auf die Windows-Halbtonpalette mit 256 Farben (wirkt nur 
im Anzeigemodus mit 256 Farben)</translation>
    </message>
    <message>
        <source>WindowsGray - Reduce to the Windows 4 grayscale colors</source>
        <translation>WindowsGray - Reduziert auf die 4 Graustufen von Windows</translation>
    </message>
    <message>
        <source>Monochrome - Reduce to a black/white monochrome palette</source>
        <translation>Monochrome - Reduziert auf eine Schwarz-Weiß-Palette</translation>
    </message>
    <message>
        <source>GrayScale - Reduce to a uniform 256 shade grayscale palette</source>
        <translation>GrayScale - Reduziert auf eine gleichmäßige Palette mit 256 Graustufen</translation>
    </message>
    <message>
        <source>Netscape - Reduce to the Netscape 216 color palette. This palette is also known as 
a  web-palette or the Netscape Non-dithering palette because images using this 
palette  are guaranteed not to be dithered when displayed in a web-browser</source>
        <translation>Netscape - Reduziert auf die Netscape-Palette mit 216 Farben. Diese Palette heißt 
auch Web-Palette oder Netscape-Palette ohne Rasterung, weil Bilder mit dieser 
Palette in einem Webbrowser garantiert ohne Rasterung angezeigt werden</translation>
    </message>
    <message>
        <source>Quantize - Uses an optimal palette based on which colors are used most frequently in 
 the image. The palette is created by a method known as &quot;octree color quantization&quot;. 
 Color quantization produces the best result, but it is also the slowest method.</source>
        <translation>Quantize - Verwendet eine optimale Palette aus den im Bild am häufigsten 
 verwendeten Farben. Die Palette entsteht durch ein Verfahren namens 
 &quot;Octree-Farbquantisierung&quot;. Die Farbquantisierung liefert das beste Ergebnis, 
 ist aber auch das langsamste Verfahren.</translation>
    </message>
    <message>
        <source>QuantizeWindows - Uses an optimal palette based that also contains the 20  
Windows system colors.</source>
        <translation>QuantizeWindows - Verwendet eine optimale Palette, die zusätzlich die 20 
Systemfarben von Windows enthält.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Help on colour reduction</source>
        <translation>Hilfe zur Farbreduktion</translation>
    </message>
</context>
<context>
    <name>quillon::TCommandLineBox</name>
    <message>
        <source>Command Line Preview</source>
        <translation>Befehlszeilen-Vorschau</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Command line</source>
        <translation>Befehlszeile</translation>
    </message>
    <message>
        <source>C&amp;opy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy the command line</source>
        <translation>Die Befehlszeile kopieren</translation>
    </message>
</context>
<context>
    <name>quillon::TDirTree</name>
    <message>
        <source>Reading...</source>
        <translation>Wird gelesen...</translation>
    </message>
</context>
<context>
    <name>quillon::TGauge</name>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>quillon::TGifForm</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy the picture (Ctrl+C); or drag it out of the window</source>
        <translation>Bild kopieren (Strg+C) oder aus dem Fenster ziehen</translation>
    </message>
    <message>
        <source>Gif Preview</source>
        <translation>GIF-Vorschau</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Show main window</source>
        <translation>Hauptfenster zeigen</translation>
    </message>
    <message>
        <source>%1w x %2h pixels</source>
        <translation>%1 B x %2 H Pixel</translation>
    </message>
    <message>
        <source>GIF image (*.gif)</source>
        <translation>GIF-Bild (*.gif)</translation>
    </message>
    <message>
        <source>Preview picture</source>
        <translation>Vorschaubild</translation>
    </message>
</context>
<context>
    <name>quillon::TMainform</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stop the preview (Esc)</source>
        <translation>Vorschau anhalten (Esc)</translation>
    </message>
    <message>
        <source>Visit the Ravensholt website</source>
        <translation>Die Website von Ravensholt besuchen</translation>
    </message>
    <message>
        <source>Choose colours :</source>
        <translation>Farben wählen :</translation>
    </message>
    <message>
        <source>&amp;Foreground :</source>
        <translation>V&amp;ordergrund :</translation>
    </message>
    <message>
        <source>&amp;Background :</source>
        <translation>&amp;Hintergrund :</translation>
    </message>
    <message>
        <source>Transparent bac&amp;kground</source>
        <translation>Trans&amp;parenter Hintergrund</translation>
    </message>
    <message>
        <source>Use back&amp;ground image</source>
        <translation>H&amp;intergrundbild verwenden</translation>
    </message>
    <message>
        <source>B&amp;rowse...</source>
        <translation>Su&amp;chen...</translation>
    </message>
    <message>
        <source>&amp;Size</source>
        <translation>&amp;Größe</translation>
    </message>
    <message>
        <source>Amount of space around text</source>
        <translation>Freier Raum um den Text</translation>
    </message>
    <message>
        <source>Border &amp;Width</source>
        <translation>&amp;Randbreite</translation>
    </message>
    <message>
        <source>B&amp;old</source>
        <translation>&amp;Fett</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>&amp;Kursiv</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>U&amp;nterstrichen</translation>
    </message>
    <message>
        <source>Bu&amp;ttonize</source>
        <translation>&amp;Als Schaltfläche</translation>
    </message>
    <message>
        <source>Pressed (in&amp;vert highlights)</source>
        <translation>Gedrückt (Lichter u&amp;mkehren)</translation>
    </message>
    <message>
        <source>buttoniz&amp;e border</source>
        <translation>Schaltfläch&amp;enrand</translation>
    </message>
    <message>
        <source>Width of button effect</source>
        <translation>Breite des Schaltflächeneffekts</translation>
    </message>
    <message>
        <source>&amp;Justification :</source>
        <translation>Ausrich&amp;tung :</translation>
    </message>
    <message>
        <source>Justify text to the right</source>
        <translation>Text rechtsbündig ausrichten</translation>
    </message>
    <message>
        <source>Center text</source>
        <translation>Text zentrieren</translation>
    </message>
    <message>
        <source>Justify text to the left</source>
        <translation>Text linksbündig ausrichten</translation>
    </message>
    <message>
        <source>Color Reduction &amp;Method :</source>
        <translation>Farbre&amp;duktion :</translation>
    </message>
    <message>
        <source>Help on colour reduction?</source>
        <translation>Hilfe zur Farbreduktion?</translation>
    </message>
    <message>
        <source>Te&amp;xt to convert :</source>
        <translation>Umzuwandelnder Te&amp;xt :</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>Preview GIF image</source>
        <translation>Das GIF-Bild in der Vorschau zeigen</translation>
    </message>
    <message>
        <source>Command &amp;Line</source>
        <translation>Befehls&amp;zeile</translation>
    </message>
    <message>
        <source>See the command line that is sent to %1</source>
        <translation>Die Befehlszeile zeigen, die %1 erhält</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Pictures (*.bmp *.png *.jpg *.jpeg);;Bitmaps (*.bmp);;PNG images (*.png);;JPEG images (*.jpg *.jpeg)</source>
        <translation>Bilder (*.bmp *.png *.jpg *.jpeg);;Bitmaps (*.bmp);;PNG-Bilder (*.png);;JPEG-Bilder (*.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>Ravensholt website</source>
        <translation>Website von Ravensholt</translation>
    </message>
    <message>
        <source>Foreground colour</source>
        <translation>Vordergrundfarbe</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Background image file</source>
        <translation>Datei des Hintergrundbilds</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Color Reduction Method</source>
        <translation>Farbreduktion</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Blink</source>
        <translation>Blinken</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tippen</translation>
    </message>
    <message>
        <source>Scroll</source>
        <translation>Laufschrift</translation>
    </message>
    <message>
        <source>Animate the text: blink, type it out one character at a time, or scroll it</source>
        <translation>Den Text bewegen: blinken, Zeichen für Zeichen tippen oder durchlaufen lassen</translation>
    </message>
    <message>
        <source>default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Time per frame in hundredths of a second</source>
        <translation>Dauer eines Bildes in Hundertstelsekunden</translation>
    </message>
    <message>
        <source>&amp;Delay</source>
        <translation>Da&amp;uer</translation>
    </message>
    <message>
        <source>endless</source>
        <translation>endlos</translation>
    </message>
    <message>
        <source>How many times the animation plays</source>
        <translation>Wie oft die Animation abläuft</translation>
    </message>
    <message>
        <source>A&amp;nimation :</source>
        <translation>Be&amp;wegung :</translation>
    </message>
    <message>
        <source>Pla&amp;ys</source>
        <translation>Durch&amp;läufe</translation>
    </message>
</context>
<context>
    <name>quillon::engmsg</name>
    <message>
        <source>Background picture not found, the image has none - </source>
        <translation>Hintergrundbild nicht gefunden, das Bild hat keines - </translation>
    </message>
    <message>
        <source>No installed font can draw these characters, drawn as boxes - </source>
        <translation>Keine installierte Schrift kann diese Zeichen darstellen, als Kästchen gezeichnet - </translation>
    </message>
    <message>
        <source>Nothing to draw - the text gives an image without pixels</source>
        <translation>Nichts zu zeichnen - der Text ergibt ein Bild ohne Pixel</translation>
    </message>
    <message>
        <source>The conversion was cancelled</source>
        <translation>Die Umwandlung wurde abgebrochen</translation>
    </message>
    <message>
        <source>Image exceeds the pixel memory limit</source>
        <translation>Das Bild überschreitet die Speichergrenze für Pixel</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Kein Speicher mehr frei</translation>
    </message>
</context>
<context>
    <name>quillon::uimsg</name>
    <message>
        <source>Your saved settings in %s could not be read, so Quillon starts with its default settings. A copy of the file is kept as %s.damaged.</source>
        <translation>Ihre gespeicherten Einstellungen in %s ließen sich nicht lesen, Quillon beginnt daher mit den Standardeinstellungen. Eine Kopie der Datei bleibt als %s.damaged erhalten.</translation>
    </message>
    <message>
        <source>Quillon could not read these settings from %1, so they keep their default values: %2.</source>
        <translation>Quillon konnte diese Einstellungen nicht aus %1 lesen, sie behalten daher ihre Standardwerte: %2.</translation>
    </message>
    <message>
        <source>Quillon could not store these settings in %1: %2.</source>
        <translation>Quillon konnte diese Einstellungen nicht in %1 speichern: %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not installed here: the text is drawn in &quot;%2&quot;.</source>
        <translation>&quot;%1&quot; ist hier nicht installiert: der Text wird in &quot;%2&quot; gezeichnet.</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source> (and %1 more)</source>
        <translation> (und %1 weitere)</translation>
    </message>
    <message>
        <source>Not drawn: %1</source>
        <translation>Nicht gezeichnet: %1</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%s&apos;</source>
        <translation>Daten für &apos;%s&apos; konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Failed to get data for &apos;%s&apos;</source>
        <translation>Daten für &apos;%s&apos; konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Invalid data type for &apos;%s&apos;</source>
        <translation>Ungültiger Datentyp für &apos;%s&apos;</translation>
    </message>
    <message>
        <source>Unable to write to %s</source>
        <translation>%s kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Your saved settings in %s could not be read, so Quillon starts with its default settings. The file is left as it is until you next save your settings.</source>
        <translation>Ihre gespeicherten Einstellungen in %s konnten nicht gelesen werden; Quillon beginnt deshalb mit seinen Standardeinstellungen. Die Datei bleibt unverändert, bis Sie Ihre Einstellungen das nächste Mal speichern.</translation>
    </message>
    <message>
        <source>Sorry, you can&apos;t choose the same colour for
the foreground and the background!!</source>
        <translation>Leider können Vorder- und Hintergrund nicht
dieselbe Farbe haben!!</translation>
    </message>
    <message>
        <source>Sorry I can&apos;t connect to the internet for some reason.</source>
        <translation>Leider kann aus irgendeinem Grund keine Verbindung zum Internet hergestellt werden.</translation>
    </message>
    <message>
        <source>Sorry I can&apos;t send email for some reason.</source>
        <translation>Leider kann aus irgendeinem Grund keine E-Mail gesendet werden.</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Fehler!</translation>
    </message>
    <message>
        <source>An known potential error has occurred trying to preview the GIF.
Please contact the author at

%1

quoting the reference &quot;19354156-preview error&quot; and your
windows details.</source>
        <translation>Beim Anzeigen der GIF-Vorschau ist ein bekannter möglicher Fehler aufgetreten.
Bitte wenden Sie sich an den Autor unter

%1

mit der Referenz &quot;19354156-preview error&quot; und den
Angaben zu Ihrem System.</translation>
    </message>
    <message>
        <source>Cannot create a temporary folder for the preview</source>
        <translation>Für die Vorschau kann kein temporärer Ordner angelegt werden</translation>
    </message>
    <message>
        <source>Invalid Directory Name</source>
        <translation>Ungültiger Ordnername</translation>
    </message>
    <message>
        <source>Directory : </source>
        <translation>Ordner : </translation>
    </message>
    <message>
        <source>Ombrel Updater Found!</source>
        <translation>Ombrel Updater gefunden!</translation>
    </message>
    <message>
        <source>Ombrel Updater NOT found.</source>
        <translation>Ombrel Updater NICHT gefunden.</translation>
    </message>
    <message>
        <source>To check for upgrades and download them from the Internet
you have to have the Ravensholt Updater plug-in installed.

Quillon cannot find the updater.

Have you installed the updater on your system?</source>
        <translation>Um nach Upgrades zu suchen und sie aus dem Internet zu laden,
muss das Ravensholt-Updater-Plug-in installiert sein.

Quillon kann den Updater nicht finden.

Haben Sie den Updater auf Ihrem System installiert?</translation>
    </message>
    <message>
        <source>Do you wish to download the Updater plug-in now?</source>
        <translation>Möchten Sie das Updater-Plug-in jetzt herunterladen?</translation>
    </message>
    <message>
        <source>Quillon could not start the updater %s.</source>
        <translation>Quillon konnte den Updater %s nicht starten.</translation>
    </message>
    <message>
        <source>An apostrophe ends an option&apos;s value: this command makes another image.</source>
        <translation>Ein Apostroph beendet den Wert einer Option: dieser Befehl ergibt ein anderes Bild.</translation>
    </message>
    <message>
        <source>%1 is not a picture (BMP, PNG or JPEG) for the background.</source>
        <translation>%1 ist kein Bild (BMP, PNG oder JPEG) für den Hintergrund.</translation>
    </message>
    <message>
        <source>%1 is neither a text file nor a picture (BMP, PNG or JPEG).</source>
        <translation>%1 ist weder eine Textdatei noch ein Bild (BMP, PNG oder JPEG).</translation>
    </message>
</context>
</TS>
