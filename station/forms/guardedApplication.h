#pragma once
#include <QApplication>

// The application object: every event a handler lets an exception escape from
// goes to the central guard instead of ending the program.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
