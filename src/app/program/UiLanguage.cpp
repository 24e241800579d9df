#include "app/program/UiLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace o2t {

namespace {

constexpr const char* kTranslations = ":/i18n";
constexpr const char* kBaseName = "ombrix-to-tavrin";

} // namespace

TUiLanguage::TUiLanguage(const QLocale& locale)
{
    // The user's languages in their order of preference decide; a locale
    // we have no texts for falls back to English.
    if (!program_.load(locale, kBaseName, "_", kTranslations))
        (void)program_.load(QString(kBaseName) + "_en", kTranslations);
    language_ = program_.language().left(2);
    if (!program_.isEmpty()) programInstalled_ = QCoreApplication::installTranslator(&program_);

    // Qt's own buttons and file dialogs in the same language, where Qt has
    // it: a program that carries Qt inside has them among its resources.
    const QLocale chosen(language_);
    if (qt_.load(chosen, "qtbase", "_", kTranslations) ||
        qt_.load(chosen, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qtInstalled_ = QCoreApplication::installTranslator(&qt_);
}

TUiLanguage::~TUiLanguage()
{
    if (qtInstalled_) QCoreApplication::removeTranslator(&qt_);
    if (programInstalled_) QCoreApplication::removeTranslator(&program_);
}

} // namespace o2t
