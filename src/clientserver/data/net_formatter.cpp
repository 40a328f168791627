/*
 * Implements the base network formatter, the process-wide ordered registry of formatter classes,
 * and TNetOldXiFormatter. The base read methods hand back no object and no error. Registration
 * appends a class once. Both lookups walk the registry in order and return the first class whose
 * ReconnaitFormat or PeutEcrire accepts, or null when none does. TNetOldXiFormatter yields data
 * object 0 of its file once per LireEnteteFichier and leaves the bytes to that object's own Lire
 * and Ecrire.
 */
#include "clientserver/data/net_formatter.h"

#include <algorithm>

#include "clientserver/data/custom_net_donnee.h"
#include "clientserver/data/net_controle_base.h"
#include "clientserver/data/net_fichier.h"

TV_DEFINIR_CLASSE(TNetFormatter, TBinaryFormatter)
TV_DEFINIR_CLASSE(TNetOldXiFormatter, TNetFormatter)

TNetFormatter::TNetFormatter(TNetFichier* Fichier_)
    : TBinaryFormatter(Fichier_->GetFichierOuvert()->GetFlux(), nullptr, false), Fichier(Fichier_) {}

TErreur* TNetFormatter::LireDonnee(TCustomNetDonnee*& Donnee) {
    // The base reads nothing: Donnee is cleared and no error is returned, so a caller sees an
    // empty result rather than a failure.
    Donnee = nullptr;
    return nullptr;
}

TErreur* TNetFormatter::LireCommande(TCommandeModification*& Commande) {
    Commande = nullptr;
    return nullptr;
}

namespace {
std::vector<TClasseNetFormatter>& Registre() {
    // Never destroyed: formatters may still be asked for during static destruction.
    static auto* registre = new std::vector<TClasseNetFormatter>();
    return *registre;
}
}  // namespace

void EnregistrerClasseFormatter(TClasseNetFormatter Classe) {
    auto& r = Registre();
    // The linear search keeps handles unique; registering the same info pointer again keeps its
    // first place, so lookup order is the order of first registration.
    if (std::find(r.begin(), r.end(), Classe) == r.end()) r.push_back(Classe);
}

const std::vector<TClasseNetFormatter>& ClassesFormatter() {
    return Registre();
}

TClasseNetFormatter ClasseFormatterPourLire(uint16_t Mot, const std::string& Extension) {
    // The first match wins, so registration order decides between classes that both recognise the
    // same word.
    for (TClasseNetFormatter c : Registre())
        if (c->ReconnaitFormat(Mot, Extension)) return c;
    return nullptr;
}

TClasseNetFormatter ClasseFormatterPourEcrire(TNetFichier* Fichier) {
    for (TClasseNetFormatter c : Registre())
        if (c->PeutEcrire(Fichier)) return c;
    return nullptr;
}

TClasseNetFormatter TNetOldXiFormatter::Info() {
    // A function-local static gives one info record per process; its address is the handle stored
    // in the registry, so handles compare by this address.
    static const TClasseNetFormatterInfo info{
        TNetOldXiFormatter::Classe(), &TNetOldXiFormatter::ReconnaitFormat, &TNetOldXiFormatter::PeutEcrire,
        [](TNetFichier* F) -> std::unique_ptr<TNetFormatter> {
            return std::make_unique<TNetOldXiFormatter>(F);
        }};
    return &info;
}

bool TNetOldXiFormatter::ReconnaitFormat(uint16_t Mot, const std::string&) {
    return Mot == 0xFFFF;
}

bool TNetOldXiFormatter::PeutEcrire(TNetFichier* Fichier) {
    // Files whose dynamic type is TNetControleBase or derived from it are refused; a null pointer
    // also passes, since dynamic_cast of null yields null.
    return dynamic_cast<TNetControleBase*>(Fichier) == nullptr;
}

TErreur* TNetOldXiFormatter::LireEnteteFichier() {
    // Resetting the counter lets DonneeSuivante yield one object again after each header read.
    NombreLues = 0;
    return nullptr;
}

bool TNetOldXiFormatter::DonneeSuivante() {
    if (NombreLues > 0) return false;
    ++NombreLues;
    return true;
}

TErreur* TNetOldXiFormatter::LireDonnee(TCustomNetDonnee*& Donnee) {
    Donnee = Fichier->GetDonnee(0);
    // A file with no object 0 ends the read with a null Donnee and no error.
    if (Donnee == nullptr) return nullptr;
    return Donnee->Lire(this);
}

TErreur* TNetOldXiFormatter::EcrireDonnee(TCustomNetDonnee* Donnee) {
    return Donnee->Ecrire(this);
}
