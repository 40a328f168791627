// Test support: drives modal windows from inside their nested loops. A repeating 2 ms timer watches the
// application's active modal window; each new one gets the next action of the list (which reads it and
// presses a key or clicks). A modal window that arrives when no action is left is closed and counted as
// unexpected, so a test never hangs on a box it did not plan.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <deque>
#include <functional>

class TPiloteModal {
  public:
    using TAction = std::function<void(QWidget& Fenetre)>;

    TPiloteModal() {
        Minuteur_.setInterval(2);
        QObject::connect(&Minuteur_, &QTimer::timeout, [this] { Observer(); });
        Minuteur_.start();
    }

    void Ajouter(TAction Action) { Actions_.push_back(std::move(Action)); }
    int Inattendues() const { return Inattendues_; }
    bool Termine() const { return Actions_.empty(); }

  private:
    void Observer() {
        QWidget* w = QApplication::activeModalWidget();
        // A window takes input once the window system shows it.
        if (w == nullptr || w->property("tv_pilote_vu").toBool() || !w->isVisible() ||
            w->windowHandle() == nullptr || !w->windowHandle()->isExposed())
            return;
        w->setProperty("tv_pilote_vu", true);
        if (Actions_.empty()) {
            ++Inattendues_;
            w->close();
            return;
        }
        TAction a = std::move(Actions_.front());
        Actions_.pop_front();
        a(*w);
    }

    QTimer Minuteur_;
    std::deque<TAction> Actions_;
    int Inattendues_ = 0;
};
