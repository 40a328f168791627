// TNetDatabaseFormatter: the database file format (".KRN"), little-endian, strings as Int32 length then
// bytes:
//   0    2    format word 3339 (0x0D0B)
//   2    1    1
//   3    1    0
//   4    272  TypeVersion of the base (TNetBase::VersionDuLogiciel)
//   276  ...  parameters section of a TNetFichierParametres (LireParametres / EcrireParametres, limit MaxInt)
//   then      DATA records: "DATA", name, class name, the data's own form
//   then      CMD records: "CMD", one object in the request mode (a TCommandeModification)
// Reading recognises the word 3339 whatever the extension; writing takes files whose extension is ".KRN"
// (any case).
//
// Bad input: a header cut short answers "LireEnteteFichier %s : Erreur chargement" (full file name) and
// nothing else is read; a DATA record whose name or class name is cut short, or names no data object of the
// base, raises (the file's read then fails "%s : Erreur de lecture"); a CMD object of another class raises a
// read error before it is built. A string other than "DATA" / "CMD" ends the respective loop.
#pragma once

#include <cstdint>
#include <string>

#include "clientserver/data/net_formatter.h"

inline constexpr uint16_t kMotFormatBase = 3339;
inline constexpr int32_t kTailleEnteteBase = 276;

class TNetDatabaseFormatter : public TNetFormatter {
    TV_DECLARER_CLASSE(TNetDatabaseFormatter)
    explicit TNetDatabaseFormatter(TNetFichier* Fichier_) : TNetFormatter(Fichier_) {}

    static TClasseNetFormatter Info();
    static bool ReconnaitFormat(uint16_t Mot, const std::string& Extension);
    static bool PeutEcrire(TNetFichier* Fichier);

    TErreur* LireEnteteFichier() override;
    bool DonneeSuivante() override;
    TErreur* LireDonnee(TCustomNetDonnee*& Donnee) override;
    bool CommandeSuivante() override;
    TErreur* LireCommande(TCommandeModification*& Commande) override;
    TErreur* EcrireEntete() override;
    TErreur* EcrireDonnee(TCustomNetDonnee* Donnee) override;
    TErreur* EcrireCommande(TOrdreReseau* Ordre) override;

  private:
    bool ChaineSuivante(const char* Attendue);
};
