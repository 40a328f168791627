// TBase: a named group of tables. A base holds no list of its tables: its tables are those registered under
// it in the referential (referentiel.h). Binary form: the name (EcrireChaine: Int32 length + bytes), then the
// Boolean given at creation (EcrireBooleen: 1 byte); tables are not part of it. Description: "%s contenant %d
// tables(s)" (class name, table count). Tracer with Detail traces every table, else gives the description.
// CreerTable makes a TTable (ClasseTable) with the default index in this base. Assigner copies name and
// flag and, unless SansTables, replaces the tables with copies of Source's. Destruction: state EI_Detruite,
// then every table of the base is unregistered and freed. SaveToXMLNode: mode 1 (schema) or 2 (data), the
// element "base" with "classe" = the base's class name and its tables inside; mode 0, the referential
// branches that lead to this base's tables, Element = Noeud. The Boolean has no meaning here: it is only
// created, copied, written and read.
// TypeBaseEtTable: {Base, Table}, compared by the base's address only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dataengines/objectdb/articles/type_reference_article.h"
#include "dataengines/objectdb/sauvegarde_xml.h"
#include "foundation/object/objet_interfacable.h"
#include "foundation/serialization/formatter.h"
#include "foundation/trace/trace_deleguee.h"

class TCustomTable;
class TCustomTraiterInstance;
class TArrayOfTObject;

class TBase : public TObjetInterfacable, public TTraceDeleguee, public ISauvegardeXML {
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
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override;
    virtual std::string Description();

    std::string TracerProprietes(TCustomTraceur* Traceur) override;
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override;
    std::string TexteTrace() override;
    bool GetInterface(const TGUID& iid, void** out) override;

    bool ParcourirTables(TCustomTraiterInstance* Visiteur);
    int32_t NombreTables();
    // The tables of Classe and its descendants in this base (the list does not own them).
    std::unique_ptr<TArrayOfTObject> ListeTables(TClass Classe);
    // The table of Classe (or of a descendant) when the base holds exactly one, else nullptr.
    TCustomTable* Table(TClass Classe);
    void SaveToXMLNode(pugi::xml_node Noeud, uint8_t Mode, pugi::xml_node& Element) override;

    TypeEtatInstance Etat = EI_Valide;
    bool Drapeau = false;
    std::string Nom;
};

struct TypeBaseEtTable {
    TBase* Base = nullptr;
    TCustomTable* Table = nullptr;
};

// Registers TBase by name, so that a stream can name it (the module's start-up step); again: nothing new.
void InitialiserModuleBase();
