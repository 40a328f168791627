#include "dataengines/objectdb/tables/base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/liste_articles.h"
#include "dataengines/objectdb/columns/champ_reference.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/tables/referentiel.h"
#include "dataengines/objectdb/tables/table.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_of_classes.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/results/options_verification.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/serialization/serializable.h"
#include "foundation/services/service_verification.h"
#include "platform/streams/flux_memoire.h"

namespace {

// B (Nom) under TArticle; C (Code) and D (Valeur) under B.
class TArticleBaseB : public TArticle {
    TV_DECLARER_CLASSE(TArticleBaseB)
  public:
    explicit TArticleBaseB(TConstructionVierge v) : TArticle(v) {}
};
class TArticleBaseC : public TArticleBaseB {
    TV_DECLARER_CLASSE(TArticleBaseC)
  public:
    explicit TArticleBaseC(TConstructionVierge v) : TArticleBaseB(v) {}
};
class TArticleBaseD : public TArticleBaseB {
    TV_DECLARER_CLASSE(TArticleBaseD)
  public:
    explicit TArticleBaseD(TConstructionVierge v) : TArticleBaseB(v) {}
};
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleBaseB, TArticle, Publiee("Nom", TypesPublies::String, 0))
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleBaseC, TArticleBaseB, Publiee("Code", TypesPublies::Integer, 1))
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleBaseD, TArticleBaseB, Publiee("Valeur", TypesPublies::Cardinal, 1))

// M and N reference each other: N's node comes first, so a table of N points at a node placed after it.
class TArticleBaseM : public TArticle {
    TV_DECLARER_CLASSE(TArticleBaseM)
  public:
    explicit TArticleBaseM(TConstructionVierge v) : TArticle(v) {}
};
class TArticleBaseN : public TArticle {
    TV_DECLARER_CLASSE(TArticleBaseN)
  public:
    explicit TArticleBaseN(TConstructionVierge v) : TArticle(v) {}
};
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleBaseM, TArticle,
                                 Publiee("VersN", TypesPublies::Classe<TArticleBaseN>(), 0))
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleBaseN, TArticle,
                                 Publiee("VersM", TypesPublies::Classe<TArticleBaseM>(), 0))

// Its default-articles hook adds one article named "defaut" to the table.
class TArticleBaseDefaut : public TArticle {
    TV_DECLARER_CLASSE(TArticleBaseDefaut)
  public:
    explicit TArticleBaseDefaut(TConstructionVierge v) : TArticle(v) {}
    void CreerArticlesParDefaut(TTable* Table_) override {
        TArticle* copie = TArticle::NouveauTransitoire(Classe(), nullptr, kAucunArticle);
        copie->EcrireChaine(0, "defaut");
        Table_->AjouterArticle(copie);
        copie->LibererTransitoire();
    }
};
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleBaseDefaut, TArticle, Publiee("Nom", TypesPublies::String, 0))

class TBaseEssai : public TBase {
    TV_DECLARER_CLASSE(TBaseEssai)
  public:
    using TBase::TBase;
};
TV_DEFINIR_CLASSE(TBaseEssai, TBase)

class BaseTest : public ::testing::Test {
  protected:
    void SetUp() override { TReferentielManager::Finaliser(); }
    void TearDown() override {
        // The transient tables leave the referential before it goes.
        TGestionnaireTablesTransitoires::Finaliser();
        TReferentielManager::Finaliser();
    }

    static TNoeudReferentiel* Noeud(TClass Classe) {
        return TReferentielManager::Racine()->ChercherNoeud(Classe);
    }

    // A new article of Table with Nom in column 0.
    static void Creer(TTable* Table, const std::string& Nom) {
        TArticle* copie = TArticle::NouveauTransitoire(Table->GetClasseArticle(), nullptr, kAucunArticle);
        copie->EcrireChaine(0, Nom);
        ASSERT_NE(Table->AjouterArticle(copie), kAucunArticle);
        copie->LibererTransitoire();
    }

    // A new article of Table with its default values; its number.
    static int32_t Nouveau(TTable* Table) {
        TArticle* copie = TArticle::NouveauTransitoire(Table->GetClasseArticle(), nullptr, kAucunArticle);
        const int32_t numero = Table->AjouterArticle(copie);
        copie->LibererTransitoire();
        return numero;
    }

