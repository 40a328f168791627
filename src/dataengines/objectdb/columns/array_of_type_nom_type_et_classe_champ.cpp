#include "dataengines/objectdb/columns/array_of_type_nom_type_et_classe_champ.h"

#include "foundation/containers/arrays/array_stream.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/text/comparaison_ascii.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfTypeNomTypeEtClasseChamp, TCustomArray)

TypeNomTypeEtClasseChamp TMethodesTypeNomTypeEtClasseChamp::ValeurVide() noexcept {
    return TypeNomTypeEtClasseChamp{std::string(), TCustomChamp::Classe()};
}

std::unique_ptr<TArrayOfTypeNomTypeEtClasseChamp> TMethodesTypeNomTypeEtClasseChamp::CreerArray(
    int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire) {
    return std::make_unique<TArrayOfTypeNomTypeEtClasseChamp>(ElementsParPage, Dynamique, LibererElements,
                                                              Temporaire);
}

int8_t TMethodesTypeNomTypeEtClasseChamp::Comparer(const Type& A, const Type& B, std::intptr_t,
                                                   std::intptr_t) {
    return static_cast<int8_t>(ComparerSansCasseAscii(A.Nom, B.Nom));
}

std::string TMethodesTypeNomTypeEtClasseChamp::Tracer(const Type& Valeur, bool, TCustomTraceur* Traceur) {
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->OuvrirBloc("Element", TexteType);
    Traceur->SetNiveau(Traceur->Niveau() + 1);
    texte += Traceur->TracerValeur("Nom", Valeur.Nom);
    texte += Traceur->TracerValeur("Classe", Valeur.Classe ? std::string(Valeur.Classe->NomClasse) : "NIL");
    Traceur->SetNiveau(Traceur->Niveau() - 1);
    return texte + Traceur->FermerBloc("Element");
}

void TMethodesTypeNomTypeEtClasseChamp::Ecrire(const Type& Valeur, IFormatter* Formatter, TClasseFormat) {
    Formatter->EcrireChaine(Valeur.Nom);
    Formatter->EcrireChaine(Valeur.Classe ? std::string(Valeur.Classe->NomClasse) : std::string());
}

TypeNomTypeEtClasseChamp TMethodesTypeNomTypeEtClasseChamp::Lire(IFormatter* Formatter, TClasseFormat) {
    Type element;
    element.Classe = nullptr;
    std::string nomClasse;
    Formatter->LireChaine(element.Nom);
    if (!Formatter->GetLectureIncomplete()) Formatter->LireChaine(nomClasse);
    if (Formatter->GetLectureIncomplete())
        detail::ErreurLectureArray("élément TypeNomTypeEtClasseChamp tronqué");
    // The registry creates columns of this class: a class of another kind named by a stream is not taken.
    TClass classe = TGestionnaireNomsDeClasse::Trouver(nomClasse);
    if (classe != nullptr && classe->InheritsFrom(TCustomChamp::Classe())) element.Classe = classe;
    return element;
}
