#pragma once
// The face both windows are designed in, with a Japanese face that has the
// same metrics where that one is not installed.

#include <QFont>

QFont WindowFont();