    // Text with every "index" element taken out.
    static std::string SansIndex(const std::string& Texte) {
        pugi::xml_document document;
        document.load_string(Texte.c_str());
        std::vector<pugi::xml_node> index;
        for (pugi::xpath_node n : document.select_nodes("//index"))
            index.push_back(n.node());
        for (pugi::xml_node n : index)
            n.parent().remove_child(n);
        std::ostringstream texte;
        document.save(texte, "", pugi::format_raw | pugi::format_no_declaration);
        return texte.str();
    }

    static std::string Xml(uint8_t Options, TBase* Base) {
        pugi::xml_document document;
        TReferentiel::SaveToXML(document, Options, Base);
        std::ostringstream texte;
        document.save(texte, "", pugi::format_raw | pugi::format_no_declaration);
        return texte.str();
    }
};

TEST_F(BaseTest, TableRegistersDownItsBranchAndLeavesItWhenFreed) {
    TBase base("b", false);
    TCustomTable* c = base.CreerTable(TArticleBaseC::Classe(), 0);
    TNoeudReferentiel* racine = TReferentielManager::Racine();
    ASSERT_NE(Noeud(TArticleBaseC::Classe()), nullptr);
    EXPECT_EQ(Noeud(TArticleBaseC::Classe())->PaireDe(&base)->Table, c);
    EXPECT_EQ(Noeud(TArticleBaseB::Classe())->PaireDe(&base)->Table, nullptr);
    EXPECT_EQ(racine->PaireDe(&base)->Table, nullptr);
    EXPECT_EQ(base.NombreTables(), 1);
    EXPECT_EQ(base.Table(TArticleBaseC::Classe()), c);
    EXPECT_EQ(base.Table(TArticleBaseB::Classe()), c);

    TCustomTable* d = base.CreerTable(TArticleBaseD::Classe(), 0);
    EXPECT_EQ(base.NombreTables(), 2);
    EXPECT_EQ(base.Description(), "TBase contenant 2 tables(s)");
    // Two tables below B: no single table of B.
    EXPECT_EQ(base.Table(TArticleBaseB::Classe()), nullptr);
    EXPECT_EQ(base.Table(TArticleBaseD::Classe()), d);
    EXPECT_EQ(base.ListeTables(TArticleBaseB::Classe())->GetNombreElements(), 2);

    delete c;
    EXPECT_FALSE(Noeud(TArticleBaseC::Classe())->PaireDe(&base).has_value());
    EXPECT_TRUE(Noeud(TArticleBaseB::Classe())->PaireDe(&base).has_value());
    delete d;
    EXPECT_FALSE(Noeud(TArticleBaseB::Classe())->PaireDe(&base).has_value());
    EXPECT_FALSE(racine->PaireDe(&base).has_value());
    EXPECT_EQ(base.NombreTables(), 0);
}

TEST_F(BaseTest, DestructionFreesTheTablesOfThatBaseOnly) {
    auto premiere = std::make_unique<TBase>("1", false);
    TBase seconde("2", false);
    premiere->CreerTable(TArticleBaseC::Classe(), 0);
    premiere->CreerTable(TArticleBaseD::Classe(), 0);
    TCustomTable* gardee = seconde.CreerTable(TArticleBaseC::Classe(), 0);
    EXPECT_EQ(TReferentiel::NombreTablesBase(nullptr), 3);
    premiere.reset();
    EXPECT_EQ(TReferentiel::NombreTablesBase(nullptr), 1);
    EXPECT_EQ(seconde.Table(TArticleBaseC::Classe()), gardee);
    EXPECT_EQ(Noeud(TArticleBaseD::Classe())->BasesEtTables->GetNombreElements(), 0);
}

TEST_F(BaseTest, BinaryFormIsNameThenFlag) {
    TBase base("Reseau", true);
    plateforme::TMemoryStream flux;
    TBinaryFormatter f(&flux, nullptr, false);
    base.Ecrire(&f);
    const std::vector<uint8_t> attendu = {6, 0, 0, 0, 'R', 'e', 's', 'e', 'a', 'u', 1};
    ASSERT_EQ(flux.Size(), static_cast<int64_t>(attendu.size()));
    EXPECT_EQ(std::vector<uint8_t>(flux.Memory(), flux.Memory() + attendu.size()), attendu);
    flux.SetPosition(0);
    TBase lue(TConstructionVierge{});
    lue.Lire(&f);
    EXPECT_EQ(lue.Nom, "Reseau");
    EXPECT_TRUE(lue.Drapeau);
    EXPECT_EQ(lue.Etat, EI_Valide);
}

