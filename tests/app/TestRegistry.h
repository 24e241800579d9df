#pragma once
// Each test class registers itself by name, so that one executable can run
// one class per CTest test.

#include <functional>
#include <map>
#include <memory>

#include <QObject>
#include <QString>

using TTestFactory = std::function<std::unique_ptr<QObject>()>;

std::map<QString, TTestFactory>& TestRegistry();

struct TRegisterTest {
    TRegisterTest(const char* name, TTestFactory factory) { TestRegistry()[name] = std::move(factory); }
};

#define O2T_REGISTER_TEST(Class)                                                                                       \
    static const TRegisterTest register##Class(#Class, [] { return std::make_unique<Class>(); })
