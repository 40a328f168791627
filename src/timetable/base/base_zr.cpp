/*
 * Defines the class registrations of the network database classes and the constructors that name a
 * base, choose an interlocutor's behaviour and set the current interlocutor. TBaseZR ties these
 * together: it lists its interlocutor type with the base, builds a TInterlocuteurBase over the
 * data client and makes it current.
 */
#include "timetable/base/base_zr.h"

#include "clientserver/data/net_base.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE(TTableNetlib, TTablePersistante)
TV_DEFINIR_CLASSE_VIERGE(TBaseNetlib, TBasePersistante)
TV_DEFINIR_CLASSE_VIERGE(TTypeInterlocuteurBase, TTypeInterlocuteur)
TV_DEFINIR_CLASSE_VIERGE(TTypeInterlocuteurServeurZR, TTypeInterlocuteurBase)
TV_DEFINIR_CLASSE(TInterlocuteurBase, TInterlocuteurReseau)
TV_DEFINIR_CLASSE_VIERGE(TBaseZR, TBaseNetlib)

TBaseNetlib::TBaseNetlib(const std::string& Nom_) : TBasePersistante(Nom_) {
    // Runs after the inherited construction, so network base 0's file name overrides Nom_ only
    // when that base is set.
    if (const TNetBase* base = NetBaseZero()) Nom = base->NomBase;
}

TInterlocuteurBase::TInterlocuteurBase(TTypeInterlocuteur* TypeInterlocuteur_, TBaseReseau* Base_,
                                       TObject* ClientDonnees)
    : TInterlocuteurReseau(TypeInterlocuteur_, ClientDonnees), Base(Base_) {
    // connexion only receives Supports' output; the choice rests on whether the data client offers
    // IInterlocuteurReseau.
    IInterlocuteurReseau* connexion = nullptr;
    Comportement = Supports(ClientDonnees, connexion) ? TComportementEnvoiRequete::ClasseComportement()
                                                      : TComportementLocal::ClasseComportement();
}

TBaseZR::TBaseZR(TClass ClasseType, TObject* ClientDonnees) : TBaseNetlib("Base ZR") {
    TTypeInterlocuteur* type = AjouterTypeInterlocuteur(ClasseType);
    auto* interlocuteur = new TInterlocuteurBase(type, this, ClientDonnees);  // owned by its type
    TGestionnaireTypesInterlocuteur::DefinirInterlocuteurCourant(interlocuteur);
}

void InitialiserBaseZR() {
    // The static makes repeated calls register the three classes only once.
    static const bool fait = [] {
        EnregistrerClasse(TTableNetlib::Classe());
        EnregistrerClasse(TBaseNetlib::Classe());
        EnregistrerClasse(TBaseZR::Classe());
        return true;
    }();
    (void)fait;
}
