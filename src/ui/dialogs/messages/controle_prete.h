// A control lent to a message box: the box re-parents it into its own client area, moves and shows it. The
// loan remembers the control's parent, geometry and whether it was hidden, and Rendre gives it back as it
// was (the widget library hides a widget that changes parent, so the visibility is given back too). The
// destructor gives it back when the box did not, an exception included. A control destroyed meanwhile is
// not touched.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

class TControlePrete {
  public:
    explicit TControlePrete(QWidget* Controle)
        : Controle_(Controle),
          Parent_(Controle != nullptr ? Controle->parentWidget() : nullptr),
          Place_(Controle != nullptr ? Controle->geometry() : QRect()),
          Cache_(Controle != nullptr && Controle->isHidden()) {}
    ~TControlePrete() { Rendre(); }
    TControlePrete(const TControlePrete&) = delete;
    TControlePrete& operator=(const TControlePrete&) = delete;

    void Rendre() {
        if (!Controle_) return;
        QWidget* controle = Controle_;
        Controle_ = nullptr;
        controle->setParent(Parent_);
        controle->setGeometry(Place_);
        controle->setVisible(!Cache_);
    }

  private:
    QPointer<QWidget> Controle_;
    QPointer<QWidget> Parent_;
    QRect Place_;
    bool Cache_;
};
