#include "app/about/TForm2.h"

#include <algorithm>

#include <QLabel>
#include <QPushButton>

#include "app/window/AppFont.h"
#include "app/about/TURLLabel.h"
#include "base/Version.h"

namespace o2t {

namespace {

QFont TitleFont()
{
    QFont font;
    font.setFamilies({"Tahoma", "DejaVu Sans Condensed", "DejaVu Sans"});
    font.setPixelSize(19);
    font.setBold(true);
    return font;
}

// The text colour of a label.
void SetTextColor(QWidget* widget, const QColor& color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}

} // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("Form2");
    setWindowTitle("About");
    setFont(WindowFont());
    setFixedSize(342, 123);

    // The shadow first, so that the black title is drawn over it.
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Label3->setGeometry(26, 18, 297, 23);
    Label3->setFont(TitleFont());
    SetTextColor(Label3, QColor(0, 0, 255));

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(24, 16, 297, 23);
    Label1->setFont(TitleFont());
    SetTextColor(Label1, Qt::black);

    for (QLabel* title : {Label3, Label1}) {
        title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    Label2 = new QLabel(kMakerLine, this);
    Label2->setObjectName("Label2");
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    URLLabel1 = new TURLLabel(this);
    URLLabel1->setObjectName("URLLabel1");
    URLLabel1->setText(kHomePage);
    URLLabel1->setFont(WindowFont());
    URLLabel1->SetFontColor(QColor(0, 0, 128));
    URLLabel1->SetExecutable(true);
    URLLabel1->SetHotColor(QColor(0, 0, 128));
    URLLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The lines are sized to their texts and centred on the box's axis of
    // design, so a longer maker name or address stays balanced.
    constexpr int kAxis = 158;
    for (QLabel* line : {static_cast<QLabel*>(Label2), static_cast<QLabel*>(URLLabel1)}) {
        line->adjustSize();
        line->move(kAxis - line->width() / 2, line == Label2 ? 52 : 72);
    }

    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(124, 92, 69, 21);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate();
}

void TForm2::FormCreate()
{
    // Whatever the design says, the box shows the running program's name.
    Label1->setText(kProgramTitle);
    Label3->setText(kProgramTitle);

    // Where the designed face is missing, a wider one is narrowed until the
    // title fits the box again: a condensed face where there is one, a
    // smaller size otherwise.
    QFont font = Label1->font();
    const int room = width() - Label3->x() - 2;
    auto advance = [&font, this] { return QFontMetrics(font).horizontalAdvance(Label1->text()); };
    if (const int wide = advance(); wide > room) font.setStretch(std::max(50, 100 * room / wide));
    while (advance() > room && font.pixelSize() > 12)
        font.setPixelSize(font.pixelSize() - 1);
    for (QLabel* title : {Label3, Label1}) {
        title->setFont(font);
        title->resize(std::max(title->width(), QFontMetrics(font).horizontalAdvance(title->text()) + 1),
                      title->height());
    }
}

} // namespace o2t
