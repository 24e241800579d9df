// The user interface's language: Japanese with the designed captions for a
// Japanese locale, English for every other one.

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/window/TForm1.h"
#include "app/report/TReportWindow.h"
#include "app/program/UiLanguage.h"

using namespace o2t;

// Checks which language a locale selects and what texts the window, Qt's standard buttons and the
// note summary then show. A TUiLanguage object puts its language into force for code that is never
// handed the object, so the tests keep one alive while they read texts. The Japanese window test
// creates none and relies on Japanese being in force already. Two of the tests take their cases
// from data tables.
class LanguageTest : public QObject {
    Q_OBJECT
  private slots:
    void ChosenByTheLocale_data();
    void ChosenByTheLocale();
    void EnglishWindow();
    void JapaneseWindow();
    void NotesAreCountedInEachLanguage_data();
    void NotesAreCountedInEachLanguage();
};

void LanguageTest::ChosenByTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << "ja";
    // Two English regions give the same result, so the choice must not hang on the country.
    QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates) << "en";
    QTest::newRow("British English") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "en";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "en";
    // A neighbouring East Asian locale must still get English; only the Japanese row expects "ja".
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << "en";
    QTest::newRow("C") << QLocale::c() << "en";
}

void LanguageTest::ChosenByTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, language);
    const TUiLanguage ui(locale);
    QCOMPARE(ui.Language(), language);
}

void LanguageTest::EnglishWindow()
{
    // Declared before the fixture so that English is in force while the form is built. Locals are
    // destroyed in reverse order, so it also outlives the form.
    const TUiLanguage english(QLocale(QLocale::English, QLocale::UnitedStates));
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // The ampersand marks the access key and is part of the stored text, so moving it to another
    // letter fails the comparison.
    QCOMPARE(form.F1->title(), QString("&File"));
    QCOMPARE(form.O1->text(), QString("&Open..."));
    QCOMPARE(form.S1->text(), QString("&Save..."));
    QCOMPARE(form.AboutA1->text(), QString("&About"));
    QCOMPARE(form.Exit->text(), QString("E&xit"));
    QCOMPARE(form.GroupBox1->title(), QString("Field settings"));
    QCOMPARE(form.CheckBox7->text(), QString("Alpha channel of the Window image first"));
    QCOMPARE(form.CheckBox9->text(), QString("Play first where Play and Suspend overlap"));
    // Only the first filter is compared here; the Japanese test compares the whole list.
    QCOMPARE(form.OpenDialog1->nameFilters().first(), QString("Ombrix skin setting files (*.ini)(*.ini)"));
    // The designed places hold, and no box is cut by its group.
    for (QCheckBox* box : form.findChildren<QCheckBox*>())
        QVERIFY2(box->geometry().right() < box->parentWidget()->width(), qPrintable(box->objectName()));
    // The two boxes of the panel's first row keep their texts apart.
    QCOMPARE(form.CheckBox2->y(), form.CheckBox1->y());
    // Positions of hidden boxes would prove nothing about what the user sees, so both must be
    // visible first.
    QVERIFY(form.CheckBox1->isVisible() && form.CheckBox2->isVisible());
    // The first box's wanted width is used, not its actual one, because a box squeezed narrower
    // than its text would hide an overlap. With its left edge at 10 and a hint of 100, the second
    // must start at 110 or later.
    QVERIFY2(form.CheckBox2->x() >= form.CheckBox1->x() + form.CheckBox1->sizeHint().width(),
             qPrintable(QString("%1 after %2").arg(form.CheckBox2->x()).arg(form.CheckBox1->geometry().right())));
    // The second box must have room for its own text as well.
    QVERIFY(form.CheckBox2->width() >= form.CheckBox2->sizeHint().width());
    // Longer English captions must not have changed the client area from its starting size.
    QCOMPARE(form.centralWidget()->size(), StartClientSize());
}

void LanguageTest::JapaneseWindow()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // No language object is made here, unlike in the English test, so these captions come from the
    // language already in force.
    QCOMPARE(form.RecentMenu->title(), QString("最近開いたファイル(&R)"));
    QCOMPARE(form.ViewMenu->title(), QString("表示(&V)"));
    QCOMPARE(form.OpenOutputFolder->text(), QString("出力フォルダーを開く(&D)"));
    QCOMPARE(form.OpenFolderButton->text(), QString("出力フォルダーを開く"));
    QCOMPARE(form.Exit->text(), QString("終了(&X)"));
    // Qt's own texts too: the standard buttons of boxes and dialogs.
    QDialogButtonBox buttons(QDialogButtonBox::Close | QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    QCOMPARE(buttons.button(QDialogButtonBox::Close)->text(), QString("閉じる"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("キャンセル"));
    // The access key may be written as a trailing "(&Y)" or as a bare ampersand, depending on Qt's
    // translation. Both are stripped, in that order, since removing the ampersand first would
    // leave "(Y)" behind.
    QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text().remove("(&Y)").remove("&"), QString("はい"));
    // Comparing the complete list fixes the number and order of the filters too.
    QCOMPARE(form.OpenDialog1->nameFilters(),
             QStringList({"Ombrixスキン設定ファイル(*.ini)(*.ini)",
                          "スキンの書庫(*.zip *.lzh *.lha)(*.zip *.lzh *.lha)", "すべてのファイル(*.*)(*)"}));
}

void LanguageTest::NotesAreCountedInEachLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("notes");
    QTest::addColumn<QString>("text");
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale ja(QLocale::Japanese, QLocale::Japan);
    // English needs three forms, for none, one and several. Japanese has its own text for none but
    // the same pattern for 1 and 12.
    QTest::newRow("en 0") << en << 0 << "No notes";
    QTest::newRow("en 1") << en << 1 << "1 note";
    QTest::newRow("en 2") << en << 2 << "2 notes";
    QTest::newRow("ja 0") << ja << 0 << "注意なし";
    QTest::newRow("ja 1") << ja << 1 << "注意 1 件";
    QTest::newRow("ja 12") << ja << 12 << "注意 12 件";
}

void LanguageTest::NotesAreCountedInEachLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(int, notes);
    QFETCH(QString, text);
    // Not named again below, yet it must live until the text is fetched: SummaryText receives only
    // the count and takes its language from what this object put into force.
    const TUiLanguage ui(locale);
    // The table's int column is cast to the unsigned count, so rows must not be negative.
    QCOMPARE(TReportWindow::SummaryText(static_cast<std::size_t>(notes)), text);
}

O2T_REGISTER_TEST(LanguageTest);
#include "LanguageTest.moc"
