#include "foundation/parameters/liste_parametres_publies.h"

TV_DEFINIR_CLASSE_VIERGE(TListeParametresPublies, TListeProprietesPubliees)

TListeParametresPublies::TListeParametresPublies(TClass ClasseListee, TClass ClasseDesDescripteurs)
    : TListeProprietesPubliees(ClasseListee, ClasseDesDescripteurs != nullptr ? ClasseDesDescripteurs
                                                                              : TParametrePublie::Classe()) {}

TListeParametresPublies::~TListeParametresPublies() {
    LibererDescripteurs();
}

void TListeParametresPublies::Deserialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    LibererDescripteurs();
    TListeProprietesPubliees::Deserialiser(Formatter, ClasseFormat);
}

TCustomParametre* TListeParametresPublies::Parametre(int32_t Position) {
    auto* descripteur = dynamic_cast<TParametrePublie*>(Descripteur(Position));
    return descripteur == nullptr ? nullptr : descripteur->Parametre.get();
}