TEST_F(BaseTest, AssignerCopiesNameFlagAndTablesIntoTheTarget) {
    TBase source("source", true);
    auto* c = static_cast<TTable*>(source.CreerTable(TArticleBaseC::Classe(), 0));
    Creer(c, "un");
    Creer(c, "deux");
    TBase cible("cible", false);
    TCustomTable* ancienne = cible.CreerTable(TArticleBaseD::Classe(), 0);
    (void)ancienne;
    cible.Assigner(&source, false);
    EXPECT_EQ(cible.Nom, "source");
    EXPECT_TRUE(cible.Drapeau);
    EXPECT_EQ(cible.NombreTables(), 1);
    EXPECT_EQ(cible.Table(TArticleBaseD::Classe()), nullptr);
    TCustomTable* copie = cible.Table(TArticleBaseC::Classe());
    ASSERT_NE(copie, nullptr);
    EXPECT_NE(copie, c);
    EXPECT_EQ(copie->GetBase(), &cible);
    EXPECT_EQ(copie->GetNombre(), 2);
    EXPECT_EQ(source.Table(TArticleBaseC::Classe()), c);

    TBase sansTables("x", false);
    sansTables.Assigner(&source, true);
    EXPECT_EQ(sansTables.Nom, "source");
    EXPECT_EQ(sansTables.NombreTables(), 0);
}

TEST_F(BaseTest, VerificationReportsAReferencedTableOrderedAfterTheReferencingOne) {
    TBase base("b", false);
    base.CreerTable(TArticleBaseM::Classe(), 0);  // N's node first, then M's
    base.CreerTable(TArticleBaseN::Classe(), 0);
    TReferentielManager::MarquerAVerifier();
    TOptionsVerification options(OV_Globale, TypeOptionsVerification::Toutes(), false);
    TErreur* erreur = TReferentielManager::Racine()->Verifiable()->Verifier(&options);
    ASSERT_NE(erreur, nullptr);
    ASSERT_EQ(erreur->NombreFils(), 1);
    EXPECT_EQ(erreur->Enfant(0)->GetMessage(),
              "Erreur d'ordonnancement des tables dans le référentiel : TArticleBaseN --> TArticleBaseM");
    EXPECT_EQ(erreur->Enfant(0)->NombreFils(), 0);
}

TEST_F(BaseTest, TablesOfABaseAndOfASubclassBelowItAreReported) {
    TBase base("b", false);
    base.CreerTable(TArticleBaseB::Classe(), 0);
    base.CreerTable(TArticleBaseC::Classe(), 0);
    TReferentielManager::MarquerAVerifier();
    TOptionsVerification options(OV_Globale, TypeOptionsVerification::Toutes(), false);
    TErreur* erreur = TReferentielManager::Racine()->Verifiable()->Verifier(&options);
    ASSERT_NE(erreur, nullptr);
    EXPECT_EQ(
        erreur->Enfant(0)->GetMessage(),
        "Un fils du noeud ne doit pas avoir la même base : Classe = TArticleBaseB; Adresse = 0.0; Nombre "
        "champs = 1; Nombre tables = 1");
}

TEST_F(BaseTest, PairWhoseParentLacksTheBaseIsReported) {
    TBase base("b", false);
    TReferentiel::EnregistrerClasse(TArticleBaseC::Classe());
    Noeud(TArticleBaseC::Classe())->AjouterBase(&base, nullptr);
    TReferentielManager::MarquerAVerifier();
    TOptionsVerification options(OV_Globale, TypeOptionsVerification::Toutes(), false);
    TErreur* erreur = TReferentielManager::Racine()->Verifiable()->Verifier(&options);
    ASSERT_NE(erreur, nullptr);
    EXPECT_EQ(erreur->Enfant(0)->GetMessage(),
              "Le père du noeud devrait avoir la même base : Classe = TArticleBaseC; Adresse = 0.0.0; Nombre "
              "champs = 1; Nombre tables = 1");
    Noeud(TArticleBaseC::Classe())->RetirerBase(&base);
}

TEST_F(BaseTest, BaseClassIsFoundByNameAndCreatedBlank) {
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TBase"), TBase::Classe());
    std::unique_ptr<TObject> vierge(TBase::Classe()->CreerVierge());
    auto* base = dynamic_cast<TBase*>(vierge.get());
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->Etat, EI_Valide);
    EXPECT_EQ(base->NombreTables(), 0);
}

