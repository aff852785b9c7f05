<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Welcome to the Halvora software</source>
        <translation>歡迎使用 Halvora 軟體</translation>
    </message>
    <message>
        <source>Version 1.00</source>
        <translation>版本 1.00</translation>
    </message>
    <message>
        <source>Copyright (C) Calvetrix. All rights reserved.</source>
        <translation>© Calvetrix. 版權所有。</translation>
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
        <translation>電話：+1 555 0100</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Website : %1</source>
        <translation>網站：%1</translation>
    </message>
    <message>
        <source>Email : %1</source>
        <translation>電子郵件：%1</translation>
    </message>
</context>
<context>
    <name>EffectToolWindow</name>
    <message>
        <source>Color Effect</source>
        <translation>色彩效果</translation>
    </message>
</context>
<context>
    <name>LiveSource</name>
    <message>
        <source>No camera</source>
        <translation>沒有攝影機</translation>
    </message>
    <message>
        <source>The camera %1 may not be opened: permission denied. Add your user to the &quot;video&quot; group (sudo usermod -aG video $USER), then log out and in again.</source>
        <translation>無法開啟攝影機 %1：權限不足。請將您的使用者加入 &quot;video&quot; 群組 (sudo usermod -aG video $USER)，然後登出並重新登入。</translation>
    </message>
    <message>
        <source>The camera is in use by another program.</source>
        <translation>攝影機正由其他程式使用。</translation>
    </message>
    <message numerus="yes">
        <source>The camera stopped sending pictures. Trying again in %n second(s).</source>
        <translation>
            <numerusform>攝影機已停止傳送影像。%n 秒後重試。</numerusform>
        </translation>
    </message>
    <message>
        <source>The camera sends its picture in no format this program can show.</source>
        <translation>攝影機傳送的影像格式無法由本程式顯示。</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Width</source>
        <translation>粗細</translation>
    </message>
    <message>
        <source>Line Width</source>
        <translation>線條粗細</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>線條顏色</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>填滿顏色</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>即時影像</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>影片</translation>
    </message>
    <message>
        <source>Photograph</source>
        <translation>相片</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Annotate</source>
        <translation>註記</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直線</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>手繪</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>圓形</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>箭頭</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Erase all</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Clip image</source>
        <translation>複製區域</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Fill background</source>
        <translation>填滿背景</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>遮罩</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>效果</translation>
    </message>
    <message>
        <source>Adjust</source>
        <translation>調整</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Reset zoom</source>
        <translation>重設縮放</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>自動對焦</translation>
    </message>
    <message>
        <source>Brightness down</source>
        <translation>降低亮度</translation>
    </message>
    <message>
        <source>Brightness up</source>
        <translation>提高亮度</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋轉</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>凍結畫面</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>錄影</translation>
    </message>
    <message>
        <source>Record video</source>
        <translation>錄製影片</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>拍攝快照</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>列印</translation>
    </message>
    <message>
        <source>The film stopped: %1</source>
        <translation>影片已停止：%1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Please select a folder first.</source>
        <translation>請先選擇資料夾。</translation>
    </message>
    <message>
        <source>The recording could not start. Check that the camera is connected.</source>
        <translation>無法開始錄影。請確認攝影機已連接。</translation>
    </message>
    <message>
        <source>No printers found on this system.</source>
        <translation>此系統上找不到印表機。</translation>
    </message>
    <message>
        <source>There is no picture to print.</source>
        <translation>沒有可列印的影像。</translation>
    </message>
    <message>
        <source>The film %1 could not be opened.</source>
        <translation>無法開啟影片 %1。</translation>
    </message>
    <message>
        <source>Images (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF);;All Files (*)</source>
        <translation>影像 (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF);;所有檔案 (*)</translation>
    </message>
    <message>
        <source>%1 is not a picture that can be shown.</source>
        <translation>%1 不是可顯示的影像。</translation>
    </message>
    <message>
        <source>%1 cannot be shown. %2</source>
        <translation>無法顯示 %1。%2</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>背景顏色</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Show or hide the tools</source>
        <translation>顯示或隱藏工具</translation>
    </message>
    <message>
        <source>Live picture</source>
        <translation>即時影像畫面</translation>
    </message>
    <message>
        <source>Video picture</source>
        <translation>影片畫面</translation>
    </message>
    <message>
        <source>Open video</source>
        <translation>開啟影片</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>減速</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>加速</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Position in the video</source>
        <translation>影片播放位置</translation>
    </message>
    <message>
        <source>Photograph picture</source>
        <translation>相片畫面</translation>
    </message>
    <message>
        <source>Open pictures</source>
        <translation>開啟影像</translation>
    </message>
    <message>
        <source>Previous picture</source>
        <translation>上一張</translation>
    </message>
    <message>
        <source>Slideshow</source>
        <translation>投影片放映</translation>
    </message>
    <message>
        <source>Next picture</source>
        <translation>下一張</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>縮圖</translation>
    </message>
    <message>
        <source>Slideshow interval</source>
        <translation>投影片放映間隔</translation>
    </message>
    <message>
        <source>Whiteboard page</source>
        <translation>白板頁面</translation>
    </message>
    <message>
        <source>the disk is almost full (%1 MB left).</source>
        <translation>磁碟空間即將用盡（剩餘 %1 MB）。</translation>
    </message>
    <message>
        <source>There is not enough free space to record in %1: %2 MB left.</source>
        <translation>%1 的可用空間不足，無法錄影：剩餘 %2 MB。</translation>
    </message>
    <message>
        <source>Recordings repaired</source>
        <translation>錄影已修復</translation>
    </message>
    <message>
        <source>These recordings had been cut off (the program or the computer stopped while they ran) and have been repaired:
