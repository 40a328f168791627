// TChampPublie: the descriptor of one published property of an article class, with the per-property
// options of reference columns and access paths:
//   ReferenceIndexee           the reference column keeps an index of the referencing articles (default true)
//   ReferenceNulle             a null reference is allowed (default true)
//   RegleSuppressionReference  what deleting the referenced article does (default RSR_ValeurParDefaut)
//   InfosAcces                 the access path of a computed property, owned; nullptr for a stored one
// SetInfosAcces does nothing for the current path; otherwise it destroys the previous path, stores the new
// one and clears the inherited Stocke flag. The traces add "ReferenceIndexee", "ReferenceNulle",
// "RegleSuppressionReference" and, with a path, "InfosAcces". The stream form is the inherited one.
//
// TListeChampsPublies: the list of the TChampPublie descriptors of an article class, in property order,
// created for an article (or nullptr) with the descriptor class (default TChampPublie). It owns its
// descriptors.
#pragma once

#include <memory>
#include <string>

#include "dataengines/objectdb/articles/type_reference_article.h"
#include "foundation/serialization/liste_proprietes_publiees.h"
#include "foundation/serialization/propriete_publiee.h"

class TInfosAcces;
class TArticle;

class TChampPublie : public TProprietePubliee {
    TV_DECLARER_CLASSE(TChampPublie)

    explicit TChampPublie(TConstructionVierge v);
    ~TChampPublie() override;

    // The property list's construction: the defaults above.
    void Create(TClass ClasseProprietaire_, const std::string& Libelle_, std::string_view NomDuType_,
                uint8_t TypeKind_, TClass ClasseObjet_, bool Stocke_) override;
    // The named construction with the four options.
    virtual void CreateAvecOptions(TClass ClasseProprietaire_, const std::string& Libelle_,
                                   std::string_view NomDuType_, uint8_t TypeKind_, TClass ClasseObjet_,
                                   bool Stocke_, bool ReferenceIndexee_, bool ReferenceNulle_,
                                   TypeRegleSuppressionReference Regle_,
                                   std::unique_ptr<TInfosAcces> InfosAcces_);

    bool AvecInfosAcces() const noexcept { return InfosAcces != nullptr; }
    void SetInfosAcces(std::unique_ptr<TInfosAcces> Valeur);
    std::string TracerProprietes(TCustomTraceur* Traceur) override;

    bool ReferenceIndexee = true;
    bool ReferenceNulle = true;
    TypeRegleSuppressionReference RegleSuppressionReference = RSR_ValeurParDefaut;
    std::unique_ptr<TInfosAcces> InfosAcces;
};

class TListeChampsPublies : public TListeProprietesPubliees {
    TV_DECLARER_CLASSE(TListeChampsPublies)

    // The descriptors of Classe's published properties (ClasseDescripteur nullptr: TChampPublie).
    explicit TListeChampsPublies(TClass Classe, TClass ClasseDescripteur = nullptr);
    explicit TListeChampsPublies(TConstructionVierge v) : TListeProprietesPubliees(v) {}
    ~TListeChampsPublies() override;

    TChampPublie* Champ(int32_t Position);
};