TEST_F(BaseTest, XmlReferentialOfABaseKeepsOnlyItsBranches) {
    TBase avecC("c", false);
    TBase avecM("m", false);
    avecC.CreerTable(TArticleBaseC::Classe(), 0);
    avecM.CreerTable(TArticleBaseM::Classe(), 0);
    EXPECT_EQ(Xml(oxReferentiel, &avecC),
              "<referentiel><noeud classe=\"TArticle\"><noeud classe=\"TArticleBaseB\"><champ nom=\"Nom\" "
              "type=\"STRING\"/><noeud classe=\"TArticleBaseC\"><champ nom=\"Code\" "
              "type=\"INTEGER\"/></noeud></noeud></noeud></referentiel>");
    pugi::xml_document document;
    pugi::xml_node element;
    avecC.SaveToXMLNode(document, 0, element);
    EXPECT_EQ(element, document);
    EXPECT_EQ(document.child("referentiel").child("noeud").child("noeud").attribute("classe").value(),
              std::string("TArticleBaseB"));
}

TEST_F(BaseTest, XmlSchemaHasOneBasePerBaseClassAndDataEveryBase) {
    TBase b1("1", false), b2("2", false);
    TBaseEssai b3("3", false);
    auto* t1 = static_cast<TTable*>(b1.CreerTable(TArticleBaseC::Classe(), 0));
    b2.CreerTable(TArticleBaseC::Classe(), 0);
    b3.CreerTable(TArticleBaseD::Classe(), 0);
    TTable sansBase(TArticleBaseB::Classe(), 1024, true, nullptr);
    Creer(t1, "a");
    Creer(t1, "b");
    Creer(&sansBase, "z");

    // The index elements are the tables' own; the comparison leaves them out.
    EXPECT_EQ(SansIndex(Xml(oxSchema, nullptr)),
              "<schema><table classe=\"TArticleBaseB\"/><base classe=\"TBase\"><table "
              "classe=\"TArticleBaseC\"/></base><base classe=\"TBaseEssai\"><table "
              "classe=\"TArticleBaseD\"/></base></schema>");
    pugi::xml_document schema;
    TReferentiel::SaveToXML(schema, oxSchema, nullptr);
    pugi::xml_node s = schema.child("schema");
    ASSERT_TRUE(s);
    EXPECT_FALSE(schema.child("referentiel"));
    std::vector<std::string> enfants;
    for (pugi::xml_node n : s.children())
        enfants.push_back(std::string(n.name()) + ":" + n.attribute("classe").value());
    EXPECT_EQ(enfants, (std::vector<std::string>{"table:TArticleBaseB", "base:TBase", "base:TBaseEssai"}));
    EXPECT_EQ(s.find_child_by_attribute("base", "classe", "TBase").child("table").attribute("classe").value(),
              std::string("TArticleBaseC"));

    pugi::xml_document data;
    TReferentiel::SaveToXML(data, oxData | oxReferentiel, nullptr);
    EXPECT_TRUE(data.child("referentiel"));
    pugi::xml_node d = data.child("data");
    ASSERT_TRUE(d);
    int bases = 0;
    for (pugi::xml_node n : d.children("base")) {
        ++bases;
        (void)n;
    }
    EXPECT_EQ(bases, 3);
    EXPECT_EQ(std::distance(d.child("table").children("article").begin(),
                            d.child("table").children("article").end()),
              1);
    size_t articles = 0;
    for (pugi::xml_node b : d.children("base"))
        for (pugi::xml_node t : b.children("table"))
            articles += static_cast<size_t>(
                std::distance(t.children("article").begin(), t.children("article").end()));
    EXPECT_EQ(articles, 2u);
}

