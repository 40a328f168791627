/*
 * Runs the companion of a computed column. On the first computation the companion takes its Base
 * from the reference it is given. PreparerEtapes then lists, for each step of the path, the tables
 * of that base holding the step's class, and subscribes to the step's column in each of them.
 * ArticlesAtteints carries a reference step by step through a visitor. Any event it receives marks
 * the whole cache stale. PreparerLectureCalculee links this to a column read: it moves to the
 * origin's column, empties the valid set when the cache is stale, and computes only for an index
 * that is not valid.
 */
#include "dataengines/objectdb/columns/infos_acces_pour_champ.h"

#include "dataengines/objectdb/articles/liste_articles.h"
#include "dataengines/objectdb/columns/champ_template.h"
#include "dataengines/objectdb/columns/methodes_item_info_acces.h"
#include "dataengines/objectdb/columns/traitement_infos_acces.h"
#include "dataengines/objectdb/tables/base.h"
#include "dataengines/objectdb/tables/custom_table.h"
#include "foundation/containers/arrays/array_of_integer.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/containers/associations/association_cardinal_objet.h"

TV_DEFINIR_CLASSE(TInfosAccesPourChamp, TObjetAbonne)

namespace {

int32_t NombreEtapes(TInfosAcces* Chemin) {
    return Chemin != nullptr ? Chemin->GetNombreElements() : 0;
}

bool Contient(TArrayOfTObject& Liste, TObject* Objet) {
    int32_t position = 0;
    return Liste.Chercher(Objet, position, -1);
}

}  // namespace

TInfosAccesPourChamp::TInfosAccesPourChamp(TInfosAcces* InfosAcces_) : InfosAcces(InfosAcces_) {}

TInfosAccesPourChamp::~TInfosAccesPourChamp() {
    // Withdraw every subscription, so that no later change event reaches this companion. A table of a step
    // may have been destroyed since the steps were prepared: only the tables the base still holds are
    // asked.
    if (TablesParEtape && Base != nullptr) {
        const int32_t etapes = NombreEtapes(InfosAcces);
        for (int32_t k = 0; k < etapes; ++k) {
            auto* tables = static_cast<TArrayOfTObject*>(TablesParEtape->Lire(static_cast<uint32_t>(k)));
            if (tables == nullptr) continue;
            const TypeItemInfoAcces etape = InfosAcces->Lire(k);
            std::unique_ptr<TArrayOfTObject> vivantes = Base->ListeTables(etape.ClasseArticle);
            // The stored list is walked by raw place, skipping free places, the same way
            // PreparerEtapes filled its subscriptions.
            const int32_t total = tables->GetNombreTotalElements();
            for (int32_t p = 0; p < total; ++p) {
                if (tables->EstPlaceLibre(p)) continue;
                TObject* objet = tables->LirePlace(p);
                // A table missing from the base's current list is compared by pointer only and
                // never dereferenced, since it may already be destroyed.
                if (!vivantes || !Contient(*vivantes, objet)) continue;
                auto* table = static_cast<TCustomTable*>(objet);
                // Same column-number bounds as in PreparerEtapes, so only columns that were
                // subscribed to are asked to unsubscribe.
                if (etape.NumeroChamp >= 0 && etape.NumeroChamp < table->NombreChamps())
                    table->GetChamp(etape.NumeroChamp)->Desabonner(this);
            }
        }
    }
    TablesParEtape.reset();
}

bool TInfosAccesPourChamp::TraiterEvenement(TObject*, TypeEventId, TObject*) {
    // The event does not say which article changed, so the next read flushes every cached value of
    // the column.
    ARecalculer = true;
    return true;
}

