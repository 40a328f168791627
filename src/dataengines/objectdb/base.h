// TBase: a named group of tables. A base holds no list of its tables: its tables are those registered under
// it in the referential. Binary form: the name (EcrireChaine), then the Boolean given at creation
// (EcrireBooleen). Description: "%s contenant %d tables(s)". Destruction frees its tables.
// TypeBaseEtTable: {Base, Table}, compared by the base's address only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dataengines/objectdb/sauvegarde_xml.h"
#include "dataengines/objectdb/type_reference_article.h"
#include "foundation/formatter.h"
#include "foundation/objet_interfacable.h"
#include "foundation/tracable.h"

class TCustomTable;
class TCustomTraiterInstance;

class TBase : public TObjetInterfacable, public ISauvegardeXML {
    TV_DECLARER_CLASSE(TBase)

    TBase(const std::string& Nom_, bool Drapeau_);
    explicit TBase(TConstructionVierge v);
    ~TBase() override;

    virtual TClass ClasseTable();
    virtual void Crochet();
    virtual TCustomTable* CreerTable(TClass Classe, int32_t Parametre);
    virtual void Ecrire(IFormatter* Formatter);
    virtual void Lire(IFormatter* Formatter);
    virtual void Assigner(TBase* Source, bool SansTables);
    virtual void CreerArticlesParDefaut();
    virtual std::string TracerChamps();
    virtual std::string TracerFils();
    virtual std::string Tracer(bool Detail, TCustomTraceur* Traceur);
    virtual std::string Description();

    bool ParcourirTables(TCustomTraiterInstance* Visiteur);
    int32_t NombreTables();
    TCustomTable* Table(TClass Classe);
    void SaveToXMLNode(pugi::xml_node Noeud, uint8_t Mode, pugi::xml_node& Element) override;

    TypeEtatInstance Etat = EI_Valide;
    bool Drapeau = false;
    std::string Nom;

  private:
    std::unique_ptr<TCustomTracable> Tracable_;
};

struct TypeBaseEtTable {
    TBase* Base = nullptr;
    TCustomTable* Table = nullptr;
};
