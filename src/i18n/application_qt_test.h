// Test support: the one QCoreApplication of the test program, for the tests that run an event loop.
//
// Created on first use on the calling thread (the main thread: call it from a test body), with Qt's own
// UNIX event dispatcher (QT_NO_GLIB=1) as the program uses, and never destroyed.
#pragma once

#include <QCoreApplication>

#include <cstdlib>

inline QCoreApplication& ApplicationQtDeTest() {
    static QCoreApplication* const application = [] {
        setenv("QT_NO_GLIB", "1", 1);
        static int argc = 1;
        static char nom[] = "i18n_tests";
        static char* argv[] = {nom, nullptr};
        return new QCoreApplication(argc, argv);
    }();
    return *application;
}
