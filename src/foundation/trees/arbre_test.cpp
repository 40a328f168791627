/*
 * Tests TArbre's links, walks, dump and stream form with probe nodes that log their names when
 * freed, so each test can check which nodes died and in what order. Trees are built with Nouveau
 * and checked through Forme, and streams are compared against bytes built by hand with the helpers
 * below. The collector runs at set-up and tear-down because visitors and some nodes are left to
 * it.
 */
#include "foundation/trees/arbre.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/object/visiteur_instance.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/trace/traceur.h"
#include "foundation/trees/arbre_temporaire.h"

namespace {

using Liste = std::vector<std::string>;
using Octets = std::vector<uint8_t>;

// Kept apart from the probe template so NomDeArbre reaches the name through one dynamic_cast
// whatever Base is.
struct Nomme {
    std::string Nom;
};

// A node with a name that writes it to a journal when it is freed.
template <class Base>
class TSonde : public Base, public Nomme {
  public:
    TSonde(Liste& journal, std::string nom) : journal_(journal) { Nom = std::move(nom); }
    // Logging in the probe's own destructor happens before TArbre frees the children, so a node's
    // name comes before those of its subtree.
    ~TSonde() override { journal_.push_back(Nom); }

  private:
    Liste& journal_;
};

std::string NomDeArbre(const TArbre* n) {
    auto* nomme = dynamic_cast<const Nomme*>(n);
    // Gives nil for nullptr and ? for a node that is not a probe.
    return n == nullptr ? "nil" : (nomme != nullptr ? nomme->Nom : "?");
}

// The shape "R(A(A1 A2) B)", also checking that every child points at its parent.
std::string Forme(const TArbre* n) {
    std::string texte = NomDeArbre(n);
    // A leaf is its name alone; otherwise the children's shapes follow in parentheses, separated
    // by spaces.
    if (n->NombreFils() == 0) return texte;
    texte += "(";
    for (int32_t i = 0; i < n->NombreFils(); ++i) {
        EXPECT_EQ(n->Fils(i)->GetParent(), n) << NomDeArbre(n->Fils(i));
        texte += (i > 0 ? " " : "") + Forme(n->Fils(i));
    }
    return texte + ")";
}

class Arbre : public ::testing::Test {
  protected:
    void SetUp() override {
        // An active collector and a first pass free what earlier tests left temporary before this
        // test's journal starts.
        TSingletonRamasseMiettes::SetActif(true);
        TSingletonRamasseMiettes::Executer();
    }
    // Frees the visitors created with new and any node left temporary.
    void TearDown() override { TSingletonRamasseMiettes::Executer(); }

    template <class Base = TArbre>
    TSonde<Base>* Nouveau(const std::string& nom, TArbre* parent) {
        auto noeud = std::make_unique<TSonde<Base>>(journal, nom);
        // A root is handed back unowned: the caller must own or attach it.
        if (parent == nullptr) return noeud.release();
        // Attaching makes a TArbreTemporaire probe permanent through SetParent.
        EXPECT_GE(parent->AjouterFils(noeud.get()), 0);
        return noeud.release();  // its parent owns it
    }

