/*
 * TRegistre reads and writes named settings under one root path in two scopes, user and machine,
 * each backed by a file of the platform settings store. Every read or write first clears Echec_,
 * and Echouer sets it along with a text when the file cannot be used, the key is missing or a
 * write fails; a failed read returns the caller's default. Between DebuterLot and EnregistrerLot,
 * writes go into one pending batch per scope, and those batches are saved together. LireChaine,
 * LireEntier and LireValeur combine the two scopes by priority: with 0 the user scope wins, with 1
 * the machine scope.
 */
#include "app/registre.h"

#include <filesystem>
#include <limits>

#include "foundation/results/puits_erreurs.h"
#include "platform/files/etat_fichier.h"
#include "platform/files/magasin_reglages.h"

namespace {

// A stored string longer than this is handled like a missing key.
constexpr std::size_t kTailleTampon = 255;

plateforme::EPorteeReglages VersPortee(bool machine) {
    return machine ? plateforme::EPorteeReglages::Machine : plateforme::EPorteeReglages::Utilisateur;
}

}  // namespace

void TRegistre::SetRacine(const std::string& Valeur) {
    // Keeps at most the first 255 characters; a 300-character root keeps 255.
    Racine_ = Valeur.substr(0, 255);
}

void TRegistre::Echouer(std::string Texte) {
    Echec_ = true;
    TexteEchec_ = std::move(Texte);
}

// Opens nothing: it only decides whether the scope's file may be used, and records a failure when
// it may not.
bool TRegistre::Ouvrir(EPortee Portee) {
    const std::string fichier = plateforme::FichierReglages(VersPortee(Portee == EPortee::Machine));
    std::error_code erreur;
    const bool existe = std::filesystem::exists(fichier, erreur);
    // When Acces_ is set, it alone decides; otherwise the file must exist and be both readable and
    // writable.
    const bool acces = Acces_ ? Acces_(fichier) : existe && plateforme::LisibleEtModifiable(fichier);
    if (!acces) {
        // A file that is there but that this user may not write is not read at all: its values keep their
        // defaults, which the administrator is told once.
        if (existe)
            SignalerErreurUneFois("Reglages", fichier +
                                                  " n'est pas lu : ce compte ne peut pas le modifier ; ses "
                                                  "valeurs gardent leur d\xe9"
                                                  "faut");
        Echouer("OpenKey failed for path \"" + Racine_ + "\"");
        return false;
    }
    return true;
}

std::string TRegistre::LireChaineDe(EPortee Portee, const std::string& Nom, const std::string& Defaut) {
    Echec_ = false;
    if (!Ouvrir(Portee)) return Defaut;
    const auto portee = VersPortee(Portee == EPortee::Machine);
    if (plateforme::ReglageExiste(portee, Racine_, Nom)) {
        std::string valeur = plateforme::LireTexteReglage(portee, Racine_, Nom, "");
        // A value of 256 bytes or more fails below and returns Defaut, as a missing key would.
        if (valeur.size() <= kTailleTampon) {
            // The string up to its first NUL byte, as the registry's buffer gives it.
            const std::size_t nul = valeur.find('\0');
            if (nul != std::string::npos) valeur.resize(nul);
            return valeur;
        }
    }
    Echouer("Key \"" + Nom + "\" not found in path \"" + Racine_ + "\"");
    return Defaut;
}

std::int32_t TRegistre::LireEntierDe(EPortee Portee, const std::string& Nom, std::int32_t Defaut) {
    Echec_ = false;
    if (!Ouvrir(Portee)) return Defaut;
    const auto portee = VersPortee(Portee == EPortee::Machine);
    if (plateforme::ReglageExiste(portee, Racine_, Nom)) {
        // A value that is not an integer answers a sentinel outside the 32-bit range, then fails below.
        constexpr std::int64_t kAucun = std::numeric_limits<std::int64_t>::min();
        const std::int64_t valeur = plateforme::LireEntierReglage(portee, Racine_, Nom, kAucun);
        // Going through uint32 keeps the low 32 bits, which C++20 defines as modular: 4294967295
        // reads as -1, and 4294967301 reads as 5.
        if (valeur != kAucun) return static_cast<std::int32_t>(static_cast<std::uint32_t>(valeur));
    }
    Echouer("Key \"" + Nom + "\" not found in path \"" + Racine_ + "\"");
    return Defaut;
}

