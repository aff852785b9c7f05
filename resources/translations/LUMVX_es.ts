<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Welcome to the Halvora software</source>
        <translation>Bienvenido al software Halvora</translation>
    </message>
    <message>
        <source>Version 1.00</source>
        <translation>Versión 1.00</translation>
    </message>
    <message>
        <source>Copyright (C) Calvetrix. All rights reserved.</source>
        <translation>© Calvetrix. Todos los derechos reservados.</translation>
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
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Website : %1</source>
        <translation>Web: %1</translation>
    </message>
    <message>
        <source>Email : %1</source>
        <translation>Correo: %1</translation>
    </message>
</context>
<context>
    <name>EffectToolWindow</name>
    <message>
        <source>Color Effect</source>
        <translation>Efecto de color</translation>
    </message>
</context>
<context>
    <name>LiveSource</name>
    <message>
        <source>No camera</source>
        <translation>Sin cámara</translation>
    </message>
    <message>
        <source>The camera %1 may not be opened: permission denied. Add your user to the &quot;video&quot; group (sudo usermod -aG video $USER), then log out and in again.</source>
        <translation>No se puede abrir la cámara %1: permiso denegado. Añada su usuario al grupo &quot;video&quot; (sudo usermod -aG video $USER) y vuelva a iniciar sesión.</translation>
    </message>
    <message>
        <source>The camera is in use by another program.</source>
        <translation>Otro programa está usando la cámara.</translation>
    </message>
    <message numerus="yes">
        <source>The camera stopped sending pictures. Trying again in %n second(s).</source>
        <translation>
            <numerusform>La cámara ha dejado de enviar imágenes. Nuevo intento en %n segundo.</numerusform>
            <numerusform>La cámara ha dejado de enviar imágenes. Nuevo intento en %n segundos.</numerusform>
        </translation>
    </message>
    <message>
        <source>The camera sends its picture in no format this program can show.</source>
        <translation>La cámara envía su imagen en un formato que este programa no puede mostrar.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Width</source>
        <translation>Grosor</translation>
    </message>
    <message>
        <source>Line Width</source>
        <translation>Grosor de línea</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>Color de línea</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>Color de relleno</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>En directo</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>Vídeo</translation>
    </message>
    <message>
        <source>Photograph</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Pizarra</translation>
    </message>
    <message>
        <source>Annotate</source>
        <translation>Anotar</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectángulo</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>A mano alzada</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Círculo</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flecha</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triángulo</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Borrador</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Erase all</source>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>Clip image</source>
        <translation>Copiar una zona</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>Fill background</source>
        <translation>Rellenar fondo</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Máscara</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Efecto</translation>
    </message>
    <message>
        <source>Adjust</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Reset zoom</source>
        <translation>Restablecer zoom</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Enfoque automático</translation>
    </message>
    <message>
        <source>Brightness down</source>
        <translation>Menos brillo</translation>
    </message>
    <message>
        <source>Brightness up</source>
        <translation>Más brillo</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Girar</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Congelar</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Grabar</translation>
    </message>
    <message>
        <source>Record video</source>
        <translation>Grabar vídeo</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>Tomar instantánea</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>The film stopped: %1</source>
        <translation>El vídeo se detuvo: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Please select a folder first.</source>
        <translation>Primero seleccione una carpeta.</translation>
    </message>
    <message>
        <source>The recording could not start. Check that the camera is connected.</source>
        <translation>No se pudo iniciar la grabación. Compruebe que la cámara está conectada.</translation>
    </message>
    <message>
        <source>No printers found on this system.</source>
        <translation>No se encontró ninguna impresora en este sistema.</translation>
    </message>
    <message>
        <source>There is no picture to print.</source>
        <translation>No hay ninguna imagen para imprimir.</translation>
    </message>
    <message>
        <source>The film %1 could not be opened.</source>
        <translation>No se pudo abrir el vídeo %1.</translation>
    </message>
    <message>
        <source>Images (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF);;All Files (*)</source>
        <translation>Imágenes (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>%1 is not a picture that can be shown.</source>
        <translation>%1 no es una imagen que se pueda mostrar.</translation>
    </message>
    <message>
        <source>%1 cannot be shown. %2</source>
        <translation>No se puede mostrar %1. %2</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Color de fondo</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Show or hide the tools</source>
        <translation>Mostrar u ocultar las herramientas</translation>
    </message>
    <message>
        <source>Live picture</source>
        <translation>Imagen en directo</translation>
    </message>
    <message>
        <source>Video picture</source>
        <translation>Imagen del vídeo</translation>
    </message>
    <message>
        <source>Open video</source>
        <translation>Abrir vídeo</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Más lento</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Más rápido</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Position in the video</source>
        <translation>Posición en el vídeo</translation>
    </message>
    <message>
        <source>Photograph picture</source>
        <translation>Imagen de la foto</translation>
    </message>
    <message>
        <source>Open pictures</source>
        <translation>Abrir imágenes</translation>
    </message>
    <message>
        <source>Previous picture</source>
        <translation>Imagen anterior</translation>
    </message>
    <message>
        <source>Slideshow</source>
        <translation>Presentación</translation>
    </message>
    <message>
        <source>Next picture</source>
        <translation>Imagen siguiente</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniaturas</translation>
    </message>
    <message>
        <source>Slideshow interval</source>
        <translation>Intervalo de la presentación</translation>
    </message>
    <message>
        <source>Whiteboard page</source>
        <translation>Página de la pizarra</translation>
    </message>
    <message>
        <source>the disk is almost full (%1 MB left).</source>
        <translation>el disco está casi lleno (quedan %1 MB).</translation>
    </message>
    <message>
        <source>There is not enough free space to record in %1: %2 MB left.</source>
        <translation>No hay espacio libre suficiente para grabar en %1: quedan %2 MB.</translation>
    </message>
    <message>
        <source>Recordings repaired</source>
        <translation>Grabaciones reparadas</translation>
    </message>
    <message>
        <source>These recordings had been cut off (the program or the computer stopped while they ran) and have been repaired:
%1</source>
        <translation>Estas grabaciones se habían interrumpido (el programa o el ordenador se detuvo mientras grababan) y se han reparado:
%1</translation>
    </message>
    <message>
        <source>its folder %1 is no longer there (was its drive removed?).</source>
        <translation>su carpeta %1 ya no existe (¿se ha retirado la unidad?).</translation>
    </message>
    <message>
        <source>its folder %1 can no longer be reached.</source>
        <translation>ya no se puede acceder a su carpeta %1.</translation>
    </message>
    <message>
        <source>the disk is full.</source>
        <translation>el disco está lleno.</translation>
    </message>
    <message>
        <source>The recording stopped: %1</source>
        <translation>La grabación se ha detenido: %1</translation>
    </message>
    <message>
        <source>The file %1 could not be kept.</source>
        <translation>No se ha podido conservar el archivo %1.</translation>
    </message>
    <message>
        <source>What was recorded until then is in %1. The file could not be finished: it is being repaired, or, if there is no room for that now, the next time the program starts.</source>
        <translation>Lo grabado hasta entonces está en %1. El archivo no se ha podido terminar: se está reparando o, si ahora no hay espacio para ello, se reparará la próxima vez que se inicie el programa.</translation>
    </message>
    <message>
        <source>What was recorded until then is kept in %1.</source>
        <translation>Lo grabado hasta entonces se conserva en %1.</translation>
    </message>
    <message>
        <source>The recording could not start: every name for a recording of this second is taken in %1.</source>
        <translation>No se ha podido iniciar la grabación: todos los nombres de grabación de este segundo están ocupados en %1.</translation>
    </message>
    <message>
        <source>The recording could not start: the folder %1 cannot be written to. Choose another folder in the settings, or ask for permission to write there.</source>
        <translation>No se ha podido iniciar la grabación: no se puede escribir en la carpeta %1. Elija otra carpeta en la configuración o solicite permiso para escribir en ella.</translation>
    </message>
    <message>
        <source>The folder %1 can no longer be read (was its drive removed?).</source>
        <translation>Ya no se puede leer la carpeta %1 (¿se ha retirado la unidad?).</translation>
    </message>
    <message>
        <source>Video files (%1)</source>
        <translation>Archivos de vídeo (%1)</translation>
    </message>
    <message>
        <source>AVI Files (*.avi);;WMV Files (*.wmv)</source>
        <translation>Archivos AVI (*.avi);;Archivos WMV (*.wmv)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>All pictures (%1)</source>
        <translation>Todas las imágenes (%1)</translation>
    </message>
    <message>
        <source>Mask</source>
        <comment>the side panel&apos;s group title</comment>
        <translation>Máscara</translation>
    </message>
    <message>
        <source>sec.</source>
        <comment>the unit of the slideshow interval&apos;s scale</comment>
        <translation>s</translation>
    </message>
    <message>
        <source>The recording could not start: this system cannot write MP4 (H.264). Choose AVI (MJPEG) in the settings, or install GStreamer&apos;s H.264 encoder.</source>
        <translation>La grabación no pudo empezar: este sistema no puede escribir MP4 (H.264). Elija AVI (MJPEG) en la configuración o instale el codificador H.264 de GStreamer.</translation>
    </message>
    <message>
        <source>The recording could not be finished.</source>
        <translation>La grabación no se ha podido terminar.</translation>
    </message>
</context>
<context>
    <name>MaskToolWindow</name>
    <message>
        <source>Effect</source>
        <translation>Efecto</translation>
    </message>
    <message>
        <source>Circle spotlight</source>
        <translation>Foco circular</translation>
    </message>
    <message>
        <source>Rectangle spotlight</source>
        <translation>Foco rectangular</translation>
    </message>
    <message>
        <source>Curtain from the left</source>
        <translation>Cortina desde la izquierda</translation>
    </message>
    <message>
        <source>Curtain from the top</source>
        <translation>Cortina desde arriba</translation>
    </message>
</context>
<context>
    <name>MirrorToolWindow</name>
    <message>
        <source>Mirror and Flip</source>
        <translation>Reflejar y voltear</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>Reflejar</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>Voltear</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>B &amp; W</source>
        <translation>B/N</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>Negativo</translation>
    </message>
    <message>
        <source>Mosaic</source>
        <translation>Mosaico</translation>
    </message>
    <message>
        <source>Best fit</source>
        <translation>Ajustar</translation>
    </message>
    <message>
        <source>Snapshot failed: %1</source>
        <translation>Error en la instantánea: %1</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Activado</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
</context>
<context>
    <name>PictureReader</name>
    <message>
        <source>Its header claims %1 x %2 pixels, more than any photograph has.</source>
        <translation>Su cabecera indica %1 x %2 píxeles, más de los que tiene cualquier foto.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>No se puede leer el archivo.</translation>
    </message>
    <message>
        <source>It is not a picture that this program can open.</source>
        <translation>No es una imagen que este programa pueda abrir.</translation>
    </message>
    <message>
        <source>The picture is damaged, or too large to open.</source>
        <translation>La imagen está dañada o es demasiado grande para abrirla.</translation>
    </message>
    <message>
        <source>There is not enough memory to open the picture.</source>
        <translation>No hay memoria suficiente para abrir la imagen.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Line</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectángulo</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>A mano alzada</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Círculo</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flecha</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triángulo</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Borrador</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>The camera is away. The recording goes on.</source>
        <translation>La cámara no está. La grabación continúa.</translation>
    </message>
</context>
<context>
    <name>SettingsToolWindow</name>
    <message>
        <source>Setting</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Única</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Continua</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Fuente</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolución</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Grabación</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Captura</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Intervalo</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Guardar en</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Pregunta</translation>
    </message>
    <message>
        <source>Using a recording resolution of 1920x1080 may cause low framerate when the PC isn&apos;t powerful. Continue?</source>
        <translation>Grabar a 1920x1080 puede reducir la fluidez del vídeo en un ordenador poco potente. ¿Continuar?</translation>
    </message>
    <message>
        <source>The recording was stopped because the preview size changed.</source>
        <translation>La grabación se detuvo porque cambió el tamaño de la vista previa.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>The settings could not be saved in %1. They apply until the program ends.</source>
        <translation>No se pudo guardar la configuración en %1. Se aplicará hasta que se cierre el programa.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Micrófono</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>The recording was stopped because another camera was chosen.</source>
        <translation>La grabación se detuvo porque se eligió otra cámara.</translation>
    </message>
    <message>
        <source>Recording</source>
        <comment>settings: the folder recordings are saved in</comment>
        <translation>Grabaciones</translation>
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
        <translation>Formato</translation>
    </message>
    <message>
        <source>Recording format</source>
        <translation>Formato de grabación</translation>
    </message>
</context>
<context>
    <name>SnapshotWriter</name>
    <message>
        <source>the disk is almost full (%1 MB left)</source>
        <translation>el disco está casi lleno (quedan %1 MB)</translation>
    </message>
    <message>
        <source>every file name of this second is taken</source>
        <translation>todos los nombres de archivo de este segundo están ocupados</translation>
    </message>
</context>
<context>
    <name>StyleTables</name>
    <message>
        <source>Black</source>
        <translation>Negro</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Amarillo</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>No fill</source>
        <translation>Sin relleno</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanco</translation>
    </message>
</context>
<context>
    <name>StyleWindow</name>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximizar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>TextToolWindow</name>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
</context>
<context>
    <name>ToolWindow</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
</TS>
