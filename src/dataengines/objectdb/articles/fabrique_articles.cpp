/*
 * Keeps the article handles of one table and hands them out. Article(Index) returns the cached
 * handle of a persistent article or builds one through CreerArticle. NouveauTransitoire hands out
 * working copies for a transient table, reusing a released handle when one is waiting. Detacher
 * and Rendre move a handle from Vivants to Liberes, and LibererTout deletes both lists. Vivants is
 * indexed by article index for a persistent table and kept in address order for a transient one,
 * and Rendre's lookup depends on which of the two it is.
 */
#include "dataengines/objectdb/articles/fabrique_articles.h"

#include <algorithm>
#include <cstdio>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/tables/custom_table.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/services/service_collectables.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE(TFabriqueArticles, TCustomCollectable)
TV_DEFINIR_CLASSE(TFabriqueTransitoires, TFabriqueArticles)

TFabriqueArticles::TFabriqueArticles(TCustomTable* Table_) : Table(Table_) {
    TSingletonCollectables::Ajouter(static_cast<IInterface*>(this));
}

TFabriqueArticles::~TFabriqueArticles() {
    TSingletonCollectables::Retirer(static_cast<IInterface*>(this));
    // false: at destruction, live transient handles are deleted without any trace line.
    LibererTout(false);
}

bool TFabriqueArticles::Transitoire() const {
    // A factory without a table counts as persistent, so Rendre then looks handles up by index.
    return Table != nullptr && Table->EstTransitoire();
}

void TFabriqueArticles::LibererTout(bool AvecRapport) {
    // Both lists are swapped into locals first, so Vivants and Liberes are already empty while the
    // handles are deleted and never hold a pointer to a deleted handle.
    std::vector<TArticle*> vivants;
    vivants.swap(Vivants);
    std::vector<TArticle*> liberes;
    liberes.swap(Liberes);
    for (TArticle* article : vivants) {
        // Persistent Vivants has nullptr holes for indexes never asked for or detached.
        if (article == nullptr) continue;
        // Only a transient handle still in Vivants is reported: it is a working copy that never
        // went through Rendre.
        if (article->Genre == GA_Transitoire) {
            if (AvecRapport) {
                char ligne[256];
                std::snprintf(ligne, sizeof ligne,
                              "Attention : Collecter d'une instance valide : Class = %s; Handle = %d",
                              std::string(article->ClassName()).c_str(), article->NumeroSerie);
                TraceurParDefaut()->TracerLigne(ligne);
            }
        } else {
            // A persistent handle has its table cleared before deletion; a transient one keeps it.
            article->Table = nullptr;
        }
        delete article;
    }
    for (TArticle* article : liberes) {
        if (article->Genre != GA_Transitoire) article->Table = nullptr;
        delete article;
    }
}

void TFabriqueArticles::Collecter() {
    LibererTout(true);
}

void TFabriqueArticles::Collecter(TypeOptionsCollecte Options, TErreur*& Erreur) {
    // GetOptions() * Options is the set of options the two share: factory options {A} and
    // requested {B} give an empty set and nothing is collected, while {A, B} and {B} collect.
    if (!GetCollecteActive() || (GetOptions() * Options).Vide()) return;
    Collecter();
    TCustomCollectable::Collecter(Options, Erreur);
}

// Index is zero-based while the handle gets the one-based number Index + 1, so index 4 gives
// number 5. A missing article sets ET_ArticleInexistant on the table and yields nullptr, with
// nothing cached.
TArticle* TFabriqueArticles::CreerArticle(int32_t Index) {
    if (!Table->ArticleExiste(Index)) {
        Table->Erreur = ET_ArticleInexistant;
        return nullptr;
    }
    return TArticle::CreerHandle(Table->GetClasseArticle(), Table, this, Index + 1, GA_Persistant);
}

TArticle* TFabriqueTransitoires::CreerArticle(int32_t Index) {
    return TFabriqueArticles::CreerArticle(Index);
}

