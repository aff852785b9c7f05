<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Welcome to the Halvora software</source>
        <translation>Bienvenue dans le logiciel Halvora</translation>
    </message>
    <message>
        <source>Version 1.00</source>
        <translation>Version 1.00</translation>
    </message>
    <message>
        <source>Copyright (C) Calvetrix. All rights reserved.</source>
        <translation>© Calvetrix. Tous droits réservés.</translation>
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
        <translation>Tél.&#xa0;: +1 555 0100</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Website : %1</source>
        <translation>Site&#xa0;: %1</translation>
    </message>
    <message>
        <source>Email : %1</source>
        <translation>Courriel&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>EffectToolWindow</name>
    <message>
        <source>Color Effect</source>
        <translation>Effet de couleur</translation>
    </message>
</context>
<context>
    <name>LiveSource</name>
    <message>
        <source>No camera</source>
        <translation>Pas de caméra</translation>
    </message>
    <message>
        <source>The camera %1 may not be opened: permission denied. Add your user to the &quot;video&quot; group (sudo usermod -aG video $USER), then log out and in again.</source>
        <translation>La caméra %1 ne peut pas être ouverte&#xa0;: permission refusée. Ajoutez votre utilisateur au groupe &quot;video&quot; (sudo usermod -aG video $USER), puis fermez la session et rouvrez-la.</translation>
    </message>
    <message>
        <source>The camera is in use by another program.</source>
        <translation>La caméra est utilisée par un autre programme.</translation>
    </message>
    <message numerus="yes">
        <source>The camera stopped sending pictures. Trying again in %n second(s).</source>
        <translation>
            <numerusform>La caméra n’envoie plus d’images. Nouvel essai dans %n seconde.</numerusform>
            <numerusform>La caméra n’envoie plus d’images. Nouvel essai dans %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>The camera sends its picture in no format this program can show.</source>
        <translation>La caméra envoie son image dans un format que ce programme ne sait pas afficher.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Width</source>
        <translation>Épaisseur</translation>
    </message>
    <message>
        <source>Line Width</source>
        <translation>Épaisseur du trait</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>Couleur du trait</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>Remplissage</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Direct</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>Vidéo</translation>
    </message>
    <message>
        <source>Photograph</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Tableau blanc</translation>
    </message>
    <message>
        <source>Annotate</source>
        <translation>Annoter</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>Main levée</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Cercle</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flèche</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomme</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Erase all</source>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>Clip image</source>
        <translation>Copier une zone</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Déplacer</translation>
    </message>
    <message>
        <source>Fill background</source>
        <translation>Remplir le fond</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Masque</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effet</translation>
    </message>
    <message>
        <source>Adjust</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Reset zoom</source>
        <translation>Zoom d&apos;origine</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Mise au point auto</translation>
    </message>
    <message>
        <source>Brightness down</source>
        <translation>Moins lumineux</translation>
    </message>
    <message>
        <source>Brightness up</source>
        <translation>Plus lumineux</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Pivoter</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Figer</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Record video</source>
        <translation>Enregistrer la vidéo</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>Prendre une photo</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>The film stopped: %1</source>
        <translation>La vidéo s&apos;est arrêtée&#xa0;: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Please select a folder first.</source>
        <translation>Veuillez d&apos;abord choisir un dossier.</translation>
    </message>
    <message>
        <source>The recording could not start. Check that the camera is connected.</source>
        <translation>L&apos;enregistrement n&apos;a pas pu démarrer. Vérifiez que la caméra est branchée.</translation>
    </message>
    <message>
        <source>No printers found on this system.</source>
        <translation>Aucune imprimante n&apos;a été trouvée sur ce système.</translation>
    </message>
    <message>
        <source>There is no picture to print.</source>
        <translation>Il n&apos;y a pas d&apos;image à imprimer.</translation>
    </message>
    <message>
        <source>The film %1 could not be opened.</source>
        <translation>La vidéo %1 n&apos;a pas pu être ouverte.</translation>
    </message>
    <message>
        <source>Images (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF);;All Files (*)</source>
        <translation>Images (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>%1 is not a picture that can be shown.</source>
        <translation>%1 n&apos;est pas une image affichable.</translation>
    </message>
    <message>
        <source>%1 cannot be shown. %2</source>
        <translation>Impossible d&apos;afficher %1. %2</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Couleur du fond</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Show or hide the tools</source>
        <translation>Afficher ou masquer les outils</translation>
    </message>
    <message>
        <source>Live picture</source>
        <translation>Image en direct</translation>
    </message>
    <message>
        <source>Video picture</source>
        <translation>Image de la vidéo</translation>
    </message>
    <message>
        <source>Open video</source>
        <translation>Ouvrir une vidéo</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Plus lent</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Plus rapide</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Position in the video</source>
        <translation>Position dans la vidéo</translation>
    </message>
    <message>
        <source>Photograph picture</source>
        <translation>Image de la photo</translation>
    </message>
    <message>
        <source>Open pictures</source>
        <translation>Ouvrir des images</translation>
    </message>
    <message>
        <source>Previous picture</source>
        <translation>Image précédente</translation>
    </message>
    <message>
        <source>Slideshow</source>
        <translation>Diaporama</translation>
    </message>
    <message>
        <source>Next picture</source>
        <translation>Image suivante</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniatures</translation>
    </message>
    <message>
        <source>Slideshow interval</source>
        <translation>Intervalle du diaporama</translation>
    </message>
    <message>
        <source>Whiteboard page</source>
        <translation>Page du tableau blanc</translation>
    </message>
    <message>
        <source>the disk is almost full (%1 MB left).</source>
        <translation>le disque est presque plein (il reste %1 Mo).</translation>
    </message>
    <message>
        <source>There is not enough free space to record in %1: %2 MB left.</source>
        <translation>Il n&apos;y a pas assez d&apos;espace libre pour enregistrer dans %1&#xa0;: il reste %2 Mo.</translation>
    </message>
    <message>
        <source>Recordings repaired</source>
        <translation>Enregistrements réparés</translation>
    </message>
    <message>
        <source>These recordings had been cut off (the program or the computer stopped while they ran) and have been repaired:
%1</source>
        <translation>Ces enregistrements avaient été interrompus (le programme ou l&apos;ordinateur s&apos;est arrêté pendant l&apos;enregistrement) et ont été réparés&#xa0;:
%1</translation>
    </message>
    <message>
        <source>its folder %1 is no longer there (was its drive removed?).</source>
        <translation>son dossier %1 n&apos;existe plus (le support a-t-il été retiré&#xa0;?).</translation>
    </message>
    <message>
        <source>its folder %1 can no longer be reached.</source>
        <translation>son dossier %1 n&apos;est plus accessible.</translation>
    </message>
    <message>
        <source>the disk is full.</source>
        <translation>le disque est plein.</translation>
    </message>
    <message>
        <source>The recording stopped: %1</source>
        <translation>L&apos;enregistrement s&apos;est arrêté&#xa0;: %1</translation>
    </message>
    <message>
        <source>The file %1 could not be kept.</source>
        <translation>Le fichier %1 n&apos;a pas pu être conservé.</translation>
    </message>
    <message>
        <source>What was recorded until then is in %1. The file could not be finished: it is being repaired, or, if there is no room for that now, the next time the program starts.</source>
        <translation>Ce qui a été enregistré jusque-là se trouve dans %1. Le fichier n&apos;a pas pu être terminé&#xa0;: il est en cours de réparation ou, s&apos;il n&apos;y a pas assez de place pour cela maintenant, il le sera au prochain démarrage du programme.</translation>
    </message>
    <message>
        <source>What was recorded until then is kept in %1.</source>
        <translation>Ce qui a été enregistré jusque-là est conservé dans %1.</translation>
    </message>
    <message>
        <source>The recording could not start: every name for a recording of this second is taken in %1.</source>
        <translation>L&apos;enregistrement n&apos;a pas pu démarrer&#xa0;: tous les noms d&apos;enregistrement de cette seconde sont pris dans %1.</translation>
    </message>
    <message>
        <source>The recording could not start: the folder %1 cannot be written to. Choose another folder in the settings, or ask for permission to write there.</source>
        <translation>L&apos;enregistrement n&apos;a pas pu démarrer&#xa0;: impossible d&apos;écrire dans le dossier %1. Choisissez un autre dossier dans les paramètres ou demandez l&apos;autorisation d&apos;y écrire.</translation>
    </message>
    <message>
        <source>The folder %1 can no longer be read (was its drive removed?).</source>
        <translation>Le dossier %1 ne peut plus être lu (le support a-t-il été retiré&#xa0;?).</translation>
    </message>
    <message>
        <source>Video files (%1)</source>
        <translation>Fichiers vidéo (%1)</translation>
    </message>
    <message>
        <source>AVI Files (*.avi);;WMV Files (*.wmv)</source>
        <translation>Fichiers AVI (*.avi);;Fichiers WMV (*.wmv)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>All pictures (%1)</source>
        <translation>Toutes les images (%1)</translation>
    </message>
    <message>
        <source>Mask</source>
        <comment>the side panel&apos;s group title</comment>
        <translation>Masque</translation>
    </message>
    <message>
        <source>sec.</source>
        <comment>the unit of the slideshow interval&apos;s scale</comment>
        <translation>s</translation>
    </message>
    <message>
        <source>The recording could not start: this system cannot write MP4 (H.264). Choose AVI (MJPEG) in the settings, or install GStreamer&apos;s H.264 encoder.</source>
        <translation>L&apos;enregistrement n&apos;a pas pu commencer&#xa0;: ce système ne peut pas écrire de MP4 (H.264). Choisissez AVI (MJPEG) dans les réglages ou installez l&apos;encodeur H.264 de GStreamer.</translation>
    </message>
    <message>
        <source>The recording could not be finished.</source>
        <translation>L’enregistrement n’a pas pu être terminé.</translation>
    </message>
</context>
<context>
    <name>MaskToolWindow</name>
    <message>
        <source>Effect</source>
        <translation>Effet</translation>
    </message>
    <message>
        <source>Circle spotlight</source>
        <translation>Projecteur rond</translation>
    </message>
    <message>
        <source>Rectangle spotlight</source>
        <translation>Projecteur rectangulaire</translation>
    </message>
    <message>
        <source>Curtain from the left</source>
        <translation>Rideau depuis la gauche</translation>
    </message>
    <message>
        <source>Curtain from the top</source>
        <translation>Rideau depuis le haut</translation>
    </message>
</context>
<context>
    <name>MirrorToolWindow</name>
    <message>
        <source>Mirror and Flip</source>
        <translation>Miroir et retournement</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>Miroir</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>Retourner</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>B &amp; W</source>
        <translation>N &amp; B</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>Négatif</translation>
    </message>
    <message>
        <source>Mosaic</source>
        <translation>Mosaïque</translation>
    </message>
    <message>
        <source>Best fit</source>
        <translation>Ajusté</translation>
    </message>
    <message>
        <source>Snapshot failed: %1</source>
        <translation>Échec de la photo&#xa0;: %1</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
</context>
<context>
    <name>PictureReader</name>
    <message>
        <source>Its header claims %1 x %2 pixels, more than any photograph has.</source>
        <translation>Son en-tête annonce %1 x %2 pixels, plus qu&apos;aucune photo n&apos;en a.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Le fichier ne peut pas être lu.</translation>
    </message>
    <message>
        <source>It is not a picture that this program can open.</source>
        <translation>Ce n&apos;est pas une image que ce programme peut ouvrir.</translation>
    </message>
    <message>
        <source>The picture is damaged, or too large to open.</source>
        <translation>L&apos;image est endommagée ou trop grande pour être ouverte.</translation>
    </message>
    <message>
        <source>There is not enough memory to open the picture.</source>
        <translation>Il n&apos;y a pas assez de mémoire pour ouvrir l&apos;image.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>Main levée</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Cercle</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flèche</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomme</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>The camera is away. The recording goes on.</source>
        <translation>La caméra est absente. L’enregistrement continue.</translation>
    </message>
</context>
<context>
    <name>SettingsToolWindow</name>
    <message>
        <source>Setting</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Unique</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Continu</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Résolution</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Vidéo</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Intervalle</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Using a recording resolution of 1920x1080 may cause low framerate when the PC isn&apos;t powerful. Continue?</source>
        <translation>Enregistrer en 1920x1080 peut rendre la vidéo saccadée sur un ordinateur peu puissant. Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>The recording was stopped because the preview size changed.</source>
        <translation>L&apos;enregistrement a été arrêté car la taille de l&apos;aperçu a changé.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>The settings could not be saved in %1. They apply until the program ends.</source>
        <translation>Les paramètres n&apos;ont pas pu être enregistrés dans %1. Ils restent valables jusqu&apos;à la fermeture du programme.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>The recording was stopped because another camera was chosen.</source>
        <translation>L’enregistrement a été arrêté parce qu’une autre caméra a été choisie.</translation>
    </message>
    <message>
        <source>Recording</source>
        <comment>settings: the folder recordings are saved in</comment>
        <translation>Vidéos</translation>
    </message>
    <message>
        <source>%1 sec</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 hr</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>Format</source>
        <comment>settings: the recording format</comment>
        <translation>Format</translation>
    </message>
    <message>
        <source>Recording format</source>
        <translation>Format d&apos;enregistrement</translation>
    </message>
</context>
<context>
    <name>SnapshotWriter</name>
    <message>
        <source>the disk is almost full (%1 MB left)</source>
        <translation>le disque est presque plein (il reste %1 Mo)</translation>
    </message>
    <message>
        <source>every file name of this second is taken</source>
        <translation>tous les noms de fichier de cette seconde sont pris</translation>
    </message>
</context>
<context>
    <name>StyleTables</name>
    <message>
        <source>Black</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>No fill</source>
        <translation>Sans remplissage</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanc</translation>
    </message>
</context>
<context>
    <name>StyleWindow</name>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>TextToolWindow</name>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
</context>
<context>
    <name>ToolWindow</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
</TS>
