// Modification commands: network notifications addressed by name to one data object of the base of index
// 0, carried by a network order or by a CMD record of a database file, run by that data object.
//
// TCommandeModification: FNetDonnee (not owned). Request form: the order's own (published parameters,
// AvecReponse), then FNetDonnee's name (string; empty when none). Reading finds the name with
// ChercherDonnee of the base of index 0 (nullptr when there is no such object or no base). Traiter answers
// FNetDonnee->TraiterCommande(this), or "<class>.Traiter : FNetDonnee non trouvée".
//
// TCommandeModificationArticle: published Ident and _Commande (Integer); then Taille (Int32) and the block
// of Taille bytes (EcrireBloc: with the with-size formatter an Int32 count first). Reading checks Taille
// against what the stream holds before allocating: a negative Taille or one past the end of the stream is a
// read error (EReadError) and the command keeps an empty block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clientserver/network/ordre_reseau.h"

class TCustomNetDonnee;

class TCommandeModification : public TNotificationReseau {
    TV_DECLARER_CLASSE(TCommandeModification)
    explicit TCommandeModification(TCustomNetDonnee* Donnee = nullptr) : FNetDonnee(Donnee) {}
    explicit TCommandeModification(TConstructionVierge v) : TNotificationReseau(v) {}

    TResultat* Traiter() override;
    void EcrireRequete(IFormatter* Formatter) override;
    void LireRequete(IFormatter* Formatter) override;

    TCustomNetDonnee* FNetDonnee = nullptr;
};

class TCommandeModificationArticle : public TCommandeModification {
    TV_DECLARER_CLASSE(TCommandeModificationArticle)
    static constexpr int32_t iIdent = 0, iCommande = 1;

    explicit TCommandeModificationArticle(TCustomNetDonnee* Donnee = nullptr)
        : TCommandeModification(Donnee) {}
    explicit TCommandeModificationArticle(TConstructionVierge v) : TCommandeModification(v) {}

    void EcrireRequete(IFormatter* Formatter) override;
    void LireRequete(IFormatter* Formatter) override;

    int32_t GetIdent() { return GetEntierParIndice(iIdent); }
    void SetIdent(int32_t V) { SetEntierParIndice(iIdent, V); }
    int32_t GetCommande() { return GetEntierParIndice(iCommande); }
    void SetCommande(int32_t V) { SetEntierParIndice(iCommande, V); }
    int32_t Taille() const { return static_cast<int32_t>(Donnees.size()); }

    std::vector<uint8_t> Donnees;
};

// Registers both command classes by name.
void InitialiserModuleCommandeModification();