void TInfosAccesPourChamp::PreparerEtapes() {
    auto etapes = std::make_unique<TAssociationCardinalObjet>(true, false);
    const int32_t n = NombreEtapes(InfosAcces);
    for (int32_t k = 0; k < n; ++k) {
        const TypeItemInfoAcces etape = InfosAcces->Lire(k);
        std::unique_ptr<TArrayOfTObject> tables =
            Base != nullptr ? Base->ListeTables(etape.ClasseArticle)
                            : std::make_unique<TArrayOfTObject>(32, true, false, false);
        const int32_t total = tables->GetNombreTotalElements();
        for (int32_t p = 0; p < total; ++p) {
            if (tables->EstPlaceLibre(p)) continue;
            auto* table = dynamic_cast<TCustomTable*>(tables->LirePlace(p));
            if (table == nullptr || etape.NumeroChamp < 0 || etape.NumeroChamp >= table->NombreChamps())
                continue;
            TCustomChamp* champ = table->GetChamp(etape.NumeroChamp);
            // Subscribes with the EventId the column holds now, so all of a transient table's
            // columns, which share -2, publish on one id.
            AbonnerA(champ, TypeListeEventId{champ->EventId});
        }
        etapes->Ecrire(static_cast<uint32_t>(k), tables.release());
    }
    TablesParEtape = std::move(etapes);
}

TListeArticles* TInfosAccesPourChamp::ArticlesAtteints(const TypeReferenceArticle& Reference) {
    auto* liste = new TListeArticles(true, 32, true);
    std::unique_ptr<TTraitementInfosAcces> visiteur = std::make_unique<TTraitementInfosAcces>(true);
    // The list is allocated before this test, so a reference without a table gets an empty list
    // back.
    if (Reference.Table == nullptr) return liste;
    // The first reference that has a table fixes the base; later references keep reading that
    // base's tables.
    if (Base == nullptr) Base = Reference.Table->GetBase();
    if (!TablesParEtape) PreparerEtapes();
    // The list starts with the reference alone. Each step visits the list, then replaces its
    // contents with what the visitor gathered. For the path (A, VersB), (B, 0) starting from a0,
    // step 0 reaches b0 and step 1 yields b0's value. A step that gathers nothing leaves the list
    // empty for the steps after it.
    liste->Ajouter(Reference);
    const int32_t n = NombreEtapes(InfosAcces);
    for (int32_t k = 0; k < n; ++k) {
        const TypeItemInfoAcces etape = InfosAcces->Lire(k);
        visiteur->ClasseArticle = etape.ClasseArticle;
        visiteur->NumeroChamp = etape.NumeroChamp;
        visiteur->Filtre = etape.Filtre;
        visiteur->Tables = static_cast<TArrayOfTObject*>(TablesParEtape->Lire(static_cast<uint32_t>(k)));
        liste->Parcourir(visiteur.get(), 0);
        liste->Vider();
        if (visiteur->Resultats != nullptr) {
            liste->AjouterTout(visiteur->Resultats);
            visiteur->Resultats->Vider();
        }
    }
    // The flag is cleared only once a full computation has ended.
    ARecalculer = false;
    return liste;
}

detail::TypeLectureCalculee detail::PreparerLectureCalculee(TCustomChamp* Champ, int32_t Indice) {
    // By default the read goes to Champ at Indice with no computation.
    TypeLectureCalculee lecture{Champ, Indice, nullptr, kAucunArticle};
    if (Champ->Table == nullptr) return lecture;
    TypeReferenceArticle reference = ReferenceArticleNulle();
    Champ->Table->ReferenceArticle(Indice, reference);
    // A transient copy reads through its origin's column; a copy without origin keeps what it holds.
    if (reference.Table == nullptr || Champ->Numero >= reference.Table->NombreChamps()) return lecture;
    TCustomChamp* champ = reference.Table->GetChamp(Champ->Numero);
    lecture.Champ = champ;
    lecture.Indice = reference.IndiceArticle;
    TInfosAccesPourChamp* compagnon = champ->InfosAccesPourChamp.get();
    if (compagnon == nullptr) return lecture;
    // The flush comes before the validity test, so a stale cache can never report an index as
    // valid.
    if (compagnon->ARecalculer && champ->IndicesValides) champ->IndicesValides->Vider();
    if (!champ->ValeurARecalculer(lecture.Indice)) return lecture;
    lecture.Articles = compagnon->ArticlesAtteints(reference);
    const int32_t etapes = NombreEtapes(compagnon->InfosAcces);
    // The last step's column number is where the reached articles' values are read.
    if (etapes > 0) lecture.NumeroChamp = compagnon->InfosAcces->Lire(etapes - 1).NumeroChamp;
    return lecture;
}
