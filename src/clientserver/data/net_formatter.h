// Network formatters: a binary formatter over the stream of a network file's open TFichierReseau (never
// owned), made for one read, write or verification, and the ordered registry of their classes.
//
// A class is registered as a TClasseNetFormatterInfo: its class record, ReconnaitFormat (first 16-bit word,
// extension), PeutEcrire (file) and a factory. Reading takes the first class in registration order that
// recognises the file, writing the first that may write it. The unit initialisation
// (InitialiserModuleDonneesReseau) registers TNetOldXiFormatter, then TNetDatabaseFormatter; the replica
// adds its control-file formatter after them.
//
// TNetOldXiFormatter, the format of every table file: recognises the first word 0xFFFF whatever the
// extension; writes every file that is not a control file; reads data object 0 of the file once and writes
// every data object with no head and no commands: a table file is exactly its table's content.
//
// The formatter's DeclencherExceptions stays false: record reads test LectureIncomplete.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/results/erreur.h"
#include "foundation/serialization/binary_formatter.h"

class TNetFichier;
class TCustomNetDonnee;
class TCommandeModification;
class TOrdreReseau;

class TNetFormatter : public TBinaryFormatter {
    TV_DECLARER_CLASSE(TNetFormatter)

    explicit TNetFormatter(TNetFichier* Fichier_);

    virtual TErreur* LireEnteteFichier() { return nullptr; }
    virtual bool DonneeSuivante() { return false; }
    virtual TErreur* LireDonnee(TCustomNetDonnee*& Donnee);
    virtual bool CommandeSuivante() { return false; }
    virtual TErreur* LireCommande(TCommandeModification*& Commande);
    virtual TErreur* EcrireEntete() { return nullptr; }
    virtual TErreur* EcrireDonnee(TCustomNetDonnee*) { return nullptr; }
    virtual TErreur* EcrireCommande(TOrdreReseau*) { return nullptr; }

    TNetFichier* Fichier;
};

struct TClasseNetFormatterInfo {
    TClass Classe;
    bool (*ReconnaitFormat)(uint16_t Mot, const std::string& Extension);
    bool (*PeutEcrire)(TNetFichier* Fichier);
    std::unique_ptr<TNetFormatter> (*Creer)(TNetFichier* Fichier);
};
using TClasseNetFormatter = const TClasseNetFormatterInfo*;

// The registry (TGestionnaireListeClasses): appends a class once.
void EnregistrerClasseFormatter(TClasseNetFormatter Classe);
const std::vector<TClasseNetFormatter>& ClassesFormatter();
TClasseNetFormatter ClasseFormatterPourLire(uint16_t Mot, const std::string& Extension);
TClasseNetFormatter ClasseFormatterPourEcrire(TNetFichier* Fichier);

class TNetOldXiFormatter : public TNetFormatter {
    TV_DECLARER_CLASSE(TNetOldXiFormatter)
    explicit TNetOldXiFormatter(TNetFichier* Fichier_) : TNetFormatter(Fichier_) {}

    static TClasseNetFormatter Info();
    static bool ReconnaitFormat(uint16_t Mot, const std::string& Extension);
    static bool PeutEcrire(TNetFichier* Fichier);

    TErreur* LireEnteteFichier() override;
    bool DonneeSuivante() override;
    TErreur* LireDonnee(TCustomNetDonnee*& Donnee) override;
    TErreur* EcrireDonnee(TCustomNetDonnee* Donnee) override;

    int32_t NombreLues = 0;
};
