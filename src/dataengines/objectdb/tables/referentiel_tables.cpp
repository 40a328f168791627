// The referential's operations that work on the tables themselves: freeing and copying the tables of a
// base, the articles referencing an article, and the XML export.
#include <memory>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/liste_articles.h"
#include "dataengines/objectdb/columns/champ_reference.h"
#include "dataengines/objectdb/tables/custom_table.h"
#include "dataengines/objectdb/tables/referentiel.h"
#include "dataengines/objectdb/tables/table.h"

// Frees and copies the tables of a base, lists the articles that reference an article, and writes
// the XML export, all by walking the referential tree under TReferentielManager::Racine.
// Table-level work goes through visitors given to TReferentiel::ParcourirTables, and each of them
// answers false, so every table is visited. Reference lists are built node by node and merged
// upward through the ancestors; AjouterListe takes over each partial list and frees it. A copy
// frees the target's tables first, because a node keeps only the first table recorded for a base.
TV_DEFINIR_CLASSE(TSupprimerTable, TCustomTraiterInstance)
TV_DEFINIR_CLASSE(TGetListesBasesEtTables, TCustomTraiterInstance)
TV_DEFINIR_CLASSE(TCreerArticlesParDefaut, TCustomTraiterInstance)
TV_DEFINIR_CLASSE(TSaveTableToXMLNode, TCustomTraiterInstance)

namespace {

// Takes ownership of Source: its articles are appended to Cible and the list is freed on return. A
// null Source adds nothing.
void AjouterListe(TListeArticles& Cible, TListeArticles* Source) {
    std::unique_ptr<TListeArticles> possedee(Source);
    if (!possedee) return;
    for (int32_t i = 0; i < possedee->GetNombreElements(); ++i)
        Cible.Ajouter(possedee->Lire(i));
}

// The caller owns the returned list. AvecDoublons is set on it before any article is added.
TListeArticles* NouvelleListe(bool AvecDoublons) {
    auto* liste = new TListeArticles(true, 32, true);
    liste->SetAvecDoublons(AvecDoublons);
    return liste;
}

}  // namespace

// TSupprimerTable answers false for each table, so the walk is never stopped and the result is
// true.
bool TReferentiel::LibererTables(TBase* Base) {
    TSupprimerTable supprimer;
    return !ParcourirTables(&supprimer, Base);
}

// Cible is emptied first because a node keeps the first table recorded for a base, and a leftover
// table of Cible would keep the copy out of the referential. Null bases, or Source equal to Cible,
// change nothing.
void TReferentiel::CopierTables(TBase* Source, TBase* Cible) {
    if (Source == nullptr || Cible == nullptr || Source == Cible) return;
    LibererTables(Cible);
    if (TReferentielManager::EstCree()) TReferentielManager::Racine()->CopierTables(Source, Cible);
}

TListeArticles* TReferentiel::ListeReferencants(const TypeReferenceArticle& Reference,
                                                TCustomFiltreArticle* Filtre, bool AvecDoublons,
                                                TBase* Base) {
    // Each of these cases gives an empty list owned by the caller: no referential yet, no table
    // behind the reference, or no node for its table's class.
    TNoeudReferentiel* noeud = nullptr;
    if (Reference.Table != nullptr && TReferentielManager::EstCree())
        noeud = TReferentielManager::Racine()->ChercherNoeud(Reference.Table->GetClasseArticle());
    if (noeud == nullptr) return NouvelleListe(AvecDoublons);
    return noeud->ListeReferencants(Reference, Filtre, AvecDoublons, Base);
}

TListeArticles* TReferentiel::ListeReferencants(TArticle* Article, TCustomFiltreArticle* Filtre,
                                                bool AvecDoublons, TBase* Base) {
    TypeReferenceArticle reference;
    // A null article leaves the reference default-constructed and passes it on unchanged.
    if (Article != nullptr) Article->Reference(reference);
    return ListeReferencants(reference, Filtre, AvecDoublons, Base);
}

void TReferentiel::SaveToXML(pugi::xml_node Noeud, uint8_t Options, TBase* Base) {
    if ((Options & oxReferentiel) != 0) {
        pugi::xml_node referentiel = Noeud.append_child("referentiel");
        if (TReferentielManager::EstCree()) TReferentielManager::Racine()->SaveToXMLNode(referentiel, Base);
    }
    // Without schema or data nothing more is written, and the tables are not walked.
    if ((Options & (oxSchema | oxData)) == 0) return;
    // Transient tables are not TTable instances: the collector leaves them out of the export.
    TGetListesBasesEtTables listes;
    ParcourirTables(&listes, Base);
    if ((Options & oxSchema) != 0) {
        pugi::xml_node schema = Noeud.append_child("schema");
        // Example: base-less tables T1 and T2 of class A and T3 of class B give T1 and T3. Each
        // class is written once, in the order the walk first met it. This section uses mode 1; the
        // data section uses mode 2.
        for (TClass classe : listes.ClassesTables)
            for (TTable* table : listes.Tables)
                if (table->ClassType() == classe) {
                    pugi::xml_node element;
                    table->SaveToXMLNode(schema, 1, element);
                    break;
                }
        for (TClass classe : listes.ClassesBases)
            for (TBase* base : listes.Bases)
                if (base->ClassType() == classe) {
                    pugi::xml_node element;
                    base->SaveToXMLNode(schema, 1, element);
                    break;
                }
    }
    if ((Options & oxData) != 0) {
        pugi::xml_node data = Noeud.append_child("data");
        // Tables that hold a base are not collected in Tables; only their base is written, once
        // per base.
        for (TTable* table : listes.Tables) {
            pugi::xml_node element;
            table->SaveToXMLNode(data, 2, element);
        }
        for (TBase* base : listes.Bases) {
            pugi::xml_node element;
            base->SaveToXMLNode(data, 2, element);
        }
    }
}

