// The named-column list widget (TKrnStringList): the list grid widget (TKrnCustomList) built on the
// named-column core (TKrnStringListeNoyau, noyau_liste_colonnes.h), whose column-name warnings it shows as
// plain modal message boxes with an OK button, and whose scroll-bar width is the style's. Main thread only.
#pragma once

#include "ui/lists/krn_custom_list.h"
#include "ui/lists/noyau_liste_colonnes.h"

class TKrnStringList : public TKrnCustomList {
  public:
    explicit TKrnStringList(QWidget* Parent = nullptr);
    TKrnStringListeNoyau& Colonnes() { return static_cast<TKrnStringListeNoyau&>(Noyau()); }
    const TKrnStringListeNoyau& Colonnes() const { return static_cast<const TKrnStringListeNoyau&>(Noyau()); }
    void DefinirNombreLignes(std::int32_t Nombre, int ModeDefilement, std::int32_t Premier) {
        Noyau().DefinirNombreLignes(Nombre, ModeDefilement, Premier);
    }
};
