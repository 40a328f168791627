/*
 * Modification commands read and write their request forms symmetrically: first the base order's
 * part, then the target data object's name, and for the article command its size and block.
 * Reading looks the name up in the base of index 0. When that base is absent or lacks the name,
 * FNetDonnee is null and Traiter answers an error instead of running. Every length read is checked
 * before use, and any truncation or bad size raises EReadError.
 * InitialiserModuleCommandeModification registers both classes so they can be created by name.
 */
#include "clientserver/data/commande_modification.h"

#include "clientserver/data/custom_net_donnee.h"
#include "clientserver/data/net_base.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/object/rtti.h"
#include "foundation/results/erreur.h"

// The published indices 0 and 1 are the ones iIdent and iCommande use.
TV_DEFINIR_CLASSE_VIERGE(TCommandeModification, TNotificationReseau)
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TCommandeModificationArticle, TCommandeModification,
                                 Publiee("Ident", TypesPublies::Integer, 0),
                                 Publiee("_Commande", TypesPublies::Integer, 1))

TResultat* TCommandeModification::Traiter() {
    // Running is delegated to the target data object; without one, the error names the runtime
    // class, such as TCommandeModificationArticle.
    if (FNetDonnee != nullptr) return FNetDonnee->TraiterCommande(this);
    return TErreur::Creer(std::string(ClassName()) + ".Traiter : FNetDonnee non trouvée");
}

void TCommandeModification::EcrireRequete(IFormatter* Formatter) {
    TNotificationReseau::EcrireRequete(Formatter);
    // With no target the empty name is written, and reading it back finds no data object.
    Formatter->EcrireChaine(FNetDonnee != nullptr ? FNetDonnee->Nom : std::string());
}

void TCommandeModification::LireRequete(IFormatter* Formatter) {
    TNotificationReseau::LireRequete(Formatter);
    std::string nom;
    Formatter->LireChaine(nom);
    // A truncated name stops reading before any lookup is made.
    if (Formatter->GetLectureIncomplete())
        throw plateforme::EReadError("TCommandeModification : nom tronqué");
    TNetBase* base = NetBaseZero();
    FNetDonnee = base != nullptr ? base->ChercherDonnee(nom) : nullptr;
}

void TCommandeModificationArticle::EcrireRequete(IFormatter* Formatter) {
    TCommandeModification::EcrireRequete(Formatter);
    // Taille is written here and EcrireBloc adds its own count, so with the with-size formatter
    // the size appears twice before the bytes.
    Formatter->EcrireEntier(Taille());
    Formatter->EcrireBloc(Donnees.data(), Taille());
}

void TCommandeModificationArticle::LireRequete(IFormatter* Formatter) {
    TCommandeModification::LireRequete(Formatter);
    Donnees.clear();
    int32_t taille = 0;
    Formatter->LireEntier(taille);
    if (Formatter->GetLectureIncomplete())
        throw plateforme::EReadError("TCommandeModificationArticle : taille tronquée");
    // The size comes from a peer or a file: checked against what the stream holds before allocating.
    const int64_t reste = static_cast<int64_t>(Formatter->GetTaille()) - Formatter->GetPosition();
    if (taille < 0 || taille > reste)
        throw plateforme::EReadError("TCommandeModificationArticle : taille de bloc invalide");
    Donnees.resize(static_cast<size_t>(taille));
    const int32_t lus = Formatter->LireBloc(Donnees.data(), taille);
    // A size that passes the check can still come up short: 4 against a stream cut to 6 bytes
    // passes, but LireBloc then returns fewer bytes.
    if (lus != taille || Formatter->GetLectureIncomplete()) {
        // The partial block is dropped, so the failed command keeps an empty block.
        Donnees.clear();
        throw plateforme::EReadError("TCommandeModificationArticle : bloc tronqué");
    }
}

void InitialiserModuleCommandeModification() {
    EnregistrerClasse(TCommandeModification::Classe());
    EnregistrerClasse(TCommandeModificationArticle::Classe());
}
