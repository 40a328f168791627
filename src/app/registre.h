// TRegistre: named values under one key of the settings store's two scopes
// (platform/files/magasin_reglages.h), the machine scope and the current user's.
//
// Racine: the key path ("Software\Ombrelys\..."), at most 255 characters (a longer text is cut). Texts are
// CP1252.
//
// Reading one value (scope, name, default): the failure flag is cleared. The key is opened with full
// access, also for reading: when the scope's settings file does not exist or cannot be written by this
// user, the open fails: failure text "OpenKey failed for path \"<Racine>\"", the default is answered (so
// machine reads answer the default for a user who may not write the machine settings). An existing file
// refused so is reported once to the error sink (origin "Reglages": "<file> n'est pas lu : ce compte ne
// peut pas le modifier ; ses valeurs gardent leur défaut"). Otherwise a missing value, a string longer
// than the 255-byte buffer, or an integer that is not one gives "Key \"<name>\" not found in path
// \"<Racine>\"" and the default. A string of up to 255 bytes is read whole: the buffer is never read past
// its end.
//
// Writing one value: the failure flag is cleared; a failed write gives "RegSetValueEx failed for path
// \"<Racine>\" key \"<name>\"" (the store creates the key as it writes, so its creation cannot fail apart
// from the write). EcrireChaine / EcrireEntier write the user scope, then the machine scope; the failure
// state afterwards is the machine write's. A settings file that cannot be written (a full disk, no right)
// keeps its old content whole (the store writes it whole or not at all) and is reported to the error sink
// (origin "Reglages": the store's message, which names the file and the reason) once in a run of failures
// of the file for one reason (the store's EchecReglagesADire), not once for each value of each save; a
// failure after a successful write is reported again.
//
// DebuterLot / EnregistrerLot: the values written between them are saved together when the batch ends, one
// read and one replace of each scope's file under its lock (the store's TLotReglages), instead of one per
// value; the failure state afterwards is the machine save's, and a failure is reported as above. EchecsLot:
// the scopes whose save failed in the last batch, each with its reason as reported above (the store's, naming
// the file, UTF-8; the component's own, CP1252, without one), whether or not the error sink was told (for
// the window that made the save); a save kept while another process holds the lock is no failure.
//
// LireChaine / LireEntier (name, default, priority): priority 0, the user overrides the machine; 1, the
// machine overrides the user; any other, the default without reading anything (failure state unchanged).
//
// The check of the full access is the system's (the file exists and access(2) grants reading and writing)
// unless the owner gives its own: a test refuses a scope with it, as the system refuses it to a user without
// the right (even when the tests run as root, whom the system refuses nothing).
//
// No operation throws or shows anything.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/magasin_reglages.h"

class TRegistre {
  public:
    // True when this user may read and write the settings file Fichier.
    using TAccesPlein = std::function<bool(const std::string& Fichier)>;

    // Acces empty: the system's check.
    explicit TRegistre(TAccesPlein Acces = {}) : Acces_(std::move(Acces)) {}

    const std::string& GetRacine() const noexcept { return Racine_; }
    void SetRacine(const std::string& Valeur);

    std::string LireChaineMachine(const std::string& Nom, const std::string& Defaut);
    std::int32_t LireEntierMachine(const std::string& Nom, std::int32_t Defaut);
    std::string LireChaineUtilisateur(const std::string& Nom, const std::string& Defaut);
    std::int32_t LireEntierUtilisateur(const std::string& Nom, std::int32_t Defaut);
    void EcrireChaineMachine(const std::string& Nom, const std::string& Valeur);
    void EcrireEntierMachine(const std::string& Nom, std::int32_t Valeur);
    void EcrireChaineUtilisateur(const std::string& Nom, const std::string& Valeur);
    void EcrireEntierUtilisateur(const std::string& Nom, std::int32_t Valeur);

    void DebuterLot();
    void EnregistrerLot();

    std::string LireChaine(const std::string& Nom, const std::string& Defaut, std::int32_t Priorite);
    std::int32_t LireEntier(const std::string& Nom, std::int32_t Defaut, std::int32_t Priorite);
    void EcrireChaine(const std::string& Nom, const std::string& Valeur);
    void EcrireEntier(const std::string& Nom, std::int32_t Valeur);

    // A value as it is stored, for the caller's own rule: its whole text (neither cut nor converted) and
    // the settings file it came from. Priority 0, the user scope's when it holds the value, else the
    // machine's; 1, the other way round; none when no scope that opens holds it (or for another priority).
    struct TValeurLue {
        std::string Texte;
        std::string Fichier;
    };
    std::optional<TValeurLue> LireValeur(const std::string& Nom, std::int32_t Priorite);

    struct TEchecLot {
        plateforme::EPorteeReglages Portee;
        std::string Raison;
    };
    const std::vector<TEchecLot>& EchecsLot() const noexcept { return echecsLot_; }

    bool Echec() const noexcept { return Echec_; }
    const std::string& TexteEchec() const noexcept { return TexteEchec_; }

  private:
    enum class EPortee { Machine, Utilisateur };
    bool Ouvrir(EPortee Portee);
    std::string LireChaineDe(EPortee Portee, const std::string& Nom, const std::string& Defaut);
    std::int32_t LireEntierDe(EPortee Portee, const std::string& Nom, std::int32_t Defaut);
    void EcrireChaineDans(EPortee Portee, const std::string& Nom, const std::string& Valeur);
    void EcrireEntierDans(EPortee Portee, const std::string& Nom, std::int32_t Valeur);
    void Echouer(std::string Texte);
    // Answers the store's reason (or the component's own, without one).
    std::string EchouerEcriture(EPortee Portee, const std::string& Nom);

    TAccesPlein Acces_;
    std::string Racine_;
    // The batch being written (DebuterLot), per scope (0 machine, 1 user), with the name of its last value.
    bool enLot_ = false;
    std::optional<plateforme::TLotReglages> lots_[2];
    std::string nomsLot_[2];
    std::vector<TEchecLot> echecsLot_;
    bool Echec_ = false;
    std::string TexteEchec_;
};
