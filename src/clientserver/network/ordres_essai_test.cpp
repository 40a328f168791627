/*
 * Defines the class records of the test orders, the two interlocutor types and the connection,
 * then registers only the five order classes. The published indices below (A 0, B 1, C 2, and
 * Objet 0) must match iA, iB, iC and the index TOrdreObjet::Objet reads. The interlocutor types
 * and the connection are defined but not registered here.
 */
#include "clientserver/network/ordres_essai_test.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

namespace essai {

TV_DEFINIR_CLASSE_VIERGE(TOrdreVide, TRequeteReseau)
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TOrdreTrois, TRequeteReseau, Publiee("A", TypesPublies::Integer, 0),
                                 Publiee("B", TypesPublies::Integer, 1),
                                 Publiee("C", TypesPublies::String, 2))
TV_DEFINIR_CLASSE_VIERGE(TCommandeEssai, TCommandeReseau)
TV_DEFINIR_CLASSE_VIERGE(TNotificationEssai, TNotificationReseau)
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TOrdreObjet, TRequeteReseau, Publiee("Objet", TypesPublies::Objet, 0))
TV_DEFINIR_CLASSE_VIERGE(TTypeEssai, TTypeInterlocuteur)
TV_DEFINIR_CLASSE_VIERGE(TTypeAutre, TTypeInterlocuteur)
TV_DEFINIR_CLASSE(TConnexionEssai, TObjetInterfacable)

void EnregistrerOrdresEssai() {
    // The two interlocutor types and TConnexionEssai are not in this list.
    for (TClass c : {TOrdreVide::Classe(), TOrdreTrois::Classe(), TCommandeEssai::Classe(),
                     TNotificationEssai::Classe(), TOrdreObjet::Classe()})
        EnregistrerClasse(c);
}

}  // namespace essai