    Liste journal;
};

// R(A(A1(X) A2) B), R owned by the fixture.
class ArbreRAB : public Arbre {
  public:  // the case tables name the nodes
    void SetUp() override {
        Arbre::SetUp();
        R.reset(Nouveau("R", nullptr));
        A = Nouveau("A", R.get());
        B = Nouveau("B", R.get());
        A1 = Nouveau("A1", A);
        A2 = Nouveau("A2", A);
        X = Nouveau("X", A1);
    }
    std::unique_ptr<TArbre> R;
    TArbre *A = nullptr, *B = nullptr, *A1 = nullptr, *A2 = nullptr, *X = nullptr;
};

TEST_F(ArbreRAB, AjouterFilsAnswersThePositionOrMinusOneWhenRefused) {
    EXPECT_EQ(Forme(R.get()), "R(A(A1(X) A2) B)");
    EXPECT_EQ(R->AjouterFils(nullptr), -1);
    EXPECT_EQ(R->AjouterFils(A), -1);  // already a child
    EXPECT_EQ(A->AjouterFils(A), -1);  // itself
    EXPECT_EQ(Forme(R.get()), "R(A(A1(X) A2) B)");
    EXPECT_EQ(A->GetParent(), R.get());
    TArbre* C = Nouveau("C", nullptr);
    // Position 2, after A and B.
    EXPECT_EQ(R->AjouterFils(C), 2);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ArbreRAB, ContientLooksThroughTheWholeSubtree) {
    struct Cas {
        TArbre* noeud;
        TArbre* cherche;
        bool attendu;
    };
    // A node is in its own subtree (R, R), but an ancestor is not in a node's subtree (A1, A).
    const std::vector<Cas> cas = {
        {R.get(), R.get(), true}, {R.get(), X, true}, {A, A2, true},       {A, B, false},
        {A1, A, false},           {B, X, false},      {X, nullptr, false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(c.noeud->Contient(c.cherche), c.attendu)
            << NomDeArbre(c.noeud) << " / " << NomDeArbre(c.cherche);
}

TEST_F(ArbreRAB, MovingANodeUnderAnotherParentKeepsItAlive) {
    // A1 moves with X under it, and nothing is freed on the way.
    EXPECT_EQ(B->AjouterFils(A1), 0);
    EXPECT_EQ(Forme(R.get()), "R(A(A2) B(A1(X)))");
    // X leaves A1, which is now under B, for A2.
    EXPECT_EQ(A2->AjouterFils(X), 0);
    EXPECT_EQ(Forme(R.get()), "R(A(A2(X)) B(A1))");
    EXPECT_TRUE(journal.empty());
}

TEST_F(ArbreRAB, AnAncestorMadeAChildTradesPlacesWithTheNode) {
    // X takes A's place under R (at the end), and A hangs below X.
    EXPECT_EQ(X->AjouterFils(A), 0);
    EXPECT_EQ(Forme(R.get()), "R(B X(A(A1 A2)))");
    EXPECT_TRUE(journal.empty());
}

TEST_F(ArbreRAB, TheRootMadeAChildOfADescendantHangsBelowIt) {
    TArbre* racine = R.release();
    // R contains A1 and has no parent, so A1 only leaves A, and R hangs below it after X, at
    // position 1.
    EXPECT_EQ(A1->AjouterFils(racine), 1);
    // A1 is the root now, and the fixture takes it over to free the whole tree.
    R.reset(A1);
    EXPECT_EQ(A1->GetParent(), nullptr);
    EXPECT_EQ(Forme(R.get()), "A1(X R(A(A2) B))");
    EXPECT_TRUE(journal.empty());
}

TEST_F(ArbreRAB, RetirerFilsDetachesAnyNodeOfTheSubtree) {
    struct Cas {
        const char* nom;
        TArbre* ArbreRAB::*depuis;
        TArbre* ArbreRAB::*retire;
        bool attendu;
        const char* forme;
    };
    // The cases run in order on one tree, and each shape follows from the cases before it.
    const std::vector<Cas> cas = {
        {"outside the subtree", &ArbreRAB::B, &ArbreRAB::A2, false, "R(A(A1(X) A2) B)"},
        {"a grandchild from the root", &ArbreRAB::A, &ArbreRAB::X, true, "R(A(A1 A2) B)"},
        {"the node itself", &ArbreRAB::A1, &ArbreRAB::A1, true, "R(A(A2) B)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Pointers to members read the fixture's nodes as each case runs.
        TArbre* retire = this->*c.retire;
        const bool avaitParent = retire->GetParent() != nullptr;
        EXPECT_EQ((this->*c.depuis)->RetirerFils(retire), c.attendu);
        EXPECT_EQ(Forme(R.get()), c.forme);
        if (c.attendu && avaitParent) {
            EXPECT_EQ(retire->GetParent(), nullptr);
            delete retire;  // the caller owns the detached node
        }
    }
    // X is deleted in the second case and A1 in the third, so X comes first.
    EXPECT_EQ(journal, (Liste{"X", "A1"}));
    EXPECT_TRUE(R->RetirerFils(R.get()));  // a root: found, nothing to do
    EXPECT_FALSE(R->RetirerFils(nullptr));
    EXPECT_EQ(Forme(R.get()), "R(A(A2) B)");
}

TEST_F(ArbreRAB, FreeingANodeFreesItsSubtreeAndLeavesItsParent) {
    delete A1;  // not through its parent: it takes itself out of A's list
    // A1 comes before X because the probe logs before the base frees the children.
    EXPECT_EQ(journal, (Liste{"A1", "X"}));
    EXPECT_EQ(Forme(R.get()), "R(A(A2) B)");
    journal.clear();
    R.reset();
    // B comes before A: the expected order shows the owning list freeing its children from the
    // last one back.
    EXPECT_EQ(journal, (Liste{"R", "B", "A", "A2"}));
}

// Records the visited nodes and stops at the one named Arret.
class TVisiteurNoms : public TCustomTraiterInstance {
  public:
    explicit TVisiteurNoms(std::string arret) : Arret(std::move(arret)) {}
    // Answers true, which stops the walk, once the stop name is met.
    bool Traiter(TObject* Instance) override {
        Vus.push_back(NomDeArbre(dynamic_cast<TArbre*>(Instance)));
        return Vus.back() == Arret;
    }
    std::string Arret;
    Liste Vus;
};

TEST_F(ArbreRAB, ParcourirVisitsTheChildrenInOrderUntilOneAnswersTrue) {
    struct Cas {
        TArbre* ArbreRAB::*noeud;
        const char* arret;
        bool attendu;
        Liste vus;
    };
    // A stop name that no child bears makes the walk visit every child and answer false; B has no
    // child, so there is no visit.
    const std::vector<Cas> cas = {
        {&ArbreRAB::A, "", false, {"A1", "A2"}},
        {&ArbreRAB::A, "A1", true, {"A1"}},
        {&ArbreRAB::A, "A2", true, {"A1", "A2"}},
        {&ArbreRAB::B, "", false, {}},
    };
    for (const Cas& c : cas) {
        auto* visiteur = new TVisiteurNoms(c.arret);  // temporary: the collector frees it
        EXPECT_EQ((this->*c.noeud)->Parcourir(visiteur), c.attendu) << c.arret;
        EXPECT_EQ(visiteur->Vus, c.vus) << c.arret;
    }
    auto* racineVisiteur = new TVisiteurNoms("");
    EXPECT_FALSE(R->Parcourir(racineVisiteur));
    EXPECT_EQ(racineVisiteur->Vus, (Liste{"A", "B"}));  // not the node, not deeper
    EXPECT_FALSE(R->Parcourir(nullptr));
}

TEST_F(ArbreRAB, ParcourirWithTheLibraryVisitors) {
    auto* compter = new TCompterInstances;
    // TCompterInstances counts A's two children, not X below A1.
    EXPECT_FALSE(A->Parcourir(compter));
    EXPECT_EQ(compter->Nombre, 2);

    auto* tracer = new TTracerInstance(false, true, nullptr);
    EXPECT_FALSE(R->Parcourir(tracer));
    // The library tracer joins the children's trace texts with a line break.
    EXPECT_EQ(tracer->Texte, A->TexteTrace() + "\r\n" + B->TexteTrace());

    // TSupprimerInstances frees each child; Parcourir's position check reaches A2 after A1 has
    // left the list, and X goes with A1.
    EXPECT_FALSE(A->Parcourir(new TSupprimerInstances));
    EXPECT_EQ(journal, (Liste{"A1", "X", "A2"}));
    EXPECT_EQ(Forme(R.get()), "R(A B)");
}

TEST_F(ArbreRAB, TheDumpNestsTheChildren) {
    TCustomTraceur traceur;
    // Each level is indented two more spaces, and the probes show the class name TArbre.
    EXPECT_EQ(R->Tracer(false, &traceur),
              "TArbre\r\n"
              "  TArbre\r\n"
              "    TArbre\r\n"
              "      TArbre\r\n"
              "    TArbre\r\n"
              "  TArbre\r\n");
    EXPECT_EQ(R->TracerProprietes(&traceur), "");
    // The tracer's level is back to zero after the dump.
    EXPECT_EQ(traceur.Niveau(), 0);

    // With its trace off, A drops out of R's dump together with its whole subtree.
    A->SetTraceActive(false);
    EXPECT_EQ(R->Tracer(false, &traceur), "TArbre\r\n  TArbre\r\n");
    EXPECT_EQ(A->TexteTrace(), "");
    EXPECT_EQ(B->TexteTrace(), "TArbre\r\n");
    // TracerObjet gives the same text as B's own dump here.
    EXPECT_EQ(TCustomTracable::TracerObjet(B, false, &traceur), "TArbre\r\n");
}

// The writing of a node, for the reference bytes below.
Octets Ecrit(TArbre& noeud) {
    // Written through EcrireObjet, so the bytes start with the class name and NIL before the
    // count.
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(&noeud, nullptr);
    const uint8_t* m = f.GetMemoire();
    return Octets(m, m + f.GetTaille());
}

void AjouterChaine(Octets& o, const std::string& s) {
    // A 4-byte little-endian length, then the bytes: NIL gives 03 00 00 00 followed by its three
    // letters.
    const auto n = static_cast<uint32_t>(s.size());
    for (int i = 0; i < 4; ++i)
        o.push_back(static_cast<uint8_t>(n >> (8 * i)));
    o.insert(o.end(), s.begin(), s.end());
}

// Little-endian two's complement: -1 gives FF FF FF FF, and 2 gives 02 00 00 00.
void AjouterEntier(Octets& o, int32_t v) {
    for (int i = 0; i < 4; ++i)
        o.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// The object form of a node with N children: class name, "NIL", the count.
void AjouterNoeud(Octets& o, const std::string& classe, int32_t n) {
    AjouterChaine(o, classe);
    AjouterChaine(o, "NIL");
    AjouterEntier(o, n);
}

std::unique_ptr<TObject> Relire(const Octets& octets) {
    TBinaryFormatter f(nullptr, nullptr, false);
    // The bytes go into the formatter's memory, then the position goes back to 0 for reading.
    f.Ecrire(octets.data(), static_cast<int32_t>(octets.size()));
    f.SetPosition(0);
    return std::unique_ptr<TObject>(f.LireObjet(nullptr));
}

TEST_F(Arbre, TheStreamFormIsTheCountThenEachChildAsAnObject) {
    std::unique_ptr<TArbre> racine(Nouveau("R", nullptr));
    Nouveau("A", racine.get());
    Nouveau<TArbreTemporaire>("T", racine.get());
    Octets attendu;
    // The probes add no class name of their own, so the names written are TArbre and
    // TArbreTemporaire.
    AjouterNoeud(attendu, "TArbre", 2);
    AjouterNoeud(attendu, "TArbre", 0);
    AjouterNoeud(attendu, "TArbreTemporaire", 0);
    EXPECT_EQ(Ecrit(*racine), attendu);
}

TEST_F(Arbre, AWrittenTreeReadsBackWithTheSameShape) {
    std::unique_ptr<TArbre> racine(Nouveau<TArbreTemporaire>("R", nullptr));
    TArbre* a = Nouveau("A", racine.get());
    Nouveau<TArbreTemporaire>("A1", a);
    Nouveau("A2", a);
    Nouveau("B", racine.get());
    Nouveau<TArbreTemporaire>("C", racine.get());

    // The read tree holds plain nodes, not probes, so reading logs nothing and lu frees the tree
    // at the end.
    const Octets octets = Ecrit(*racine);
    std::unique_ptr<TObject> lu = Relire(octets);
    auto* arbre = dynamic_cast<TArbre*>(lu.get());
    ASSERT_NE(arbre, nullptr);
    // The shape by class names, child order included.
    std::function<std::string(const TArbre*)> classes = [&](const TArbre* n) {
        std::string t(n->ClassName());
        if (n->NombreFils() == 0) return t;
        t += "(";
        for (int32_t i = 0; i < n->NombreFils(); ++i) {
            EXPECT_EQ(n->Fils(i)->GetParent(), n);
            t += (i > 0 ? " " : "") + classes(n->Fils(i));
        }
        return t + ")";
    };
    EXPECT_EQ(classes(arbre), "TArbreTemporaire(TArbre(TArbreTemporaire TArbre) TArbre TArbreTemporaire)");
    EXPECT_EQ(arbre->GetParent(), nullptr);
    // The read root never had a parent, and C was attached by AjouterFils during Lire, so neither
    // is temporary.
    EXPECT_FALSE(static_cast<TArbreTemporaire*>(arbre)->EstTemporaire());
    EXPECT_FALSE(static_cast<TArbreTemporaire*>(arbre->Fils(2))->EstTemporaire());
    // Writing the read tree again gives the same bytes.
    EXPECT_EQ(Ecrit(*arbre), octets);
}

TEST_F(Arbre, ReadingANodeReplacesItsChildren) {
    std::unique_ptr<TArbre> noeud(Nouveau("N", nullptr));
    Nouveau("ancien", noeud.get());
    Octets octets;
    // Lire itself reads no class name: just the count, then each child as an object.
    AjouterEntier(octets, 1);
    AjouterNoeud(octets, "TArbre", 0);
    TBinaryFormatter f(nullptr, nullptr, false);
    f.Ecrire(octets.data(), static_cast<int32_t>(octets.size()));
    f.SetPosition(0);
    noeud->Lire(&f, nullptr);
    // The old child is freed before reading.
    EXPECT_EQ(journal, (Liste{"ancien"}));
    ASSERT_EQ(noeud->NombreFils(), 1);
    EXPECT_EQ(noeud->Fils(0)->ClassType(), TArbre::Classe());
}

TEST_F(Arbre, BadStreamsAreReadErrors) {
    // Registered so the child's class name resolves and Lire rejects it for not being a TArbre.
    EnregistrerClasse(TCustomSerializable::Classe());
    struct Cas {
        const char* nom;
        Octets octets;
    };
    std::vector<Cas> cas;
    {
        Octets o;
        AjouterChaine(o, "TArbre");
        AjouterChaine(o, "NIL");
        // Two bytes where the count needs four.
        o.insert(o.end(), {2, 0});
        cas.push_back({"count cut short", o});
    }
    {
        Octets o;
        AjouterNoeud(o, "TArbre", -1);
        cas.push_back({"negative count", o});
    }
    {
        Octets o;
        // The root counts 3, but after the child of the TArbreTemporaire the stream holds only two
        // of them.
        AjouterNoeud(o, "TArbre", 3);
        AjouterNoeud(o, "TArbre", 0);
        AjouterNoeud(o, "TArbreTemporaire", 1);
        AjouterNoeud(o, "TArbre", 0);
        cas.push_back({"fewer children than counted", o});
    }
    {
        Octets o;
        AjouterNoeud(o, "TArbre", 2);
        AjouterNoeud(o, "TArbre", 0);
        AjouterChaine(o, "TCustomSerializable");
        AjouterChaine(o, "NIL");
        cas.push_back({"a child of another class", o});
    }
    {
        Octets o;
        AjouterNoeud(o, "TArbre", 1);
        AjouterNoeud(o, "TArbreInconnu", 0);
        cas.push_back({"a child of an unknown class", o});
    }
    {
        Octets o;
        // Lire only reads and never reserves, so the huge count ends in the read error once the
        // bytes run out.
        AjouterNoeud(o, "TArbre", 2147483647);
        cas.push_back({"a hostile count", o});
    }
    for (const Cas& c : cas)
        EXPECT_THROW(Relire(c.octets), plateforme::EReadError) << c.nom;
}

TEST_F(Arbre, ANilChildIsPassedOver) {
    Octets o;
    AjouterNoeud(o, "TArbre", 2);
    // NIL as the first child adds nothing, so two counted children give one.
    AjouterChaine(o, "NIL");
    AjouterNoeud(o, "TArbre", 0);
    std::unique_ptr<TObject> lu = Relire(o);
    auto* arbre = dynamic_cast<TArbre*>(lu.get());
    ASSERT_NE(arbre, nullptr);
    EXPECT_EQ(arbre->NombreFils(), 1);
}

TEST_F(Arbre, ModuleStartUpRegistersBothClasses) {
    // Nothing here calls InitialiserModuleArbre, so the test holds only once module start-up has
    // run.
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TArbre"), TArbre::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TArbreTemporaire"), TArbreTemporaire::Classe());
}

}  // namespace
