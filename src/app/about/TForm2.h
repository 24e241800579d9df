#pragma once
// The About box: the program's name and version, its maker and a link to
// the maker's home page.

#include <QDialog>

#include "base/Version.h"

class QLabel;
class QPushButton;

namespace o2t {

class TURLLabel;

class TForm2 : public QDialog {
    Q_OBJECT
  public:
    static constexpr const char* kMakerLine = kProgramMaker;
    static constexpr const char* kHomePage = "https://example.org/ombrix-to-tavrin";

    explicit TForm2(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr; // the title
    QLabel* Label2 = nullptr; // the maker
    QLabel* Label3 = nullptr; // the title's blue shadow
    TURLLabel* URLLabel1 = nullptr;
    QPushButton* Button1 = nullptr;

  private:
    void FormCreate();
};

} // namespace o2t