%1</source>
        <translation>下列錄影曾中途中斷（錄影時程式或電腦停止運作），現已修復：
%1</translation>
    </message>
    <message>
        <source>its folder %1 is no longer there (was its drive removed?).</source>
        <translation>資料夾 %1 已不存在（磁碟是否已被移除？）。</translation>
    </message>
    <message>
        <source>its folder %1 can no longer be reached.</source>
        <translation>無法再存取資料夾 %1。</translation>
    </message>
    <message>
        <source>the disk is full.</source>
        <translation>磁碟已滿。</translation>
    </message>
    <message>
        <source>The recording stopped: %1</source>
        <translation>錄影已停止：%1</translation>
    </message>
    <message>
        <source>The file %1 could not be kept.</source>
        <translation>無法保留檔案 %1。</translation>
    </message>
    <message>
        <source>What was recorded until then is in %1. The file could not be finished: it is being repaired, or, if there is no room for that now, the next time the program starts.</source>
        <translation>之前錄下的內容位於 %1。檔案無法完成：正在修復中；若目前空間不足，將於下次啟動程式時修復。</translation>
    </message>
    <message>
        <source>What was recorded until then is kept in %1.</source>
        <translation>之前錄下的內容已保存在 %1。</translation>
    </message>
    <message>
        <source>The recording could not start: every name for a recording of this second is taken in %1.</source>
        <translation>無法開始錄影：%1 中這一秒的錄影檔名都已被使用。</translation>
    </message>
    <message>
        <source>The recording could not start: the folder %1 cannot be written to. Choose another folder in the settings, or ask for permission to write there.</source>
        <translation>無法開始錄影：無法寫入資料夾 %1。請在設定中選擇其他資料夾，或申請該資料夾的寫入權限。</translation>
    </message>
    <message>
        <source>The folder %1 can no longer be read (was its drive removed?).</source>
        <translation>無法再讀取資料夾 %1（磁碟是否已被移除？）。</translation>
    </message>
    <message>
        <source>Video files (%1)</source>
        <translation>影片檔案 (%1)</translation>
    </message>
    <message>
        <source>AVI Files (*.avi);;WMV Files (*.wmv)</source>
        <translation>AVI 檔案 (*.avi);;WMV 檔案 (*.wmv)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>所有檔案 (*)</translation>
    </message>
    <message>
        <source>All pictures (%1)</source>
        <translation>所有影像 (%1)</translation>
    </message>
    <message>
        <source>Mask</source>
        <comment>the side panel&apos;s group title</comment>
        <translation>遮罩</translation>
    </message>
    <message>
        <source>sec.</source>
        <comment>the unit of the slideshow interval&apos;s scale</comment>
        <translation>秒</translation>
    </message>
    <message>
        <source>The recording could not start: this system cannot write MP4 (H.264). Choose AVI (MJPEG) in the settings, or install GStreamer&apos;s H.264 encoder.</source>
        <translation>無法開始錄影：此系統無法寫入 MP4 (H.264)。請在設定中選擇 AVI (MJPEG)，或安裝 GStreamer 的 H.264 編碼器。</translation>
    </message>
    <message>
        <source>The recording could not be finished.</source>
        <translation>錄影無法完成。</translation>
    </message>
