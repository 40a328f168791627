/*
 * Serves the planning access list from a snapshot of profile numbers that Actualiser takes, while
 * every cell, hint, cursor and button state reads the profile row again at call time. A profile
 * changed since the last refresh shows its current fields, and one that is gone gives empty cells
 * and no selection. Selectionne is the one gate for the buttons and both commands: it turns a
 * selection into one existing profile number, or 0.
 */
#include "app/admin/plannings/liste_simple_profils_serveur.h"

#include "app/admin/frame_affichage.h"
#include "app/admin/plannings/profils_serveur_lus.h"
#include "clientserver/userbase/raccourci.h"
#include "platform/interface_utilisateur.h"

TListeSimpleProfilsServeur::TListeSimpleProfilsServeur(TBaseUtilisateurs& Base, IEcranPrincipal& Ecran)
    : Base_(Base), Ecran_(Ecran) {
    // Fills the list at once, so Nombre and the rows can be used right after construction.
    Actualiser();
}

void TListeSimpleProfilsServeur::Actualiser() { Profils_ = ProfilsServeurParNom(Base_, true); }

std::int32_t TListeSimpleProfilsServeur::Numero(int Indice) const {
    // 0 also means "no row", and every caller treats a 0 number as nothing to read or act on.
    if (Indice < 0 || Indice >= Nombre()) return 0;
    return Profils_[static_cast<std::size_t>(Indice)];
}

std::string TListeSimpleProfilsServeur::Texte(int Colonne, int Indice) const {
    const std::int32_t numero = Numero(Indice);
    if (numero == 0) return {};
    const auto p = LireProfilServeur(Base_, numero);
    if (!p) return {};
    switch (Colonne) {
        case 1: return p->Nom;
        case 2: return NomFichierChemin(p->Chemin);
        case 3: return CodesAdministrateursProfil(Base_, numero);
        default: return {};
    }
}

std::string TListeSimpleProfilsServeur::Hint(int Colonne, int Indice) const {
    // Only column 2 has its own hint: the full path, such as C:\Bases\ESSAI.SMP for the cell
    // ESSAI.SMP. Every other column repeats its cell.
    if (Colonne != 2) return Texte(Colonne, Indice);
    const auto p = LireProfilServeur(Base_, Numero(Indice));
    return p ? p->Chemin : std::string();
}

bool TListeSimpleProfilsServeur::Pointable(int Indice) const {
    const auto p = LireProfilServeur(Base_, Numero(Indice));
    return p && p->EnService;
}

std::int32_t TListeSimpleProfilsServeur::Selectionne(const std::vector<int>& Selection) const {
    if (Selection.size() != 1) return 0;
    const std::int32_t numero = Numero(Selection.front());
    return numero != 0 && LireProfilServeur(Base_, numero) ? numero : 0;
}

TListeSimpleProfilsServeur::TBoutons TListeSimpleProfilsServeur::Boutons(const std::vector<int>& Selection) const {
    TBoutons b;
    const std::int32_t numero = Selectionne(Selection);
    if (numero == 0) return b;
    b.CreerRaccourci = true;
    // The dereference relies on Selectionne having just found this profile.
    b.SeConnecter = LireProfilServeur(Base_, numero)->EnService;
    return b;
}

bool TListeSimpleProfilsServeur::SeConnecter(const std::vector<int>& Selection) {
    const std::int32_t numero = Selectionne(Selection);
    if (numero == 0) return false;
    Ecran_.ChangerPlanning(numero);
    return true;
}

int TListeSimpleProfilsServeur::CreerRaccourci(const std::vector<int>& Selection) {
    const std::int32_t numero = Selectionne(Selection);
    if (numero == 0) return -1;
    const int resultat = CreerRaccourciProfilServeur(Base_, numero);
    // The box is shown for every result, a duplicate included, but not when nothing was selected
    // (-1 above).
    plateforme::AfficherMessage(1, MessageRaccourci(resultat), {}, plateforme::GM_InformationOuConfirmation,
                                plateforme::BM_Ok, nullptr, 0, 0, 0, true);
    return resultat;
}
