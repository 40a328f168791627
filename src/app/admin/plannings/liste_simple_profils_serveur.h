// TListeSimpleProfilsServeur: the rules of the planning access list without widgets: the server profiles
// whose base is in service, in the order of the table's name key (read again by Actualiser), their cells,
// the state of the two buttons, and the two commands: change the main window's planning to the selected
// profile (IEcranPrincipal::ChangerPlanning, whose own checks and questions apply) and make a desktop
// shortcut that starts the server on it (its result shown in an information box).
//
// Columns (1-based): 1 the profile's name, 2 the base's file name (hint: the full path), 3 the codes of its
// administrators joined by ", " (the supervisor and the guest never shown). A selection is the list of the
// selected rows' indexes (0-based); the buttons are enabled for exactly one selected row whose profile
// exists: "connect" while that profile is in service, the shortcut always. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IEcranPrincipal;
class TBaseUtilisateurs;

class TListeSimpleProfilsServeur {
  public:
    TListeSimpleProfilsServeur(TBaseUtilisateurs& Base, IEcranPrincipal& Ecran);

    void Actualiser();
    int Nombre() const noexcept { return static_cast<int>(Profils_.size()); }
    // The profile number of a row, 0 outside the rows.
    std::int32_t Numero(int Indice) const;

    std::string Texte(int Colonne, int Indice) const;
    std::string Hint(int Colonne, int Indice) const;
    // Over this row the list shows the pointing cursor (its profile is in service).
    bool Pointable(int Indice) const;

    struct TBoutons {
        bool SeConnecter = false;
        bool CreerRaccourci = false;
    };
    TBoutons Boutons(const std::vector<int>& Selection) const;

    // ChangerPlanning with the selected profile; False (nothing asked) without exactly one selected row.
    bool SeConnecter(const std::vector<int>& Selection);
    // The shortcut of the selected profile; answers its result (raccourci.h), -1 when nothing was selected.
    int CreerRaccourci(const std::vector<int>& Selection);

  private:
    std::int32_t Selectionne(const std::vector<int>& Selection) const;

    TBaseUtilisateurs& Base_;
    IEcranPrincipal& Ecran_;
    std::vector<std::int32_t> Profils_;
};