TListeArticles* TNoeudReferentiel::ListeReferencants(const TypeReferenceArticle& Reference,
                                                     TCustomFiltreArticle* Filtre, bool AvecDoublons,
                                                     TBase* Base) {
    // The list is guarded until it is returned, then released to the caller.
    std::unique_ptr<TListeArticles> liste(NouvelleListe(AvecDoublons));
    if (Referenceurs) {
        // A copy: building a list may create or free reference columns of transient tables.
        const std::vector<TChampReference*> champs = *Referenceurs;
        for (TChampReference* champ : champs) {
            TCustomTable* table = champ->Table;
            // The transient skip applies only to columns of this node's own class. When the
            // ancestors are asked, the same test uses their class.
            if (table != nullptr && table->EstTransitoire() && table->GetClasseArticle() == ClasseArticle &&
                Filtre != nullptr && Filtre->IgnorerTransitoires)
                continue;
            // With Base given, a column without a table, or of another base, is passed over.
            if (Base == nullptr || (table != nullptr && table->GetBase() == Base))
                AjouterListe(*liste, champ->ListeReferencants(Reference, Filtre));
        }
    }
    // The ancestors' columns are asked too, and their lists are merged after this node's.
    if (Pere() != nullptr)
        AjouterListe(*liste, Pere()->ListeReferencants(Reference, Filtre, AvecDoublons, Base));
    return liste.release();
}

void TNoeudReferentiel::CopierTables(TBase* Source, TBase* Cible) {
    const std::optional<TypeBaseEtTable> paire = PaireDe(Source);
    // No pair for Source means no table of Source in this node or below it, since a node keeps
    // (base, nullptr) for its descendants' tables. The children are therefore skipped.
    if (!paire) return;
    if (TCustomTable* source = paire->Table) {
        TClass classe = source->ClassType();
        std::unique_ptr<TObject> vierge;
        // A blank instance comes from the class's own factory, or is a plain TTable. Any other
        // class, or a result that is not a table, throws, and the guard frees the blank.
        if (classe->CreerVierge != nullptr)
            vierge.reset(classe->CreerVierge());
        else if (classe == TTable::Classe())
            vierge = std::make_unique<TTable>(TConstructionVierge{});
        auto* copie = dynamic_cast<TCustomTable*>(vierge.get());
        if (copie == nullptr)
            throw std::invalid_argument("TNoeudReferentiel.CopierTables : table " +
                                        std::string(classe->NomClasse) + " non copiable");
        copie->AssignerTable(source, Source, Cible);
        copie->AfterConstruction();
        // The guard lets go only after the copy is filled and constructed, so a throw before this
        // point frees the copy.
        vierge.release();
        AjouterTable(Cible, copie);
    }
    // Children are visited in both cases, so that no table of Source is left out of the copy.
    for (int32_t i = 0; i < NombreFils(); ++i)
        FilsNoeud(i)->CopierTables(Source, Cible);
}

bool TSupprimerTable::Traiter(TObject* Instance) {
    // The walk shows only tables, which is why the cast is unchecked. The table is unregistered
    // before it is deleted, so no pair keeps a freed pointer.
    auto* table = static_cast<TCustomTable*>(Instance);
    TReferentiel::RetirerTable(table);
    delete table;
    return false;
}

bool TGetListesBasesEtTables::Traiter(TObject* Instance) {
    auto* table = dynamic_cast<TTable*>(Instance);
    if (table == nullptr) return false;
    // Adds a value unless it is already present, keeping the order of first appearance.
    auto ajouter = [](auto& liste, auto valeur) {
        for (const auto& v : liste)
            if (v == valeur) return;
        liste.push_back(valeur);
    };
    if (TBase* base = table->GetBase()) {
        ajouter(Bases, base);
        ajouter(ClassesBases, base->ClassType());
    } else {
        ajouter(Tables, table);
        ajouter(ClassesTables, table->ClassType());
    }
    return false;
}

bool TCreerArticlesParDefaut::Traiter(TObject* Instance) {
    if (auto* table = dynamic_cast<TTable*>(Instance)) table->CreerArticlesParDefaut();
    return false;
}

bool TSaveTableToXMLNode::Traiter(TObject* Instance) {
    if (auto* table = dynamic_cast<TTable*>(Instance)) {
        pugi::xml_node element;
        table->SaveToXMLNode(Noeud, Mode, element);
    }
    return false;
}
