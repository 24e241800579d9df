#pragma once
// The language of the program's texts: Japanese, with the captions the
// windows were designed with, for a Japanese locale; English for any other.

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace o2t {

class TUiLanguage {
  public:
    // Loads the program's and Qt's own texts for the locale and installs
    // them into the application; they go again with the object. Windows
    // take their texts when they are made, so make them afterwards.
    explicit TUiLanguage(const QLocale& locale);
    ~TUiLanguage();
    TUiLanguage(const TUiLanguage&) = delete;
    TUiLanguage& operator=(const TUiLanguage&) = delete;

    // "ja" or "en": the translation in force.
    QString Language() const { return language_; }

  private:
    QTranslator program_;
    QTranslator qt_;
    QString language_;
    bool programInstalled_ = false;
    bool qtInstalled_ = false;
};

} // namespace o2t
