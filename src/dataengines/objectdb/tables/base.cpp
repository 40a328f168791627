#include "dataengines/objectdb/tables/base.h"

#include "dataengines/objectdb/tables/referentiel.h"
#include "dataengines/objectdb/tables/table.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/object/visiteur_instance.h"
#include "foundation/trace/traceur_par_defaut.h"

TBase::TBase(const std::string& Nom_, bool Drapeau_) : Drapeau(Drapeau_), Nom(Nom_) {}

TBase::TBase(TConstructionVierge v) : TObjetInterfacable(v) {}

TBase::~TBase() {
    Etat = EI_Detruite;
    TReferentiel::LibererTables(this);
    LibererCompagnonTrace();
}

TClass TBase::ClasseTable() {
    return TTable::Classe();
}

void TBase::Crochet() {}

TCustomTable* TBase::CreerTable(TClass Classe, int32_t) {
    // Every column keeps its values in pages of 1024; the table is owned through the referential and freed
    // with the base.
    return new TTable(Classe, 1024, true, this);
}

void TBase::Ecrire(IFormatter* Formatter) {
    Formatter->EcrireChaine(Nom);
    Formatter->EcrireBooleen(Drapeau);
}

void TBase::Lire(IFormatter* Formatter) {
    Formatter->LireChaine(Nom);
    Formatter->LireBooleen(Drapeau);
}

void TBase::Assigner(TBase* Source, bool SansTables) {
    if (Source == nullptr || Source == this) return;
    Nom = Source->Nom;
    Drapeau = Source->Drapeau;
    if (!SansTables) TReferentiel::CopierTables(Source, this);
}

void TBase::CreerArticlesParDefaut() {
    TCreerArticlesParDefaut visiteur;
    ParcourirTables(&visiteur);
}

std::string TBase::TracerChamps() {
    return {};
}

std::string TBase::TracerFils() {
    return {};
}

std::string TBase::Tracer(bool Detail, TCustomTraceur* Traceur) {
    if (!Detail) return Description();
    TTracerInstance visiteur(Detail, false, Traceur);
    ParcourirTables(&visiteur);
    return visiteur.Texte;
}

std::string TBase::Description() {
    return std::string(ClassName()) + " contenant " + std::to_string(NombreTables()) + " tables(s)";
}

std::string TBase::TracerProprietes(TCustomTraceur*) {
    return TracerChamps();
}

std::string TBase::TracerContenu(bool, TCustomTraceur*) {
    return TracerFils();
}

std::string TBase::TexteTrace() {
    return GetTraceActive() ? Tracer(false, nullptr) : std::string();
}

bool TBase::GetInterface(const TGUID& iid, void** out) {
    if (iid == ITracable::IID) {
        *out = static_cast<ITracable*>(this);
        return true;
    }
    if (iid == ISauvegardeXML::IID) {
        *out = static_cast<ISauvegardeXML*>(this);
        return true;
    }
    return TObjetInterfacable::GetInterface(iid, out);
}

bool TBase::ParcourirTables(TCustomTraiterInstance* Visiteur) {
    return TReferentiel::ParcourirTables(Visiteur, this);
}

int32_t TBase::NombreTables() {
    return TReferentiel::NombreTablesBase(this);
}

std::unique_ptr<TArrayOfTObject> TBase::ListeTables(TClass Classe) {
    return TReferentiel::ListeTables(Classe, this);
}

TCustomTable* TBase::Table(TClass Classe) {
    std::unique_ptr<TArrayOfTObject> tables = ListeTables(Classe);
    if (tables->GetNombreElements() != 1) return nullptr;
    return static_cast<TCustomTable*>(tables->Lire(0));
}

void TBase::SaveToXMLNode(pugi::xml_node Noeud, uint8_t Mode, pugi::xml_node& Element) {
    if (Mode == 1 || Mode == 2) {
        Element = Noeud.append_child("base");
        Element.append_attribute("classe").set_value(std::string(ClassName()).c_str());
        TSaveTableToXMLNode visiteur(Element, Mode);
        ParcourirTables(&visiteur);
    } else {
        TReferentiel::SaveToXML(Noeud, oxReferentiel, this);
        Element = Noeud;
    }
}

void InitialiserModuleBase() {
    TGestionnaireNomsDeClasse::Enregistrer(TBase::Classe());
}
