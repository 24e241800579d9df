<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>o2t::TBatchWindow</name>
    <message>
        <source>Convert a Batch</source>
        <translation>一括変換</translation>
    </message>
    <message>
        <source>A folder or an archive of skins</source>
        <translation>スキンのフォルダーまたは書庫</translation>
    </message>
    <message>
        <source>&amp;Folder...</source>
        <translation>フォルダー(&amp;F)...</translation>
    </message>
    <message>
        <source>&amp;Archive...</source>
        <translation>書庫(&amp;A)...</translation>
    </message>
    <message>
        <source>Skin</source>
        <translation>スキン</translation>
    </message>
    <message>
        <source>Tick A&amp;ll</source>
        <translation>すべて選ぶ(&amp;L)</translation>
    </message>
    <message>
        <source>Tick &amp;None</source>
        <translation>すべて外す(&amp;N)</translation>
    </message>
    <message>
        <source>Where the Tavrin skins are written</source>
        <translation>Tavrinスキンを書き出すフォルダー</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>参照(&amp;B)...</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>出力フォルダー</translation>
    </message>
    <message>
        <source>Also write a &amp;page of pictures of the batch (index.html)</source>
        <translation>変換したスキンの画像一覧ページも書き出す (index.html)(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Convert</source>
        <translation>変換(&amp;C)</translation>
    </message>
    <message>
        <source>Skins from:</source>
        <translation>変換するスキン:</translation>
    </message>
    <message>
        <source>Output folder:</source>
        <translation>出力フォルダー:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>Report or error</source>
        <translation>レポートまたはエラー</translation>
    </message>
    <message>
        <source>Convert &amp;Others...</source>
        <translation>ほかのスキンを変換(&amp;O)...</translation>
    </message>
    <message>
        <source>Double-click a skin to open it in the main window.</source>
        <translation>スキンをダブルクリックすると、メインウィンドウで開きます。</translation>
    </message>
    <message>
        <source>Folder of Skins to Convert</source>
        <translation>変換するスキンのフォルダー</translation>
    </message>
    <message>
        <source>Looking for skins in %1...</source>
        <translation>%1 のスキンを探しています...</translation>
    </message>
    <message>
        <source>No skins listed.</source>
        <translation>スキンを一覧にできませんでした。</translation>
    </message>
    <message>
        <source>No skins here.</source>
        <translation>スキンがありません。</translation>
    </message>
    <message numerus="yes">
        <source>%n skin(s) found. Untick those to leave out.</source>
        <translation>
            <numerusform>スキンが %n 個あります。変換しないものはチェックを外してください。</numerusform>
        </translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation>開始しています...</translation>
    </message>
    <message>
        <source>%1 of %2 done</source>
        <translation>%2 個中 %1 個完了</translation>
    </message>
    <message>
        <source>Stopping after this skin...</source>
        <translation>このスキンの後で止めます...</translation>
    </message>
    <message>
        <source>Converting %1</source>
        <translation>変換中: %1</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>変換済み</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>Converted: %1, failed: %2.</source>
        <translation>変換: %1 個、失敗: %2 個。</translation>
    </message>
    <message numerus="yes">
        <source>Cancelled: %n skin(s) left out.</source>
        <translation>
            <numerusform>キャンセル: %n 個は変換していません。</numerusform>
        </translation>
    </message>
    <message>
        <source>Not converted</source>
        <translation>未変換</translation>
    </message>
    <message>
        <source>The batch was cancelled before it.</source>
        <translation>キャンセルしたため変換していません。</translation>
    </message>
    <message>
        <source>A skin converted into this folder before is replaced, files and images.</source>
        <translation>このフォルダーに前に変換したスキンがあれば、ファイルも画像も置き換えます。</translation>
    </message>
    <message>
        <source>Nothing drawn</source>
        <translation>何も描かれない</translation>
    </message>
    <message numerus="yes">
        <source>Converted with nothing drawn: %n skin(s), listed first.</source>
        <translation>
            <numerusform>変換したが何も描かれない: %n 個 (先頭に表示)。</numerusform>
        </translation>
    </message>
    <message>
        <source>Converted, replaced</source>
        <translation>変換済み (置き換え)</translation>
    </message>
    <message numerus="yes">
        <source>Replaced what an earlier conversion left: %n skin(s).</source>
        <translation>
            <numerusform>前の変換の出力を置き換え: %n 個。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>o2t::TForm1</name>
    <message>
        <source>Choose a Skin</source>
        <translation>スキンを選ぶ</translation>
    </message>
    <message>
        <source>%1 holds several skins. Which one do you want to open?</source>
        <translation>%1 には複数のスキンがあります。開くスキンを選んでください。</translation>
    </message>
    <message>
        <source>Field settings</source>
        <translation>各フィールドの設定</translation>
    </message>
    <message>
        <source>Show image</source>
        <translation>画像を表示</translation>
    </message>
    <message>
        <source>Show caption</source>
        <translation>Captionを表示</translation>
    </message>
    <message>
        <source>Push button</source>
        <translation>PushButton</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Alpha channel of the Window image first</source>
        <translation>Window画像のアルファチャンネル優先</translation>
    </message>
    <message>
        <source>Save as PNG</source>
        <translation>PNG形式で保存</translation>
    </message>
    <message>
        <source>Display settings</source>
        <translation>表示設定</translation>
    </message>
    <message>
        <source>Show bar images</source>
        <translation>バー画像を表示する</translation>
    </message>
    <message>
        <source>Show the analyzer image</source>
        <translation>アナライザー画像を表示する</translation>
    </message>
    <message>
        <source>Show all captions</source>
        <translation>すべてのCaptionを表示する</translation>
    </message>
    <message>
        <source>Conversion settings</source>
        <translation>変換設定</translation>
    </message>
    <message>
        <source>Make AllRepeat a loop</source>
        <translation>AllRepeatをLoopにする</translation>
    </message>
    <message>
        <source>Play first where Play and Suspend overlap</source>
        <translation>PlayとSuspendが重なった場合はPlay優先</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>最近開いたファイル(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Clear Menu</source>
        <translation>一覧を消去(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Open Output &amp;Folder</source>
        <translation>出力フォルダーを開く(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>拡大(&amp;I)</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>縮小(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>等倍(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Zoom</source>
        <translation>倍率(&amp;Z)</translation>
    </message>
    <message>
        <source>%1×</source>
        <translation>%1倍</translation>
    </message>
    <message>
        <source>Conversion &amp;Report</source>
        <translation>変換レポート(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>About(&amp;A)</translation>
    </message>
    <message>
        <source>Open output folder</source>
        <translation>出力フォルダーを開く</translation>
    </message>
    <message>
        <source>Show the conversion report</source>
        <translation>変換レポートを表示します</translation>
    </message>
    <message>
        <source>Ombrix skin setting files (%1)</source>
        <translation>Ombrixスキン設定ファイル(%1)</translation>
    </message>
    <message>
        <source>Skin archives (%1)</source>
        <translation>スキンの書庫(%1)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>すべてのファイル(*.*)</translation>
    </message>
    <message>
        <source>Tavrin skin setting files (*.ssf)</source>
        <translation>Tavrinスキン設定ファイル(*.ssf)</translation>
    </message>
    <message>
        <source>Archive of Skins to Convert</source>
        <translation>変換するスキンの書庫</translation>
    </message>
    <message>
        <source>Convert a &amp;Batch...</source>
        <translation>一括変換(&amp;B)</translation>
    </message>
    <message>
        <source>Reload on &amp;Changes</source>
        <translation>変更時に再読み込み(&amp;C)</translation>
    </message>
    <message>
        <source>Open the skin again when its files change on disk</source>
        <translation>スキンのファイルが変わったら開き直します</translation>
    </message>
    <message>
        <source>Reloaded %1</source>
        <translation>%1 を再読み込みしました</translation>
    </message>
    <message>
        <source>Could not reload %1</source>
        <translation>%1 を再読み込みできませんでした</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>空</translation>
    </message>
    <message>
        <source>%1 by %2 pixels</source>
        <translation>%1 × %2 ピクセル</translation>
    </message>
    <message>
        <source>Red %1, green %2, blue %3 (%4)</source>
        <translation>赤 %1、緑 %2、青 %3 (%4)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>Shows the conversion report</source>
        <translation>変換レポートを表示します</translation>
    </message>
    <message>
        <source>Preview of the Normal state</source>
        <translation>Normal 状態のプレビュー</translation>
    </message>
    <message>
        <source>Preview of the Pressed state</source>
        <translation>Pressed 状態のプレビュー</translation>
    </message>
    <message>
        <source>Preview of the Inactive state</source>
        <translation>Inactive 状態のプレビュー</translation>
    </message>
    <message>
        <source>Image of the selected element</source>
        <translation>選択した要素の画像</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>Font colour</source>
        <translation>文字の色</translation>
    </message>
    <message>
        <source>Shadow colour</source>
        <translation>影の色</translation>
    </message>
    <message>
        <source>Elements</source>
        <translation>要素</translation>
    </message>
    <message>
        <source>Conversion report: %1</source>
        <translation>変換レポート: %1</translation>
    </message>
    <message>
        <source>%1 holds no skin element: nothing is drawn and nothing would be converted.</source>
        <translation>%1 には要素が 1 つもありません。何も描かれず、変換しても空のスキンになります。</translation>
    </message>
    <message>
        <source>Saved %1 in %2</source>
        <translation>%2 に %1 を保存しました</translation>
    </message>
    <message>
        <source>%1 already there. Replace?</source>
        <translation>%1 はすでにあります。置き換えますか?</translation>
    </message>
    <message>
        <source> and </source>
        <translation> と </translation>
    </message>
    <message>
        <source>The skin file and every image of its folder are written anew.</source>
        <translation>スキンファイルと画像フォルダーの画像はすべて新しく書き直されます。</translation>
    </message>
    <message>
        <source>&amp;Fit to Window</source>
        <translation>ウィンドウに合わせる(&amp;F)</translation>
    </message>
    <message>
        <source>The preview&apos;s enlargement</source>
        <translation>プレビューの倍率</translation>
    </message>
    <message>
        <source>Nothing on this system opens folders: the skin is in %1</source>
        <translation>フォルダーを開けるプログラムがありません。スキンは %1 にあります</translation>
    </message>
    <message>
        <source>Zoom %1×</source>
        <translation>倍率 %1倍</translation>
    </message>
    <message>
        <source>A batch is converting. Stop it and quit?</source>
        <translation>一括変換の途中です。止めて終了しますか?</translation>
    </message>
    <message>
        <source>The skin under way is finished; the others are left, and a page of pictures of part of the batch is taken away.</source>
        <translation>変換中のスキンは最後まで変換し、残りは変換しません。一部のスキンだけの画像一覧ページは消します。</translation>
    </message>
</context>
<context>
    <name>o2t::TReportWindow</name>
    <message>
        <source>Conversion Report</source>
        <translation>変換レポート</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>セクション</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>対象</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>No skin is open.</source>
        <translation>スキンが開かれていません。</translation>
    </message>
    <message>
        <source>No notes: nothing was guessed, substituted or left out.</source>
        <translation>注意はありません。推測、代用、省略したものはありません。</translation>
    </message>
    <message>
        <source>Double-click a note to select its element in the list.</source>
        <translation>注意をダブルクリックすると、その要素を一覧で選びます。</translation>
    </message>
    <message>
        <source>No conversion row</source>
        <translation>変換表に行がない</translation>
    </message>
    <message>
        <source>Missing file</source>
        <translation>ファイルがない</translation>
    </message>
    <message>
        <source>Name in other letter case</source>
        <translation>大文字小文字の違う名前</translation>
    </message>
    <message>
        <source>Name in other encoding</source>
        <translation>別の文字コードの名前</translation>
    </message>
    <message>
        <source>Image size</source>
        <translation>画像の大きさ</translation>
    </message>
    <message>
        <source>Font substituted</source>
        <translation>フォントの代用</translation>
    </message>
    <message>
        <source>Not a number</source>
        <translation>数値でない値</translation>
    </message>
    <message>
        <source>Sections not read</source>
        <translation>読まれないセクション</translation>
    </message>
    <message>
        <source>Archive entry skipped</source>
        <translation>除外した書庫のエントリー</translation>
    </message>
    <message>
        <source>Next face not referenced</source>
        <translation>参照できない次のフェイス</translation>
    </message>
    <message>
        <source>No notes</source>
        <translation>注意なし</translation>
    </message>
    <message numerus="yes">
        <source>%n note(s)</source>
        <translation>
            <numerusform>注意 %n 件</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>Nothing drawn</source>
        <translation>何も描かれない</translation>
    </message>
</context>
</TS>
