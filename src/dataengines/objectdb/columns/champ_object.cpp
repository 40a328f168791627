#include "dataengines/objectdb/columns/champ_object.h"

#include "dataengines/objectdb/articles/methodes_reference_article.h"
#include "dataengines/objectdb/tables/custom_table.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/object/objet_temporaire_interface.h"
#include "foundation/trace/trace_module.h"

TV_DEFINIR_CLASSE_VIERGE(TChampObject, TCustomChamp)

void TChampObject::Create(const std::string& Nom_, TCustomTable* Table_,
                          const std::vector<int32_t>& Parametres, bool LibererValeurs) {
    TCustomChamp::Create(Nom_, Table_, Parametres, LibererValeurs);
    // A computed column owns what it computed (the lists and arrays taken over from the collector).
    Valeurs = TMethodesTObject::CreerArray(1024, true, LibererValeurs || AvecInfosAcces(), false);
}

void TChampObject::EcrireValeur(int32_t Indice, TObject* const& Objet) {
    if (Valeurs->GetLibererElements() && Objet != nullptr) {
        IObjetTemporaire* temporaire = nullptr;
        if (Supports(Objet, temporaire)) temporaire->RendrePermanent();
    }
    TTemplateChamp::EcrireValeur(Indice, Objet);
}

TObject* TChampObject::CalculerValeur(TArrayOfReferenceArticle* Articles, int32_t NumeroChamp) {
    int32_t indice = 0;
    TCustomChamp* premier = detail::ChampDuPremierArticle(Articles, NumeroChamp, indice);
    if (premier == nullptr) return nullptr;
    if (premier->EstReference()) {
        Articles->RendrePermanent();
        return Articles;
    }
    const int32_t n = Articles->GetNombreElements();
    std::unique_ptr<TCustomArray> valeurs = premier->CreerTableauValeurs(n);
    for (int32_t i = 0; i < n; ++i) {
        const TypeReferenceArticle r = Articles->Lire(i);
        // The articles of one step may lie in several tables of the step's class: each gives its own value.
        TCustomChamp* champ = (r.Table != nullptr && NumeroChamp < r.Table->NombreChamps())
                                  ? r.Table->GetChamp(NumeroChamp)
                                  : nullptr;
        if (champ != nullptr) champ->CopierValeurDansTableau(r.IndiceArticle, valeurs.get(), i);
    }
    return valeurs.release();
}

void InitialiserModuleChampObject() {
    TracerModule(TexteInitialisationModule("ChampObject"));
    TCustomChamp::EnregistrerClasse(TChampObject::Classe());
    TGestionnaireNomsDeClasse::Enregistrer(TChampObject::Classe());
}