// Returns the reason so that EnregistrerLot can keep it with the failed scope; the reason is the
// store's own message, or else a default text that names the file.
std::string TRegistre::EchouerEcriture(EPortee Portee, const std::string& Nom) {
    Echouer("RegSetValueEx failed for path \"" + Racine_ + "\" key \"" + Nom + "\"");
    // The store's reason names the file; a run of failures of the file is said once per reason (the same save
    // fails for each of its values), and again after a successful write.
    const std::string fichier = plateforme::FichierReglages(VersPortee(Portee == EPortee::Machine));
    std::string raison = plateforme::MessageEchecReglages();
    if (raison.empty())
        raison = fichier +
                 " n'a pas pu \xeatre \xe9"
                 "crit ; il garde ses valeurs d'avant";
    if (plateforme::EchecReglagesADire(fichier, raison)) SignalerErreur("Reglages", raison);
    return raison;
}

void TRegistre::DebuterLot() {
    enLot_ = true;
}

// Saves the user batch first (slot 1), then the machine batch (slot 0), and empties each slot so
// the next batch starts fresh. Echec_ is cleared before each save, so afterwards it reflects only
// the last batch saved; echecsLot_ lists every failure.
void TRegistre::EnregistrerLot() {
    enLot_ = false;
    Echec_ = false;
    echecsLot_.clear();
    for (const EPortee portee : {EPortee::Utilisateur, EPortee::Machine}) {
        const std::size_t i = portee == EPortee::Machine ? 0 : 1;
        if (!lots_[i]) continue;
        Echec_ = false;
        if (!lots_[i]->Enregistrer())
            echecsLot_.push_back(
                TEchecLot{VersPortee(portee == EPortee::Machine), EchouerEcriture(portee, nomsLot_[i])});
        lots_[i].reset();
    }
}

void TRegistre::EcrireChaineDans(EPortee Portee, const std::string& Nom, const std::string& Valeur) {
    Echec_ = false;
    if (enLot_) {
        const std::size_t i = Portee == EPortee::Machine ? 0 : 1;
        if (!lots_[i]) lots_[i].emplace(VersPortee(Portee == EPortee::Machine));
        lots_[i]->Texte(Racine_, Nom, Valeur);
        // Only the last name written into the scope's batch is kept, and a failed save reports
        // that name.
        nomsLot_[i] = Nom;
        return;
    }
    if (!plateforme::EcrireTexteReglage(VersPortee(Portee == EPortee::Machine), Racine_, Nom, Valeur))
        EchouerEcriture(Portee, Nom);
}

void TRegistre::EcrireEntierDans(EPortee Portee, const std::string& Nom, std::int32_t Valeur) {
    Echec_ = false;
    if (enLot_) {
        // Inside a batch an integer is stored as its decimal text, so -3 becomes "-3".
        EcrireChaineDans(Portee, Nom, std::to_string(Valeur));
        return;
    }
    if (!plateforme::EcrireEntierReglage(VersPortee(Portee == EPortee::Machine), Racine_, Nom, Valeur))
        EchouerEcriture(Portee, Nom);
}

std::string TRegistre::LireChaineMachine(const std::string& Nom, const std::string& Defaut) {
    return LireChaineDe(EPortee::Machine, Nom, Defaut);
}

std::int32_t TRegistre::LireEntierMachine(const std::string& Nom, std::int32_t Defaut) {
    return LireEntierDe(EPortee::Machine, Nom, Defaut);
}

