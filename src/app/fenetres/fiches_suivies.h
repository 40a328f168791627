// Tracked forms and the closing of every secondary window.
//
// CreerFicheSuivie(Fiche, Fabrique): frees the queued forms first (LibererFichesEnAttente), then Fiche
// receives the form Fabrique makes and the address of the variable Fiche is tracked.
// LibererFicheSuivie(Fiche): when that variable is tracked, it stops being tracked and is queued for freeing
// (unless it holds nothing or is queued already) and the answer is true; a variable that is not tracked
// answers false and queues nothing. LibererFichesEnAttente: frees the queued forms from the last queued to
// the first, each variable set to nullptr; the caller of LibererFicheSuivie may thus still be inside a
// handler of the form it drops. The variables must outlive their tracking. Main thread only.
//
// FermerToutesFenetres(Fenetres, Garder, GarderAussi) (Garder 0: the main window; GarderAussi 0: none):
// every form of the screen in order but "FicheProfile", Garder, GarderAussi and the hidden ones (a hidden
// "AttenteReponseServeur" is not skipped) gets the modal result 2 (cancel) and is recorded; a form that is
// not shown modally is also hidden (a modal one ends its own loop on its result). Then every visible
// top-level window of the process that is neither Garder, GarderAussi nor the application's own window nor
// recorded is sent a key press and release of Escape and a close request, both posted. True when some
// window was asked to close.
//
// ReinitialiserValeursAffFamille: the seven display values of the family colours set to 1; installed as the
// timetable layer's reset (vel_ouver.h) by InstallerValeursAffFamille, which also runs it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The process's windows, as the closing sees them.
class IFenetresProcessus {
  public:
    using TPoignee = std::uintptr_t;
    struct TFiche {
        TPoignee Poignee = 0;
        std::string Nom;
        bool Visible = false;
        bool Modale = false;
    };
    virtual ~IFenetresProcessus() = default;
    // The forms of the screen, in the screen's order.
    virtual std::vector<TFiche> Fiches() = 0;
    virtual void DefinirResultatModal(TPoignee Fiche, int Resultat) = 0;
    virtual void Cacher(TPoignee Fiche) = 0;
    // The visible top-level windows of the process (forms or not).
    virtual std::vector<TPoignee> FenetresVisibles() = 0;
    virtual void EnvoyerEchapEtFermer(TPoignee Fenetre) = 0;
    virtual TPoignee FenetrePrincipale() = 0;
    virtual TPoignee FenetreApplication() { return 0; }
};

bool FermerToutesFenetres(IFenetresProcessus& Fenetres, IFenetresProcessus::TPoignee Garder = 0,
                          IFenetresProcessus::TPoignee GarderAussi = 0);

namespace fiches_suivies {
using TLiberation = std::function<void()>;
void Suivre(void* Adresse, TLiberation Liberer);
bool Abandonner(void* Adresse, bool Vide);
}  // namespace fiches_suivies

void LibererFichesEnAttente();
bool FicheEstSuivie(const void* AdresseVariable);
std::size_t NombreFichesEnAttente();

template <class T, class F>
void CreerFicheSuivie(T*& Fiche, F&& Fabrique) {
    LibererFichesEnAttente();
    Fiche = Fabrique();
    T** adresse = &Fiche;
    fiches_suivies::Suivre(adresse, [adresse] {
        delete *adresse;
        *adresse = nullptr;
    });
}

template <class T>
bool LibererFicheSuivie(T*& Fiche) {
    return fiches_suivies::Abandonner(&Fiche, Fiche == nullptr);
}

inline constexpr int kNombreValeursAffFamille = 7;
std::int32_t ValeurAffFamille(int Indice);
void DefinirValeurAffFamille(int Indice, std::int32_t Valeur);
void ReinitialiserValeursAffFamille();
void InstallerValeursAffFamille();
