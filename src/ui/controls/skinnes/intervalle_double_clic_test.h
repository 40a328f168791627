// For tests: the system's double-click interval set for a test, then restored when the object ends.
#pragma once

#include <QGuiApplication>
#include <QStyleHints>

class TIntervalleDoubleClic {
  public:
    explicit TIntervalleDoubleClic(int Ms)
        : Avant_(QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(Ms);
    }
    ~TIntervalleDoubleClic() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(Avant_); }
    TIntervalleDoubleClic(const TIntervalleDoubleClic&) = delete;
    TIntervalleDoubleClic& operator=(const TIntervalleDoubleClic&) = delete;

  private:
    int Avant_;
};
