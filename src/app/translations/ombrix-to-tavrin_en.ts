<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>o2t::TBatchWindow</name>
    <message>
        <source>Convert a Batch</source>
        <translation>Convert a Batch</translation>
    </message>
    <message>
        <source>A folder or an archive of skins</source>
        <translation>A folder or an archive of skins</translation>
    </message>
    <message>
        <source>&amp;Folder...</source>
        <translation>&amp;Folder...</translation>
    </message>
    <message>
        <source>&amp;Archive...</source>
        <translation>&amp;Archive...</translation>
    </message>
    <message>
        <source>Skin</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>Tick A&amp;ll</source>
        <translation>Tick A&amp;ll</translation>
    </message>
    <message>
        <source>Tick &amp;None</source>
        <translation>Tick &amp;None</translation>
    </message>
    <message>
        <source>Where the Tavrin skins are written</source>
        <translation>Where the Tavrin skins are written</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>Output Folder</translation>
    </message>
    <message>
        <source>Also write a &amp;page of pictures of the batch (index.html)</source>
        <translation>Also write a &amp;page of pictures of the batch (index.html)</translation>
    </message>
    <message>
        <source>&amp;Convert</source>
        <translation>&amp;Convert</translation>
    </message>
    <message>
        <source>Skins from:</source>
        <translation>Skins from:</translation>
    </message>
    <message>
        <source>Output folder:</source>
        <translation>Output folder:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Report or error</source>
        <translation>Report or error</translation>
    </message>
    <message>
        <source>Convert &amp;Others...</source>
        <translation>Convert &amp;Others...</translation>
    </message>
    <message>
        <source>Double-click a skin to open it in the main window.</source>
        <translation>Double-click a skin to open it in the main window.</translation>
    </message>
    <message>
        <source>Folder of Skins to Convert</source>
        <translation>Folder of Skins to Convert</translation>
    </message>
    <message>
        <source>Looking for skins in %1...</source>
        <translation>Looking for skins in %1...</translation>
    </message>
    <message>
        <source>No skins listed.</source>
        <translation>No skins listed.</translation>
    </message>
    <message>
        <source>No skins here.</source>
        <translation>No skins here.</translation>
    </message>
    <message numerus="yes">
        <source>%n skin(s) found. Untick those to leave out.</source>
        <translation>
            <numerusform>%n skin found. Untick it to leave it out.</numerusform>
            <numerusform>%n skins found. Untick those to leave out.</numerusform>
        </translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation>Starting...</translation>
    </message>
    <message>
        <source>%1 of %2 done</source>
        <translation>%1 of %2 done</translation>
    </message>
    <message>
        <source>Stopping after this skin...</source>
        <translation>Stopping after this skin...</translation>
    </message>
    <message>
        <source>Converting %1</source>
        <translation>Converting %1</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>Converted</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Converted: %1, failed: %2.</source>
        <translation>Converted: %1, failed: %2.</translation>
    </message>
    <message numerus="yes">
        <source>Cancelled: %n skin(s) left out.</source>
        <translation>
            <numerusform>Cancelled: %n skin left out.</numerusform>
            <numerusform>Cancelled: %n skins left out.</numerusform>
        </translation>
    </message>
    <message>
        <source>Not converted</source>
        <translation>Not converted</translation>
    </message>
    <message>
        <source>The batch was cancelled before it.</source>
        <translation>The batch was cancelled before it.</translation>
    </message>
    <message>
        <source>A skin converted into this folder before is replaced, files and images.</source>
        <translation>A skin converted into this folder before is replaced, files and images.</translation>
    </message>
    <message>
        <source>Nothing drawn</source>
        <translation>Nothing drawn</translation>
    </message>
    <message numerus="yes">
        <source>Converted with nothing drawn: %n skin(s), listed first.</source>
        <translation>
            <numerusform>Converted with nothing drawn: %n skin, listed first.</numerusform>
            <numerusform>Converted with nothing drawn: %n skins, listed first.</numerusform>
        </translation>
    </message>
    <message>
        <source>Converted, replaced</source>
        <translation>Converted, replaced</translation>
    </message>
    <message numerus="yes">
        <source>Replaced what an earlier conversion left: %n skin(s).</source>
        <translation>
            <numerusform>Replaced what an earlier conversion left: %n skin.</numerusform>
            <numerusform>Replaced what an earlier conversion left: %n skins.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>o2t::TForm1</name>
    <message>
        <source>Choose a Skin</source>
        <translation>Choose a Skin</translation>
    </message>
    <message>
        <source>%1 holds several skins. Which one do you want to open?</source>
        <translation>%1 holds several skins. Which one do you want to open?</translation>
    </message>
    <message>
        <source>Field settings</source>
        <translation>Field settings</translation>
    </message>
    <message>
        <source>Show image</source>
        <translation>Show image</translation>
    </message>
    <message>
        <source>Show caption</source>
        <translation>Show caption</translation>
    </message>
    <message>
        <source>Push button</source>
        <translation>Push button</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Alpha channel of the Window image first</source>
        <translation>Alpha channel of the Window image first</translation>
    </message>
    <message>
        <source>Save as PNG</source>
        <translation>Save as PNG</translation>
    </message>
    <message>
        <source>Display settings</source>
        <translation>Display settings</translation>
    </message>
    <message>
        <source>Show bar images</source>
        <translation>Show bar images</translation>
    </message>
    <message>
        <source>Show the analyzer image</source>
        <translation>Show the analyzer image</translation>
    </message>
    <message>
        <source>Show all captions</source>
        <translation>Show all captions</translation>
    </message>
    <message>
        <source>Conversion settings</source>
        <translation>Conversion settings</translation>
    </message>
    <message>
        <source>Make AllRepeat a loop</source>
        <translation>Make AllRepeat a loop</translation>
    </message>
    <message>
        <source>Play first where Play and Suspend overlap</source>
        <translation>Play first where Play and Suspend overlap</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>Open &amp;Recent</translation>
    </message>
    <message>
        <source>&amp;Clear Menu</source>
        <translation>&amp;Clear Menu</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>Open Output &amp;Folder</source>
        <translation>Open Output &amp;Folder</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Actual Size</translation>
    </message>
    <message>
        <source>&amp;Zoom</source>
        <translation>&amp;Zoom</translation>
    </message>
    <message>
        <source>%1×</source>
        <translation>%1×</translation>
    </message>
    <message>
        <source>Conversion &amp;Report</source>
        <translation>Conversion &amp;Report</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Open output folder</source>
        <translation>Open output folder</translation>
    </message>
    <message>
        <source>Show the conversion report</source>
        <translation>Show the conversion report</translation>
    </message>
    <message>
        <source>Ombrix skin setting files (%1)</source>
        <translation>Ombrix skin setting files (%1)</translation>
    </message>
    <message>
        <source>Skin archives (%1)</source>
        <translation>Skin archives (%1)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>Tavrin skin setting files (*.ssf)</source>
        <translation>Tavrin skin setting files (*.ssf)</translation>
    </message>
    <message>
        <source>Archive of Skins to Convert</source>
        <translation>Archive of Skins to Convert</translation>
    </message>
    <message>
        <source>Convert a &amp;Batch...</source>
        <translation>Convert a &amp;Batch...</translation>
    </message>
    <message>
        <source>Reload on &amp;Changes</source>
        <translation>Reload on &amp;Changes</translation>
    </message>
    <message>
        <source>Open the skin again when its files change on disk</source>
        <translation>Open the skin again when its files change on disk</translation>
    </message>
    <message>
        <source>Reloaded %1</source>
        <translation>Reloaded %1</translation>
    </message>
    <message>
        <source>Could not reload %1</source>
        <translation>Could not reload %1</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>%1 by %2 pixels</source>
        <translation>%1 by %2 pixels</translation>
    </message>
    <message>
        <source>Red %1, green %2, blue %3 (%4)</source>
        <translation>Red %1, green %2, blue %3 (%4)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Shows the conversion report</source>
        <translation>Shows the conversion report</translation>
    </message>
    <message>
        <source>Preview of the Normal state</source>
        <translation>Preview of the Normal state</translation>
    </message>
    <message>
        <source>Preview of the Pressed state</source>
        <translation>Preview of the Pressed state</translation>
    </message>
    <message>
        <source>Preview of the Inactive state</source>
        <translation>Preview of the Inactive state</translation>
    </message>
    <message>
        <source>Image of the selected element</source>
        <translation>Image of the selected element</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Font colour</source>
        <translation>Font colour</translation>
    </message>
    <message>
        <source>Shadow colour</source>
        <translation>Shadow colour</translation>
    </message>
    <message>
        <source>Elements</source>
        <translation>Elements</translation>
    </message>
    <message>
        <source>Conversion report: %1</source>
        <translation>Conversion report: %1</translation>
    </message>
    <message>
        <source>%1 holds no skin element: nothing is drawn and nothing would be converted.</source>
        <translation>%1 holds no skin element: nothing is drawn and nothing would be converted.</translation>
    </message>
    <message>
        <source>Saved %1 in %2</source>
        <translation>Saved %1 in %2</translation>
    </message>
    <message>
        <source>%1 already there. Replace?</source>
        <translation>%1 already there. Replace?</translation>
    </message>
    <message>
        <source> and </source>
        <translation> and </translation>
    </message>
    <message>
        <source>The skin file and every image of its folder are written anew.</source>
        <translation>The skin file and every image of its folder are written anew.</translation>
    </message>
    <message>
        <source>&amp;Fit to Window</source>
        <translation>&amp;Fit to Window</translation>
    </message>
    <message>
        <source>The preview&apos;s enlargement</source>
        <translation>The preview&apos;s enlargement</translation>
    </message>
    <message>
        <source>Nothing on this system opens folders: the skin is in %1</source>
        <translation>Nothing on this system opens folders: the skin is in %1</translation>
    </message>
    <message>
        <source>Zoom %1×</source>
        <translation>Zoom %1×</translation>
    </message>
    <message>
        <source>A batch is converting. Stop it and quit?</source>
        <translation>A batch is converting. Stop it and quit?</translation>
    </message>
    <message>
        <source>The skin under way is finished; the others are left, and a page of pictures of part of the batch is taken away.</source>
        <translation>The skin under way is finished; the others are left, and a page of pictures of part of the batch is taken away.</translation>
    </message>
