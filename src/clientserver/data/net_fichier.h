// Network data files: TNetFichier holds the data objects of one extension of a network base and reads,
// writes and verifies them through a network formatter chosen by the file's content or name
// (net_formatter.h), either on disk or as one block of a stream (how a whole base travels).
//
// Names. NomFichier is the base's name with Extension as extension. SetNomFichier(Nom, PrendreExtension):
// an empty Nom changes nothing; with PrendreExtension and a Nom that has an extension, Extension takes it;
// NomFichier := Nom with its extension replaced by Extension. SetExtension also changes NomFichier's.
//
// Lire(Source, AvecErreur): with a Source formatter, one block of it (LireFlux: with the with-size
// formatter an Int32 size checked against what the stream holds before anything is allocated, then the
// bytes) is read into a memory stream and read from there; an empty block reads nothing and answers
// nullptr; a block that cannot be read answers "TNetFichier.Lire : Erreur de lecture". Without Source the
// file itself is opened (Ouvrir(0, true)) unless open; an opening failure answers nullptr, or with
// AvecErreur the error under "TNetFichier.Lire : Erreur de lecture". Then the formatter class for reading
// (the first registered class that recognises the first 16-bit word, 0 for a stream of 0 or 1 byte, and
// Extension), none: "TNetFichier.Lire : Format de fichier inconnu"; LireEnteteFichier, LireDonnees,
// LireCommandes, ApresLecture, the first error answered under "TNetFichier.Lire : Erreur de lecture".
// The kept open file and the memory stream are put back or freed in every case.
//
// Ecrire(Destination): into a memory stream written to Destination as one block (EcrireFlux: Int32 size
// then the bytes, also after an error), or into the file itself re-created by Creer (its exception passes to
// the caller). The class for writing is the first registered class whose PeutEcrire accepts the file
// ("TNetFichier.Ecrire : Aucune classe d'écriture trouvée" when none); EcrireEntete then EcrireDonnees,
// errors under "TNetFichier.Ecrire : Erreur sur écriture".
//
// Ouvrir(Mode, Attendre): nothing when open; "Le fichier %s n'existe pas"; an opening failure (after the
// bounded retries of TFichierReseau when Attendre) answers "Impossible d'ouvrir le fichier %s".
//
// Ownership: the base owns its files; a file does not own its data objects. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/data/evenements_reseau.h"
#include "clientserver/data/fichier_reseau.h"
#include "foundation/results/erreur.h"
#include "foundation/results/verifiable.h"

class TNetBase;
class TCustomNetDonnee;
class TNetFormatter;

// The partial-sending switch of a file or a data object.
class TNetEnvoiPartiel : public TObjetInterfacable {
    TV_DECLARER_CLASSE(TNetEnvoiPartiel)
    explicit TNetEnvoiPartiel(IInterface* Controleur = nullptr) : TObjetInterfacable(Controleur) {}
    ~TNetEnvoiPartiel() override { EnvoiPartiel = false; }
    bool GetEnvoiPartiel() const { return EnvoiPartiel; }
    void SetEnvoiPartiel(bool Valeur);
    virtual void Activer() {}
    virtual void Desactiver() {}
    bool EnvoiPartiel = false;
};

class TNetFichier : public TObjetEvent {
    TV_DECLARER_CLASSE(TNetFichier)

    TNetFichier(TNetBase* Owner_, TClasseFormatter ClasseFormatter_, const std::string& Extension_);
    ~TNetFichier() override;

    void SetExtension(const std::string& Valeur);
    const std::string& GetExtension() const { return Extension; }
    const std::string& GetNomFichier() const { return NomFichier; }
    void SetNomFichier(const std::string& Nom, bool PrendreExtension);
    bool Existe() const;
    bool Supprimer();
    TFichierReseau* GetFichierOuvert() { return FichierOuvert.get(); }
    TNetBase* GetBase() { return Owner; }
    int32_t NombreDonnees() const { return static_cast<int32_t>(Donnees.size()); }
    TCustomNetDonnee* GetDonnee(int32_t Indice) const;
    TErreur* CopierVersExtension(const std::string& AutreExtension);
    void TransmettreNom(std::string& Destination) const { Destination = NomFichier; }
    // Opens the file when closed, passes its stream to Charger, closes it again when it opened it; answers
    // the opening's error.
    TErreur* ChargerDans(const std::function<void(plateforme::TStream&)>& Charger);

    virtual void Creer();
    TErreur* Ouvrir(uint8_t Mode, bool Attendre);
    void Fermer();
    int64_t Taille();
    TErreur* Lire(IFormatter* Source, bool AvecErreur);
    TErreur* Ecrire(IFormatter* Destination);
    TErreur* Verifier(IFormatter* Source);

    void AttacherDonnee(TCustomNetDonnee* Donnee);
    void DetacherDonnee(TCustomNetDonnee* Donnee);

    // Partial sending: the switch of every data object of the file.
    virtual void DebutEnvoiPartiel();
    virtual void FinEnvoiPartiel();
    TNetEnvoiPartiel& EnvoiPartiel();

    // The steps, run with the formatter of the operation in progress.
    virtual TErreur* LireEnteteFichier();
    virtual TErreur* LireDonnees();
    virtual TErreur* LireCommandes();
    virtual void AvantLecture();
    virtual TErreur* ApresLecture();
    virtual TErreur* EcrireEntete();
    virtual TErreur* EcrireDonnees();
    virtual void AvantEcriture();
    virtual TErreur* ApresEcriture();
    virtual TErreur* VerifierEntete() { return nullptr; }
    virtual TErreur* VerifierDonnees();
    virtual void AvantVerification();
    virtual TErreur* ApresVerification();

    std::string Extension;
    std::string NomFichier;
    TClasseFormatter ClasseFormatter;
    std::vector<TCustomNetDonnee*> Donnees;
    TNetFormatter* Formatter = nullptr;
    TNetBase* Owner;
    std::unique_ptr<TFichierReseau> FichierOuvert;

  private:
    // Opens the source block or the file for a read or a verification; answers false when nothing is to be
    // read (Erreur then tells why, or stays nullptr).
    bool PreparerLecture(IFormatter* Source, bool AvecErreur, const char* Titre, TErreur*& Erreur,
                         std::unique_ptr<TFichierReseau>& Garde, bool& Ouvert);
    void TerminerLecture(IFormatter* Source, std::unique_ptr<TFichierReseau>& Garde, bool Ouvert);

    std::unique_ptr<TNetEnvoiPartiel> EnvoiPartiel_;
};

// A file with a parameters section (the control file's base).
class TNetFichierParametres : public TNetFichier {
    TV_DECLARER_CLASSE(TNetFichierParametres)
    TNetFichierParametres(TNetBase* Owner_, TClasseFormatter ClasseFormatter_, const std::string& Extension_)
        : TNetFichier(Owner_, ClasseFormatter_, Extension_) {}

    void SetAvecParametres(bool Valeur) { AvecParametres = Valeur; }
    bool GetAvecParametres() const { return AvecParametres; }
    virtual TErreur* LireParametres(IFormatter* Formatter, int32_t Limite);
    virtual TErreur* EcrireParametres(IFormatter* Formatter, int32_t Limite);
    TErreur* LireParametresDuFichier();
    TErreur* EcrireParametresDansFichier();

    bool AvecParametres = true;
};

// An error titled Titre with Enfant (when given) as its child.
TErreur* ErreurAvec(const std::string& Titre, TResultat* Enfant);