</context>
<context>
    <name>MaskToolWindow</name>
    <message>
        <source>Effect</source>
        <translation>效果</translation>
    </message>
    <message>
        <source>Circle spotlight</source>
        <translation>圓形聚光燈</translation>
    </message>
    <message>
        <source>Rectangle spotlight</source>
        <translation>矩形聚光燈</translation>
    </message>
    <message>
        <source>Curtain from the left</source>
        <translation>從左側拉幕</translation>
    </message>
    <message>
        <source>Curtain from the top</source>
        <translation>從上方拉幕</translation>
    </message>
</context>
<context>
    <name>MirrorToolWindow</name>
    <message>
        <source>Mirror and Flip</source>
        <translation>鏡像與翻轉</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>左右鏡像</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>上下翻轉</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <source>Color</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>B &amp; W</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>負片</translation>
    </message>
    <message>
        <source>Mosaic</source>
        <translation>馬賽克</translation>
    </message>
    <message>
        <source>Best fit</source>
        <translation>最適大小</translation>
    </message>
    <message>
        <source>Snapshot failed: %1</source>
        <translation>快照失敗：%1</translation>
    </message>
    <message>
        <source>On</source>
        <translation>開</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>關</translation>
    </message>
</context>
<context>
    <name>PictureReader</name>
    <message>
        <source>Its header claims %1 x %2 pixels, more than any photograph has.</source>
        <translation>檔頭標示為 %1 x %2 像素，超過任何相片的大小。</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>無法讀取檔案。</translation>
    </message>
    <message>
        <source>It is not a picture that this program can open.</source>
        <translation>這不是本程式可以開啟的影像。</translation>
    </message>
    <message>
        <source>The picture is damaged, or too large to open.</source>
        <translation>影像已損毀，或太大而無法開啟。</translation>
    </message>
    <message>
        <source>There is not enough memory to open the picture.</source>
        <translation>記憶體不足，無法開啟影像。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Line</source>
        <translation>直線</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>手繪</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>圓形</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>箭頭</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>The camera is away. The recording goes on.</source>
        <translation>攝影機不在。錄影繼續進行。</translation>
    </message>
</context>
<context>
    <name>SettingsToolWindow</name>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>單張</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>連續</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>來源</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>解析度</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>錄影</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>擷取</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>間隔</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>儲存位置</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>瀏覽</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Using a recording resolution of 1920x1080 may cause low framerate when the PC isn&apos;t powerful. Continue?</source>
        <translation>以 1920x1080 錄影時，若電腦效能不足，畫面更新率可能會降低。要繼續嗎？</translation>
    </message>
    <message>
        <source>The recording was stopped because the preview size changed.</source>
        <translation>由於預覽大小已變更，錄影已停止。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>The settings could not be saved in %1. They apply until the program ends.</source>
        <translation>無法將設定儲存到 %1。設定在程式結束前仍然有效。</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>麥克風</translation>
    </message>
    <message>
        <source>None</source>
        <translation>無</translation>
    </message>
    <message>
        <source>The recording was stopped because another camera was chosen.</source>
        <translation>已選擇另一部攝影機，因此錄影已停止。</translation>
    </message>
    <message>
        <source>Recording</source>
        <comment>settings: the folder recordings are saved in</comment>
        <translation>錄影位置</translation>
    </message>
    <message>
        <source>%1 sec</source>
        <translation>%1秒</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1分鐘</translation>
    </message>
    <message>
        <source>%1 hr</source>
        <translation>%1小時</translation>
    </message>
    <message>
        <source>Format</source>
        <comment>settings: the recording format</comment>
        <translation>格式</translation>
    </message>
    <message>
        <source>Recording format</source>
        <translation>錄影格式</translation>
    </message>
</context>
<context>
    <name>SnapshotWriter</name>
    <message>
        <source>the disk is almost full (%1 MB left)</source>
        <translation>磁碟空間即將用盡（剩餘 %1 MB）</translation>
    </message>
    <message>
        <source>every file name of this second is taken</source>
        <translation>這一秒的檔案名稱都已被使用</translation>
    </message>
</context>
<context>
    <name>StyleTables</name>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>紅色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黃色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>藍色</translation>
    </message>
    <message>
        <source>No fill</source>
        <translation>不填滿</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
</context>
<context>
    <name>StyleWindow</name>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>TextToolWindow</name>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
</context>
<context>
    <name>ToolWindow</name>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
</TS>
