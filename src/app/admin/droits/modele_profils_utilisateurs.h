// The rules of the user-profiles frame, without widgets: the rows of the profiles list read from the
// replica, the selected profile and category, the state of each right's check box, and every change asked
// of the database server through IOperationsAdmin (never applied to the replica here: the server's
// modification order brings it back and the frame is refreshed).
//
// Who may change what: the administrator profile (kind 0) never (its rights all disabled, its name and kind
// fixed, no deletion); a profile that some user assignment uses only when the logged-in user is the
// supervisor; any other profile always. The same rule holds for the rights, the automatic disconnection and
// the list's entries (RequeteModification tells the refusal: "...ImpossibleModifierGroupeAministrateur" or
// "...ImpossibleModifierGroupeUtilise"). A request the server refuses changes nothing and is told by
// "EcrListeProfilsUtilisateursModificationRefusee".
//
// Rights: read as LireAutorisationsUtilisateur reads them (the stored set limited by the mask of the kind),
// written whole (BooleensVersAutorisations into a copy of the row, then ModifierProfilUtilisateur). Clicking
// a right sets it to the state asked; clearing a master right also clears the rights that depend on it
// (droits_profil.h). A click on a disabled box or on the administrator profile does nothing.
//
// Names: an entry of at most 32 characters (cut to 32); empty (after trimming) is ignored; a name another
// profile holds (without regard to case) is refused with "EcrAdminGroupeDejaExistant"; on the creation row
// the server is asked to create the profile (it gives the new profile its defaults), otherwise the row is
// sent with its new name. The kind switches between modification (1) and consultation (2, the kind the user
// base stores) after the question "EcrListeProfilsUtilisateursConfirmerModification"; the first category is
// then selected. Deleting asks "ListeProfilsUtilisateursConfirmerSuppression..." (another text when the
// profile is in use) and drops the selection once sent.
//
// The disconnection delay is shown in minutes and stored in seconds: a typed text that is not a number of at
// most 4 digits keeps the previous delay.
//
// Messages and questions go through the user-interface services (platform/interface_utilisateur.h); texts
// are CP1252, as every text of the program. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/admin/droits/droits_profil.h"
#include "timetable/global/autorisations.h"

class IEcranPrincipal;
class IOperationsAdmin;
class TBaseUtilisateurs;

struct TLigneProfilUtilisateur {
    std::int32_t Numero = 0;
    std::string Nom;
    std::uint8_t Genre = 0;
};

class TModeleProfilsUtilisateurs {
  public:
    TModeleProfilsUtilisateurs(TBaseUtilisateurs& Base, IOperationsAdmin& Operations, IEcranPrincipal& Ecran);

    // Reads the rows again (in name order) and whether the logged-in user is the supervisor; the selected
    // profile is dropped when it no longer exists.
    void Actualiser();
    const std::vector<TLigneProfilUtilisateur>& Lignes() const { return Lignes_; }
    // The row index of a profile, -1 when it is not listed.
    int IndiceProfil(std::int32_t Numero) const;
    const TLigneProfilUtilisateur* Profil(std::int32_t Numero) const;
    bool Superviseur() const { return Superviseur_; }

    // The selection (0 for none). Selecting a profile keeps the category's meaning when its family lists it,
    // else takes subjects for a consultation profile and the general rights for the others.
    std::int32_t ProfilSelectionne() const { return Selection_; }
    void SelectionnerProfil(std::int32_t Numero);
    const TLigneProfilUtilisateur* Selectionne() const { return Profil(Selection_); }
    bool SelectionConsultation() const;
    TCategorieDroits Categorie() const { return Categorie_; }
    // The category's row in the list of the selected profile's family.
    int LigneCategorieCourante() const;
    void SelectionnerLigneCategorie(int Ligne);
    // The group box shown for the selection (index in GroupesDroits()), -1 without a profile.
    int GroupeAffiche() const;

    // The texts: the kind's label in the list, the details' title.
    static std::string NomGenre(std::uint8_t Genre);
    std::string TitreDetails() const;

    // Whether the selected profile may be changed by the logged-in user.
    bool ProfilModifiable() const;
    // Why its rights are greyed, when they are (CP1252): the text of the refusal a change would get (the
    // administrator profile, or a profile assigned to users, which only the supervisor changes). Empty when
    // modifiable or none selected.
    std::string RaisonNonModifiable() const;
    // The rights of the selected profile as shown (all unset without one).
    TypeBooleensAutorisations Droits() const;
    // Whether the element (index in ElementsDroits()) is checked and enabled.
    bool CaseCochee(int Element) const;
    bool CaseActive(int Element) const;
    // A click on a right's box asking for Coche: True when the record was sent and accepted.
    bool CliquerDroit(int Index, bool Coche);

    bool Deconnexion() const;
    std::int32_t DelaiSecondes() const;
    std::int32_t DelaiMinutes() const { return DelaiSecondes() / 60; }
    bool BasculerDeconnexion();
    bool SaisirDelai(std::string_view Texte);

    // The list's requests and entries (Numero: the profile of the row; 0 on the creation row).
    bool RequeteModification(std::int32_t Numero);
    bool SaisirNom(std::int32_t Numero, std::string_view Nom);
    bool ChangerGenre(std::int32_t Numero);
    std::string QuestionSuppression(std::int32_t Numero);
    bool Supprimer(std::int32_t Numero);

  private:
    bool EstAffecte(std::int32_t Numero) const;
    bool Modifiable(std::int32_t Numero) const;
    bool LireLigne(std::int32_t Numero, std::uint8_t* Ligne80) const;
    bool Envoyer(const std::uint8_t* Ligne80);
    void CategorieParDefaut();

    TBaseUtilisateurs& Base_;
    IOperationsAdmin& Operations_;
    IEcranPrincipal& Ecran_;
    std::vector<TLigneProfilUtilisateur> Lignes_;
    bool Superviseur_ = false;
    std::int32_t Selection_ = 0;
    TCategorieDroits Categorie_ = TCategorieDroits::Generalites;
};

// The translation of a key (CP1252; empty when the module has none).
std::string TexteProfils(const char* Cle);
