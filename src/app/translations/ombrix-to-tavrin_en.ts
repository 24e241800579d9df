<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
        <source>Ombrix skin setting files (*.ini)</source>
        <translation>Ombrix skin setting files (*.ini)</translation>
    </message>
    <message>
        <source>Skin archives (*.zip *.lzh *.lha)</source>
        <translation>Skin archives (*.zip *.lzh *.lha)</translation>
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
        <source>Saved %1</source>
        <translation>Saved %1</translation>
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
</context>
</TS>
