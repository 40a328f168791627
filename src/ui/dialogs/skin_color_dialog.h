// The colour dialog component of the skinned controls: the chosen colour (default black), the skin it is
// drawn with (not owned; forgotten when the skin data is destroyed) and twelve custom colours (white at
// creation).
#pragma once

#include <QObject>
#include <QPointer>

#include <array>

#include "foundation/colour/utilitaires_couleur.h"
#include "ui/skin/skin_data.h"

class TKSbsSkinColorDialog : public QObject {
  public:
    explicit TKSbsSkinColorDialog(QObject* Owner = nullptr) : QObject(Owner) {
        CouleursPersonnalisees.fill(kCouleurBlanche);
    }

    TCouleur Color = kCouleurNoire;
    TKSbsSkinData* SkinData() const { return SkinData_.data(); }
    void SetSkinData(TKSbsSkinData* Valeur) { SkinData_ = Valeur; }

    // The dialog's three option flags, all off.
    std::array<bool, 3> Options{};
    std::array<TCouleur, 12> CouleursPersonnalisees{};

  private:
    QPointer<TKSbsSkinData> SkinData_;
};
