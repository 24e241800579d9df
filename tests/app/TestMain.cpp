// Runs the test class named first on the command line, or every class; the
// remaining arguments go to QtTest.

#include <QApplication>
#include <QTest>

#include "TestRegistry.h"
#include "app/program/UiLanguage.h"

using namespace o2t;

std::map<QString, TTestFactory>& TestRegistry()
{
    static std::map<QString, TTestFactory> registry;
    return registry;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The windows' texts as designed, whatever the language of the machine
    // the tests run on; the language tests install another one over it.
    const TUiLanguage japanese(QLocale(QLocale::Japanese, QLocale::Japan));
    std::vector<char*> args(argv, argv + argc);
    QStringList names;
    if (args.size() > 1 && TestRegistry().count(QString::fromLocal8Bit(args[1]))) {
        names << QString::fromLocal8Bit(args[1]);
        args.erase(args.begin() + 1);
    } else {
        for (const auto& entry : TestRegistry())
            names << entry.first;
    }
    int failed = 0;
    for (const QString& name : names) {
        const std::unique_ptr<QObject> test = TestRegistry()[name]();
        failed += QTest::qExec(test.get(), static_cast<int>(args.size()), args.data());
    }
    return failed == 0 ? 0 : 1;
}
