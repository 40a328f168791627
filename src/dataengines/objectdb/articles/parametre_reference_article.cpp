/*
 * Gives the article-reference parameter its own trace, written by the member rather than by the
 * traits. It also registers the class so that TGestionnaireNomsDeClasse can find it by name.
 */
#include "dataengines/objectdb/articles/parametre_reference_article.h"

#include "dataengines/objectdb/tables/custom_table.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/trace/traceur.h"

TV_DEFINIR_CLASSE_VIERGE(TParametreReferenceArticle, TCustomParametre)

std::string TParametreReferenceArticle::TracerProprietes(TCustomTraceur* Traceur) {
    // A null reference is tested before the table is traced, because Table may be nullptr.
    if (!GetTraceActive() || EstReferenceNulle(Valeur)) return {};
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->OuvrirBloc("Parametre", detail::TraitsParametreReferenceArticle::TexteType);
    Traceur->SetNiveau(Traceur->Niveau() + 1);
    texte += Traceur->TracerValeur("Table", Valeur.Table->Tracer(true, Traceur));
    texte += Traceur->TracerValeur("IndiceArticle", std::to_string(Valeur.IndiceArticle));
    Traceur->SetNiveau(Traceur->Niveau() - 1);
    texte += Traceur->FermerBloc("Parametre");
    return texte;
}

void InitialiserModuleParametreReferenceArticle() {
    EnregistrerClasse(TParametreReferenceArticle::Classe());
}
