<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Welcome to the Halvora software</source>
        <translation>Halvora ソフトウェアへようこそ</translation>
    </message>
    <message>
        <source>Version 1.00</source>
        <translation>バージョン 1.00</translation>
    </message>
    <message>
        <source>Copyright (C) Calvetrix. All rights reserved.</source>
        <translation>© Calvetrix. 無断転載を禁じます。</translation>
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
        <translation>電話: +1 555 0100</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Website : %1</source>
        <translation>サイト: %1</translation>
    </message>
    <message>
        <source>Email : %1</source>
        <translation>メール: %1</translation>
    </message>
</context>
<context>
    <name>EffectToolWindow</name>
    <message>
        <source>Color Effect</source>
        <translation>カラー効果</translation>
    </message>
</context>
<context>
    <name>LiveSource</name>
    <message>
        <source>No camera</source>
        <translation>カメラがありません</translation>
    </message>
    <message>
        <source>The camera %1 may not be opened: permission denied. Add your user to the &quot;video&quot; group (sudo usermod -aG video $USER), then log out and in again.</source>
        <translation>カメラ %1 を開けません: アクセスが拒否されました。ユーザーを &quot;video&quot; グループに追加し (sudo usermod -aG video $USER)、ログインし直してください。</translation>
    </message>
    <message>
        <source>The camera is in use by another program.</source>
        <translation>カメラは別のプログラムで使用中です。</translation>
    </message>
    <message numerus="yes">
        <source>The camera stopped sending pictures. Trying again in %n second(s).</source>
        <translation>
            <numerusform>カメラから映像が届きません。%n 秒後に再試行します。</numerusform>
        </translation>
    </message>
    <message>
        <source>The camera sends its picture in no format this program can show.</source>
        <translation>カメラの映像は、このプログラムで表示できない形式です。</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Width</source>
        <translation>太さ</translation>
    </message>
    <message>
        <source>Line Width</source>
        <translation>線の太さ</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>線の色</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>塗りつぶしの色</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>ライブ</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>動画</translation>
    </message>
    <message>
        <source>Photograph</source>
        <translation>写真</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>ホワイトボード</translation>
    </message>
    <message>
        <source>Annotate</source>
        <translation>書き込み</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直線</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>四角形</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>フリーハンド</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>円</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>矢印</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>Erase all</source>
        <translation>すべて消去</translation>
    </message>
    <message>
        <source>Clip image</source>
        <translation>範囲をコピー</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Fill background</source>
        <translation>背景の塗りつぶし</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>マスク</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>効果</translation>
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
        <translation>拡大</translation>
    </message>
    <message>
        <source>Reset zoom</source>
        <translation>ズームをリセット</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>オートフォーカス</translation>
    </message>
    <message>
        <source>Brightness down</source>
        <translation>明るさを下げる</translation>
    </message>
    <message>
        <source>Brightness up</source>
        <translation>明るさを上げる</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>静止</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>録画</translation>
    </message>
    <message>
        <source>Record video</source>
        <translation>動画を録画</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>スナップショット</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>The film stopped: %1</source>
        <translation>動画が停止しました: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Please select a folder first.</source>
        <translation>先にフォルダーを選択してください。</translation>
    </message>
    <message>
        <source>The recording could not start. Check that the camera is connected.</source>
        <translation>録画を開始できませんでした。カメラが接続されているか確認してください。</translation>
    </message>
    <message>
        <source>No printers found on this system.</source>
        <translation>このシステムにはプリンターが見つかりません。</translation>
    </message>
    <message>
        <source>There is no picture to print.</source>
        <translation>印刷する画像がありません。</translation>
    </message>
    <message>
        <source>The film %1 could not be opened.</source>
        <translation>動画 %1 を開けませんでした。</translation>
    </message>
    <message>
        <source>Images (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF);;All Files (*)</source>
        <translation>画像 (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>%1 is not a picture that can be shown.</source>
        <translation>%1 は表示できる画像ではありません。</translation>
    </message>
    <message>
        <source>%1 cannot be shown. %2</source>
        <translation>%1 を表示できません。%2</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Show or hide the tools</source>
        <translation>ツールの表示/非表示</translation>
    </message>
    <message>
        <source>Live picture</source>
        <translation>ライブ映像</translation>
    </message>
    <message>
        <source>Video picture</source>
        <translation>動画の映像</translation>
    </message>
    <message>
        <source>Open video</source>
        <translation>動画を開く</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>遅く</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>速く</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Position in the video</source>
        <translation>動画の再生位置</translation>
    </message>
    <message>
        <source>Photograph picture</source>
        <translation>写真の表示</translation>
    </message>
    <message>
        <source>Open pictures</source>
        <translation>画像を開く</translation>
    </message>
    <message>
        <source>Previous picture</source>
        <translation>前の画像</translation>
    </message>
    <message>
        <source>Slideshow</source>
        <translation>スライドショー</translation>
    </message>
    <message>
        <source>Next picture</source>
        <translation>次の画像</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>サムネイル</translation>
    </message>
    <message>
        <source>Slideshow interval</source>
        <translation>スライドショーの間隔</translation>
    </message>
    <message>
        <source>Whiteboard page</source>
        <translation>ホワイトボードのページ</translation>
    </message>
    <message>
        <source>the disk is almost full (%1 MB left).</source>
        <translation>ディスクの空き容量がほとんどありません (残り %1 MB)。</translation>
    </message>
    <message>
        <source>There is not enough free space to record in %1: %2 MB left.</source>
        <translation>%1 には録画に必要な空き容量がありません (残り %2 MB)。</translation>
    </message>
    <message>
        <source>Recordings repaired</source>
        <translation>録画を修復しました</translation>
    </message>
    <message>
        <source>These recordings had been cut off (the program or the computer stopped while they ran) and have been repaired:
%1</source>
        <translation>次の録画は途中で中断されていたため (録画中にプログラムまたはコンピューターが停止しました)、修復しました:
%1</translation>
    </message>
    <message>
        <source>its folder %1 is no longer there (was its drive removed?).</source>
        <translation>保存先フォルダー %1 が見つかりません(ドライブが取り外されましたか？)。</translation>
    </message>
    <message>
        <source>its folder %1 can no longer be reached.</source>
        <translation>保存先フォルダー %1 にアクセスできなくなりました。</translation>
    </message>
    <message>
        <source>the disk is full.</source>
        <translation>ディスクがいっぱいです。</translation>
    </message>
    <message>
        <source>The recording stopped: %1</source>
        <translation>録画が停止しました: %1</translation>
    </message>
    <message>
        <source>The file %1 could not be kept.</source>
        <translation>ファイル %1 は保存できませんでした。</translation>
    </message>
    <message>
        <source>What was recorded until then is in %1. The file could not be finished: it is being repaired, or, if there is no room for that now, the next time the program starts.</source>
        <translation>それまでに録画した内容は %1 にあります。ファイルを完成できなかったため修復しています。現在修復に必要な空き容量がない場合は、次回プログラムを起動したときに修復します。</translation>
    </message>
    <message>
        <source>What was recorded until then is kept in %1.</source>
        <translation>それまでに録画した内容は %1 に保存されています。</translation>
    </message>
    <message>
        <source>The recording could not start: every name for a recording of this second is taken in %1.</source>
        <translation>録画を開始できませんでした: %1 では、この秒の録画ファイル名がすべて使用済みです。</translation>
    </message>
    <message>
        <source>The recording could not start: the folder %1 cannot be written to. Choose another folder in the settings, or ask for permission to write there.</source>
        <translation>録画を開始できませんでした: フォルダー %1 に書き込めません。設定で別のフォルダーを選ぶか、書き込み権限を依頼してください。</translation>
    </message>
    <message>
        <source>The folder %1 can no longer be read (was its drive removed?).</source>
        <translation>フォルダー %1 を読み込めなくなりました(ドライブが取り外されましたか？)。</translation>
    </message>
    <message>
        <source>Video files (%1)</source>
        <translation>動画ファイル (%1)</translation>
    </message>
    <message>
        <source>AVI Files (*.avi);;WMV Files (*.wmv)</source>
        <translation>AVI ファイル (*.avi);;WMV ファイル (*.wmv)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>All pictures (%1)</source>
        <translation>すべての画像 (%1)</translation>
    </message>
    <message>
        <source>Mask</source>
        <comment>the side panel&apos;s group title</comment>
        <translation>マスク</translation>
    </message>
    <message>
        <source>sec.</source>
        <comment>the unit of the slideshow interval&apos;s scale</comment>
        <translation>秒</translation>
    </message>
    <message>
        <source>The recording could not start: this system cannot write MP4 (H.264). Choose AVI (MJPEG) in the settings, or install GStreamer&apos;s H.264 encoder.</source>
        <translation>録画を開始できませんでした: このシステムでは MP4 (H.264) を書き込めません。設定で AVI (MJPEG) を選ぶか、GStreamer の H.264 エンコーダーをインストールしてください。</translation>
    </message>
    <message>
        <source>The recording could not be finished.</source>
        <translation>録画を完了できませんでした。</translation>
    </message>
</context>
<context>
    <name>MaskToolWindow</name>
    <message>
        <source>Effect</source>
        <translation>効果</translation>
    </message>
    <message>
        <source>Circle spotlight</source>
        <translation>円形スポット</translation>
    </message>
    <message>
        <source>Rectangle spotlight</source>
        <translation>四角形スポット</translation>
    </message>
    <message>
        <source>Curtain from the left</source>
        <translation>左からのカーテン</translation>
    </message>
    <message>
        <source>Curtain from the top</source>
        <translation>上からのカーテン</translation>
    </message>
</context>
<context>
    <name>MirrorToolWindow</name>
    <message>
        <source>Mirror and Flip</source>
        <translation>左右・上下反転</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>左右反転</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>上下反転</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>B &amp; W</source>
        <translation>白黒</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>ネガ</translation>
    </message>
    <message>
        <source>Mosaic</source>
        <translation>モザイク</translation>
    </message>
    <message>
        <source>Best fit</source>
        <translation>全体表示</translation>
    </message>
    <message>
        <source>Snapshot failed: %1</source>
        <translation>スナップショットに失敗しました: %1</translation>
    </message>
    <message>
        <source>On</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
</context>
<context>
    <name>PictureReader</name>
    <message>
        <source>Its header claims %1 x %2 pixels, more than any photograph has.</source>
        <translation>ヘッダーが示すサイズ %1 x %2 ピクセルは、写真としてはありえない大きさです。</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>ファイルを読み込めません。</translation>
    </message>
    <message>
        <source>It is not a picture that this program can open.</source>
        <translation>このプログラムで開ける画像ではありません。</translation>
    </message>
    <message>
        <source>The picture is damaged, or too large to open.</source>
        <translation>画像が破損しているか、大きすぎて開けません。</translation>
    </message>
    <message>
        <source>There is not enough memory to open the picture.</source>
        <translation>画像を開くためのメモリが足りません。</translation>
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
        <translation>四角形</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>フリーハンド</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>円</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>矢印</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>消しゴム</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>The camera is away. The recording goes on.</source>
        <translation>カメラがありません。録画は続いています。</translation>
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
        <translation>単発</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>連続</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>ソース</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>解像度</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>録画</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>撮影</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>間隔</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>保存先</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>参照</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Using a recording resolution of 1920x1080 may cause low framerate when the PC isn&apos;t powerful. Continue?</source>
        <translation>1920x1080 で録画すると、性能の低い PC ではフレームレートが下がることがあります。続行しますか？</translation>
    </message>
    <message>
        <source>The recording was stopped because the preview size changed.</source>
        <translation>プレビューのサイズが変わったため、録画を停止しました。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>The settings could not be saved in %1. They apply until the program ends.</source>
        <translation>設定を %1 に保存できませんでした。プログラムを終了するまでは有効です。</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>マイク</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>The recording was stopped because another camera was chosen.</source>
        <translation>別のカメラが選択されたため、録画を停止しました。</translation>
    </message>
    <message>
        <source>Recording</source>
        <comment>settings: the folder recordings are saved in</comment>
        <translation>録画保存先</translation>
    </message>
    <message>
        <source>%1 sec</source>
        <translation>%1秒</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1分</translation>
    </message>
    <message>
        <source>%1 hr</source>
        <translation>%1時間</translation>
    </message>
    <message>
        <source>Format</source>
        <comment>settings: the recording format</comment>
        <translation>形式</translation>
    </message>
    <message>
        <source>Recording format</source>
        <translation>録画形式</translation>
    </message>
</context>
<context>
    <name>SnapshotWriter</name>
    <message>
        <source>the disk is almost full (%1 MB left)</source>
        <translation>ディスクの空き容量がほとんどありません (残り %1 MB)</translation>
    </message>
    <message>
        <source>every file name of this second is taken</source>
        <translation>この秒のファイル名はすべて使用済みです</translation>
    </message>
</context>
<context>
    <name>StyleTables</name>
    <message>
        <source>Black</source>
        <translation>黒</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>赤</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>青</translation>
    </message>
    <message>
        <source>No fill</source>
        <translation>塗りつぶしなし</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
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
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>TextToolWindow</name>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>色</translation>
    </message>
</context>
<context>
    <name>ToolWindow</name>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
</TS>
