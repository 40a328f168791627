#include "dataengines/objectdb/columns/traitement_infos_acces.h"

#include "dataengines/objectdb/columns/champ_reference.h"
#include "dataengines/objectdb/tables/custom_table.h"
#include "foundation/containers/arrays/array_of_tobject.h"

TV_DEFINIR_CLASSE(TTraitementInfosAcces, TCustomTraiterArticle)

TTraitementInfosAcces::TTraitementInfosAcces(bool ListeArticles_) : ListeArticles(ListeArticles_) {}

TTraitementInfosAcces::~TTraitementInfosAcces() {
    if (ListeArticles) delete Resultats;
}

void TTraitementInfosAcces::AjouterReference(const TypeReferenceArticle& Cible) {
    if (Resultats == nullptr) Resultats = new TListeArticles(true, 32, true);
    static_cast<TListeArticles*>(Resultats)->Ajouter(Cible);
}

void TTraitementInfosAcces::AjouterListe(TListeArticles* Liste) {
    if (Liste == nullptr) return;
    if (Resultats == nullptr) Resultats = new TListeArticles(true, 32, true);
    Resultats->AjouterTout(Liste);
}

bool TTraitementInfosAcces::Traiter(TListeArticles*) {
    TCustomTable* table = Reference.Table;
    if (table == nullptr || NumeroChamp < 0 || NumeroChamp >= table->NombreChamps()) return false;
    TCustomChamp* champ = table->GetChamp(NumeroChamp);
    const TClass classe = table->GetClasseArticle();
    if (classe != nullptr && ClasseArticle != nullptr && classe->InheritsFrom(ClasseArticle)) {
        const TypeReferenceArticle cible =
            champ->EstReference() ? champ->Reference(Reference.IndiceArticle) : Reference;
        if (cible.Table == nullptr) return false;
        // A step without filter accepts every article.
        if (Filtre != nullptr) {
            Filtre->PositionnerSur(cible);
            if (!Filtre->Accepter(dynamic_cast<TChampReference*>(champ))) return false;
        }
        if (champ->EstReference() || ListeArticles) {
            AjouterReference(cible);
            return false;
        }
        int32_t position = 0;
        if (Resultats == nullptr)
            Resultats = champ->CreerTableauValeurs(1).release();
        else
            position = Resultats->GetNombreElements();
        champ->CopierValeurDansTableau(cible.IndiceArticle, Resultats, position);
        Resultats->SetNombreTotalElements(Resultats->GetNombreElements() + 1);
        return false;
    }
    if (Tables == nullptr) return false;
    const int32_t total = Tables->GetNombreTotalElements();
    for (int32_t p = 0; p < total; ++p) {
        if (Tables->EstPlaceLibre(p)) continue;
        auto* source = dynamic_cast<TCustomTable*>(Tables->LirePlace(p));
        if (source == nullptr || NumeroChamp >= source->NombreChamps()) continue;
        auto* reference = dynamic_cast<TChampReference*>(source->GetChamp(NumeroChamp));
        if (reference == nullptr) continue;
        std::unique_ptr<TListeArticles> referencants(reference->ListeReferencants(Reference, Filtre));
        AjouterListe(referencants.get());
    }
    return false;
}
