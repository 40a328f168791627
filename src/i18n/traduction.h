// TTraduction: one translation, an article of the object database.
//
// Columns, in the order of the published properties:
//   0 Cle             String            the translation key: a free text key or a resource-string name
//   (CP1252) 1 IdRessource     Integer           the resource-string identifier; 0 when not bound to a
//   resource string 2 Module          Cardinal          the instance handle of the module owning that
//   resource string; 0 when
//                                       not bound
//   3 ChaineUnicode   TChaineUnicode    the translated text
//   4 NoeudTexteSgml  TNoeudTexteSgml   the same text as an SGML text node; nullptr until first asked for
// The object columns do not own their objects: the table of translations frees them (table_traductions.h).
//
// DefinirIndex gives a table of translations its two indexes after the default one:
//   IDX_TraductionParCle          (Cle)                  equal keys allowed; keys compare as the string
//                                                        column does, without regard to case in the user's
//                                                        locale
//   IDX_TraductionParIdRessource  (IdRessource, Module)  unique except when both are 0
#pragma once

#include <cstdint>
#include <string>

#include "dataengines/objectdb/articles/article.h"

class TChaineUnicode;
class TNoeudTexteSgml;

// The numbers of the two indexes in a table of translations (index 0 is the default one).
inline constexpr std::int32_t IDX_TraductionParCle = 1;
inline constexpr std::int32_t IDX_TraductionParIdRessource = 2;

class TTraduction : public TArticle {
    TV_DECLARER_CLASSE(TTraduction)

    static constexpr std::int32_t iCle = 0;
    static constexpr std::int32_t iIdRessource = 1;
    static constexpr std::int32_t iModule = 2;
    static constexpr std::int32_t iChaineUnicode = 3;
    static constexpr std::int32_t iNoeudTexteSgml = 4;

    explicit TTraduction(TConstructionVierge v) : TArticle(v) {}

    std::string GetCle() { return LireChaine(iCle); }
    void SetCle(const std::string& Valeur) { EcrireChaine(iCle, Valeur); }
    std::int32_t GetIdRessource() { return LireEntier(iIdRessource); }
    void SetIdRessource(std::int32_t Valeur) { EcrireEntier(iIdRessource, Valeur); }
    std::uint32_t GetModule() { return LireCardinal(iModule); }
    void SetModule(std::uint32_t Valeur) { EcrireCardinal(iModule, Valeur); }
    TChaineUnicode* GetChaineUnicode();
    void SetChaineUnicode(TChaineUnicode* Valeur);
    TNoeudTexteSgml* GetNoeudTexteSgml();
    void SetNoeudTexteSgml(TNoeudTexteSgml* Valeur);

    void DefinirIndex(TTable* Table_) override;
};