</context>
<context>
    <name>o2t::TReportWindow</name>
    <message>
        <source>Conversion Report</source>
        <translation>Conversion Report</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>No skin is open.</source>
        <translation>No skin is open.</translation>
    </message>
    <message>
        <source>No notes: nothing was guessed, substituted or left out.</source>
        <translation>No notes: nothing was guessed, substituted or left out.</translation>
    </message>
    <message>
        <source>Double-click a note to select its element in the list.</source>
        <translation>Double-click a note to select its element in the list.</translation>
    </message>
    <message>
        <source>No conversion row</source>
        <translation>No conversion row</translation>
    </message>
    <message>
        <source>Missing file</source>
        <translation>Missing file</translation>
    </message>
    <message>
        <source>Name in other letter case</source>
        <translation>Name in other letter case</translation>
    </message>
    <message>
        <source>Name in other encoding</source>
        <translation>Name in other encoding</translation>
    </message>
    <message>
        <source>Image size</source>
        <translation>Image size</translation>
    </message>
    <message>
        <source>Font substituted</source>
        <translation>Font substituted</translation>
    </message>
    <message>
        <source>Not a number</source>
        <translation>Not a number</translation>
    </message>
    <message>
        <source>Sections not read</source>
        <translation>Sections not read</translation>
    </message>
    <message>
        <source>Archive entry skipped</source>
        <translation>Archive entry skipped</translation>
    </message>
    <message>
        <source>Next face not referenced</source>
        <translation>Next face not referenced</translation>
    </message>
    <message>
        <source>No notes</source>
        <translation>No notes</translation>
    </message>
    <message numerus="yes">
        <source>%n note(s)</source>
        <translation>
            <numerusform>%n note</numerusform>
            <numerusform>%n notes</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>Nothing drawn</source>
        <translation>Nothing drawn</translation>
    </message>
</context>
</TS>