TEST_F(BaseTest, ReferencingArticlesAreFoundAcrossBasesOrWithinOne) {
    TBase b1("1", false), b2("2", false);
    auto* cibles = static_cast<TTable*>(b1.CreerTable(TArticleBaseN::Classe(), 0));
    auto* liens1 = static_cast<TTable*>(b1.CreerTable(TArticleBaseM::Classe(), 0));
    auto* liens2 = static_cast<TTable*>(b2.CreerTable(TArticleBaseM::Classe(), 0));
    const int32_t cible = Nouveau(cibles);
    const int32_t autre = Nouveau(cibles);
    const int32_t l1 = Nouveau(liens1), l2 = Nouveau(liens2), l3 = Nouveau(liens2);
    ASSERT_TRUE(liens1->GetChamp(0)->EstReference());
    static_cast<TChampReference*>(liens1->GetChamp(0))->AffecterReference(cible - 1, cibles, l1 - 1);
    static_cast<TChampReference*>(liens2->GetChamp(0))->AffecterReference(cible - 1, cibles, l2 - 1);
    static_cast<TChampReference*>(liens2->GetChamp(0))->AffecterReference(autre - 1, cibles, l3 - 1);

    const TypeReferenceArticle reference(cible - 1, cibles);
    struct Cas {
        TBase* Base;
        std::vector<std::pair<TCustomTable*, int32_t>> Attendus;
    };
    const Cas cas[] = {
        {nullptr, {{liens1, l1 - 1}, {liens2, l2 - 1}}},
        {&b1, {{liens1, l1 - 1}}},
        {&b2, {{liens2, l2 - 1}}},
    };
    for (const Cas& c : cas) {
        std::unique_ptr<TListeArticles> liste(
            TReferentiel::ListeReferencants(reference, nullptr, true, c.Base));
        liste->RendrePermanent();
        std::vector<std::pair<TCustomTable*, int32_t>> trouves;
        for (int32_t i = 0; i < liste->GetNombreElements(); ++i)
            trouves.emplace_back(liste->Lire(i).Table, liste->Lire(i).IndiceArticle);
        std::sort(trouves.begin(), trouves.end());
        std::vector<std::pair<TCustomTable*, int32_t>> attendus = c.Attendus;
        std::sort(attendus.begin(), attendus.end());
        EXPECT_EQ(trouves, attendus) << (c.Base != nullptr ? c.Base->Nom : "toutes");
    }
    // Working copies: one of a referencing article (its column set and indexed directly), one of the
    // referenced article itself, which points at its origin. A filter leaving copies out drops the latter
    // only: it is a copy held by the transient table of the referenced class.
    TArticle* copieLien = TArticle::NouveauTransitoire(TArticleBaseM::Classe(), liens1, l1);
    ASSERT_NE(copieLien, nullptr);
    static_cast<TChampReference*>(copieLien->Table->GetChamp(0))
        ->AffecterReference(cible - 1, cibles, copieLien->IndiceArticle);
    TArticle* copieCible = TArticle::NouveauTransitoire(TArticleBaseN::Classe(), cibles, cible);
    ASSERT_NE(copieCible, nullptr);
    for (bool ignorer : {false, true}) {
        TCustomFiltreArticle filtre(ignorer);
        std::unique_ptr<TListeArticles> liste(
            TReferentiel::ListeReferencants(reference, &filtre, true, nullptr));
        liste->RendrePermanent();
        bool avecCopieCible = false;
        for (int32_t i = 0; i < liste->GetNombreElements(); ++i)
            avecCopieCible |= liste->Lire(i).Table == copieCible->Table;
        EXPECT_EQ(avecCopieCible, !ignorer);
        EXPECT_EQ(liste->GetNombreElements(), ignorer ? 3 : 4);
    }
    copieCible->LibererTransitoire();
    copieLien->LibererTransitoire();

    // A reference into no table: an empty list.
    std::unique_ptr<TListeArticles> vide(
        TReferentiel::ListeReferencants(TypeReferenceArticle(0, nullptr), nullptr, true, nullptr));
    vide->RendrePermanent();
    EXPECT_EQ(vide->GetNombreElements(), 0);
}

TEST_F(BaseTest, DefaultArticlesAreCreatedInEveryTableOfTheBaseOnly) {
    TBase base("b", false), autre("a", false);
    TCustomTable* avecDefaut = base.CreerTable(TArticleBaseDefaut::Classe(), 0);
    TCustomTable* sansDefaut = base.CreerTable(TArticleBaseC::Classe(), 0);
    TCustomTable* ailleurs = autre.CreerTable(TArticleBaseDefaut::Classe(), 0);
    base.CreerArticlesParDefaut();
    EXPECT_EQ(avecDefaut->GetNombre(), 1);
    EXPECT_EQ(sansDefaut->GetNombre(), 0);
    EXPECT_EQ(ailleurs->GetNombre(), 0);
}

TEST_F(BaseTest, TraceGivesTheDescriptionOrEveryTable) {
    TBase base("b", false);
    base.CreerTable(TArticleBaseC::Classe(), 0);
    EXPECT_EQ(base.Tracer(false, nullptr), "TBase contenant 1 tables(s)");
    const std::string detail = base.Tracer(true, nullptr);
    EXPECT_NE(detail.find("TTable"), std::string::npos);
    ITracable* tracable = nullptr;
    ASSERT_EQ(base.QueryInterface(ITracable::IID, reinterpret_cast<void**>(&tracable)), 0);
    EXPECT_EQ(tracable, static_cast<ITracable*>(&base));
}

}  // namespace