std::string TRegistre::LireChaineUtilisateur(const std::string& Nom, const std::string& Defaut) {
    return LireChaineDe(EPortee::Utilisateur, Nom, Defaut);
}

std::int32_t TRegistre::LireEntierUtilisateur(const std::string& Nom, std::int32_t Defaut) {
    return LireEntierDe(EPortee::Utilisateur, Nom, Defaut);
}

void TRegistre::EcrireChaineMachine(const std::string& Nom, const std::string& Valeur) {
    EcrireChaineDans(EPortee::Machine, Nom, Valeur);
}

void TRegistre::EcrireEntierMachine(const std::string& Nom, std::int32_t Valeur) {
    EcrireEntierDans(EPortee::Machine, Nom, Valeur);
}

void TRegistre::EcrireChaineUtilisateur(const std::string& Nom, const std::string& Valeur) {
    EcrireChaineDans(EPortee::Utilisateur, Nom, Valeur);
}

void TRegistre::EcrireEntierUtilisateur(const std::string& Nom, std::int32_t Valeur) {
    EcrireEntierDans(EPortee::Utilisateur, Nom, Valeur);
}

std::string TRegistre::LireChaine(const std::string& Nom, const std::string& Defaut, std::int32_t Priorite) {
    // The inner read runs first and its result becomes the outer read's default. With priority 0,
    // the machine value is the fallback and a user value replaces it when present. Echec_ then
    // tells only about the outer read. Any other priority returns Defaut without reading and
    // without touching Echec_.
    if (Priorite == 0) return LireChaineUtilisateur(Nom, LireChaineMachine(Nom, Defaut));
    if (Priorite == 1) return LireChaineMachine(Nom, LireChaineUtilisateur(Nom, Defaut));
    return Defaut;
}

std::int32_t TRegistre::LireEntier(const std::string& Nom, std::int32_t Defaut, std::int32_t Priorite) {
    if (Priorite == 0) return LireEntierUtilisateur(Nom, LireEntierMachine(Nom, Defaut));
    if (Priorite == 1) return LireEntierMachine(Nom, LireEntierUtilisateur(Nom, Defaut));
    return Defaut;
}

void TRegistre::EcrireChaine(const std::string& Nom, const std::string& Valeur) {
    // Each write clears Echec_, so afterwards it reflects only the machine write.
    EcrireChaineUtilisateur(Nom, Valeur);
    EcrireChaineMachine(Nom, Valeur);
}

void TRegistre::EcrireEntier(const std::string& Nom, std::int32_t Valeur) {
    EcrireEntierUtilisateur(Nom, Valeur);
    EcrireEntierMachine(Nom, Valeur);
}

std::optional<TRegistre::TValeurLue> TRegistre::LireValeur(const std::string& Nom, std::int32_t Priorite) {
    // Unlike LireChaine, this returns the raw text (no length limit, no cut at NUL) together with
    // the file it came from. It stops at the first scope, in priority order, that opens and holds
    // the key.
    if (Priorite != 0 && Priorite != 1) return std::nullopt;
    const EPortee premiere = Priorite == 1 ? EPortee::Machine : EPortee::Utilisateur;
    const EPortee seconde = Priorite == 1 ? EPortee::Utilisateur : EPortee::Machine;
    for (const EPortee p : {premiere, seconde}) {
        Echec_ = false;
        if (!Ouvrir(p)) continue;
        const auto portee = VersPortee(p == EPortee::Machine);
        if (!plateforme::ReglageExiste(portee, Racine_, Nom)) continue;
        return TValeurLue{plateforme::LireTexteReglage(portee, Racine_, Nom, ""),
                          plateforme::FichierReglages(portee)};
    }
    Echouer("Key \"" + Nom + "\" not found in path \"" + Racine_ + "\"");
    return std::nullopt;
}
