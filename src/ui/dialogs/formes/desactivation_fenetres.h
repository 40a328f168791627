// Disables every other window of the program while a wait form is shown, and enables them again when it is
// hidden. Desactiver(Sauf) disables each visible, enabled top-level window other than Sauf and remembers
// it; Reactiver enables again the windows it disabled that still exist (a window freed meanwhile is
// skipped) and forgets them. A second Desactiver without Reactiver adds to the list. Main thread only.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class TDesactivationFenetres {
  public:
    TDesactivationFenetres() = default;
    ~TDesactivationFenetres() { Reactiver(); }
    TDesactivationFenetres(const TDesactivationFenetres&) = delete;
    TDesactivationFenetres& operator=(const TDesactivationFenetres&) = delete;

    void Desactiver(const QWidget* Sauf);
    void Reactiver();
    bool Actif() const noexcept { return !Fenetres_.empty(); }

  private:
    std::vector<QPointer<QWidget>> Fenetres_;
};