TArticle* TFabriqueArticles::Article(int32_t Index) {
    // Negative indexes and kAucunArticle record ET_ArticleInexistant and return nullptr.
    if (Index < 0 || Index == kAucunArticle) {
        Table->Erreur = ET_ArticleInexistant;
        return nullptr;
    }
    if (static_cast<size_t>(Index) < Vivants.size() && Vivants[Index] != nullptr) {
        TArticle* article = Vivants[Index];
        // A cached handle that is no longer valid is detached and parked in Liberes, then replaced
        // by a fresh one below.
        if (article->EstValide()) return article;
        Vivants[Index] = nullptr;
        article->Detacher();
        Liberes.push_back(article);
    }
    TArticle* article = CreerArticle(Index);
    if (article == nullptr) return nullptr;
    // Vivants grows on demand with nullptr holes: with 3 slots, Index 7 resizes it to 8 and leaves
    // slots 3 to 6 empty.
    if (static_cast<size_t>(Index) >= Vivants.size()) Vivants.resize(static_cast<size_t>(Index) + 1, nullptr);
    Vivants[Index] = article;
    return article;
}

void TFabriqueArticles::Detacher(int32_t Index) {
    // Out-of-range or empty slots are ignored, so a second Detacher of the same index does
    // nothing.
    if (Index < 0 || static_cast<size_t>(Index) >= Vivants.size() || Vivants[Index] == nullptr) return;
    TArticle* article = Vivants[Index];
    Vivants[Index] = nullptr;
    article->Detacher();
    Liberes.push_back(article);
}

TArticle* TFabriqueArticles::NouveauTransitoire(TCustomTable* Table_, int32_t Numero) {
    // Assumes this factory's table is a TTableDeTransitoires; the cast is not checked.
    auto* transitoires = static_cast<TTableDeTransitoires*>(Table);
    TArticle* copie = nullptr;
    if (!Liberes.empty()) {
        copie = Liberes.back();
        Liberes.pop_back();
        copie->Etat = EI_Valide;
        copie->PositionIndex = 0;
        // A reused handle without an article index asks the table for one; if NouvelArticle fails,
        // the index stays kAucunArticle.
        if (copie->IndiceArticle == kAucunArticle) {
            int32_t index = kAucunArticle;
            if (Table->NouvelArticle(index)) copie->IndiceArticle = index;
        }
    } else {
        copie = TArticle::CreerHandle(Table->GetClasseArticle(), Table, this, kAucunArticle, GA_Transitoire);
    }
    // Numero is one-based, hence Numero - 1: Numero 3 links origin index 2 of Table_.
    if (Numero != kAucunArticle && Table_ != nullptr)
        transitoires->LierOrigine(Numero - 1, Table_, true, copie->IndiceArticle);
    else {
        // Without an article to copy, the copy starts empty and without origin (a table alone is refused:
        // it names no article to copy from).
        transitoires->LierOrigine(kAucunArticle, nullptr, false, copie->IndiceArticle);
        copie->Effacer();
    }
    // Insertion at lower_bound keeps Vivants in address order, which Rendre's binary search relies
    // on.
    Vivants.insert(std::lower_bound(Vivants.begin(), Vivants.end(), copie), copie);
    return copie;
}

void TFabriqueArticles::Rendre(TArticle* Article) {
    // Transient: binary search by address. Persistent: the slot at the handle's IndiceArticle must
    // hold this very handle. A handle not found is left untouched and is not added to Liberes.
    if (Transitoire()) {
        auto it = std::lower_bound(Vivants.begin(), Vivants.end(), Article);
        if (it == Vivants.end() || *it != Article) return;
        Vivants.erase(it);
    } else {
        const int32_t index = Article->IndiceArticle;
        if (index < 0 || static_cast<size_t>(index) >= Vivants.size() || Vivants[index] != Article) return;
        Vivants[index] = nullptr;
    }
    Liberes.push_back(Article);
}
