// Enable propagation: a container of the toolkit (title band, group box, skinned panel) that is enabled or
// disabled sets the same state explicitly on every control inside it, so that they look disabled too and,
// on enabling, every one comes back enabled, one disabled on its own before included (the widget library's
// inherited enabling would keep that one disabled). It then tells its owner through SurActivation, on
// enabling only.
//
// Propager(Control, Actif, Exclus): for each child widget in child order not in Exclus: setEnabled(Actif);
// a child offering IKSActivation relays to its own children itself, from its own enabled handling (once,
// when its state changes), any other is descended into with an empty exclusion list.
#pragma once

#include <functional>
#include <vector>

class QWidget;

class IKSActivation {
  public:
    using TSurActivation = std::function<void(QWidget* Emetteur)>;
    virtual ~IKSActivation() = default;
    virtual TSurActivation GetSurActivation() const = 0;
    virtual void SetSurActivation(TSurActivation Valeur) = 0;
    virtual void TransmettreActivation(bool Actif) = 0;
};

class TKSTransmetteurActivation {
  public:
    explicit TKSTransmetteurActivation(QWidget* Container) : Container_(Container) {}

    // Propagates Actif to the container's children, then calls SurActivation when Actif, and repaints the
    // container. Containers call it after changing their own state.
    void TransmettreActivation(bool Actif);
    static void Propager(QWidget* Control, bool Actif, const std::vector<QWidget*>& Exclus = {});

    IKSActivation::TSurActivation SurActivation;

  private:
    QWidget* Container_;
};
