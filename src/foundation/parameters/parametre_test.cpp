#include "foundation/parameters/parametre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object/classe_finalisable.h"
#include "foundation/parameters/parametre_duree.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/text/texte_nombre.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

namespace {

using Octets = std::vector<uint8_t>;

Octets Contenu(TCustomFormatter& f) {
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

Octets Chaine(std::string_view s) {
    Octets o{static_cast<uint8_t>(s.size()), 0, 0, 0};
    o.insert(o.end(), s.begin(), s.end());
    return o;
}

Octets DoubleLE(double d) {
    Octets o(8);
    std::memcpy(o.data(), &d, 8);
    return o;
}

Octets operator+(Octets a, const Octets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What EcrireObjet writes before the value of a permanent parameter named Nom at index 0.
Octets EnTete(std::string_view Classe, std::string_view Nom) {
    return Chaine(Classe) + Chaine("NIL") + Chaine(Nom) + Octets{0, 0, 0, 0, 0};
}

Octets EcrireObjet(TObject* o) {
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(o, nullptr);
    return Contenu(f);
}

template <class P>
std::function<std::unique_ptr<TCustomParametre>()> Avec(typename P::Type v) {
    return [v] {
        auto p = std::make_unique<P>("N", false);
        p->SetValeur(v);
        return std::unique_ptr<TCustomParametre>(std::move(p));
    };
}

struct CasMembre {
    const char* classe;
    std::function<std::unique_ptr<TCustomParametre>()> creer;
    Octets valeur;  // the value's bytes, after Nom, Indice and Temporaire
    const char* texteType;
    std::string texteValeur;
};

std::vector<CasMembre> Membres() {
    const float unDixiemeSingle = 0.1f;
    return {
        {"TParametreBooleen", Avec<TParametreBooleen>(true), {1}, "BOOLEAN", "True"},
        {"TParametreBooleen", Avec<TParametreBooleen>(false), {0}, "BOOLEAN", "False"},
        {"TParametreCardinal",
         Avec<TParametreCardinal>(4000000000u),
         {0x00, 0x28, 0x6B, 0xEE},
         "CARDINAL",
         "4000000000"},
        {"TParametreDouble", Avec<TParametreDouble>(1.5), DoubleLE(1.5), "Double", "1.5"},
        {"TParametreDouble", Avec<TParametreDouble>(-1e20), DoubleLE(-1e20), "Double", "-1E20"},
        {"TParametreInt64",
         Avec<TParametreInt64>(-2),
         {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         "Int64",
         "-2"},
        {"TParametreInt64",
         Avec<TParametreInt64>(std::numeric_limits<int64_t>::max()),
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
         "Int64",
         "9223372036854775807"},
        {"TParametreInteger",
         Avec<TParametreInteger>(-123456),
         {0xC0, 0x1D, 0xFE, 0xFF},
         "INTEGER",
         "-123456"},
        {"TParametreReal", Avec<TParametreReal>(0.1), DoubleLE(0.1), "Real", "0.1"},
        {"TParametreSingle", Avec<TParametreSingle>(1.5f), DoubleLE(1.5), "Single", "1.5"},
        {"TParametreSingle", Avec<TParametreSingle>(unDixiemeSingle),
         DoubleLE(static_cast<double>(unDixiemeSingle)), "Single", "0.100000001490116"},
        {"TParametreString", Avec<TParametreString>("abc"), Chaine("abc"), "STRING", "abc"},
        {"TParametreString", Avec<TParametreString>(""), {0, 0, 0, 0}, "STRING", ""},
        {"TParametreTDateTime", Avec<TParametreTDateTime>(1.5), DoubleLE(1.5), "TDateTime",
         "31/12/1899 12:00:00"},
        {"TParametreTDateTime", Avec<TParametreTDateTime>(45000.0), DoubleLE(45000.0), "TDateTime",
         "15/03/2023"},
        {"TParametreWideString",
         Avec<TParametreWideString>(u"\u00e9t\u00e9"),
         {3, 0, 0, 0, 0xE9, 0, 't', 0, 0xE9, 0},
         "WideString",
         "\xE9t\xE9"},
        {"TParametreDuree", Avec<TParametreDuree>(TypeDureeStockee{1.5, nullptr}), DoubleLE(1.5), "Duree",
         "1.5 soit 1 jour 12 heures"},
    };
}

class Parametre : public ::testing::Test {
  protected:
    void SetUp() override {
        FinaliserClassesFinalisables();
        TSingletonRamasseMiettes::SetActif(true);
        Passe();
        separateur_ = detail::SeparateurDecimal();
        detail::SetSeparateurDecimal('.');
        InitialiserParametres();
    }
    void TearDown() override {
        detail::SetSeparateurDecimal(separateur_);
        Passe();
        FinaliserClassesFinalisables();
    }
    static void Passe() { TSingletonRamasseMiettes::Executer(); }

  private:
    char separateur_ = '.';
};

TEST_F(Parametre, EachMemberKeepsItsClassName) {
    for (const auto& c : Membres()) {
        auto p = c.creer();
        EXPECT_EQ(p->ClassName(), c.classe);
        EXPECT_EQ(p->ClassParent(), TCustomParametre::Classe()) << c.classe;
    }
}

TEST_F(Parametre, StreamBytesOfEachMember) {
    for (const auto& c : Membres())
        EXPECT_EQ(EcrireObjet(c.creer().get()), EnTete(c.classe, "N") + c.valeur) << c.classe;
}

TEST_F(Parametre, EachMemberReadsBackByClassNameToTheSameBytes) {
    for (const auto& c : Membres()) {
        auto p = c.creer();
        p->Indice = 12;
        TBinaryFormatter f(nullptr, nullptr, false);
        f.EcrireObjet(p.get(), nullptr);
        const Octets ecrit = Contenu(f);
        f.SetPosition(0);
        std::unique_ptr<TCustomParametre> lu(LireObjetDe<TCustomParametre>(f, nullptr));
        ASSERT_NE(lu, nullptr) << c.classe;
        EXPECT_EQ(lu->ClassName(), c.classe);
        EXPECT_EQ(lu->Nom, "N");
        EXPECT_EQ(lu->Indice, 12);
        EXPECT_FALSE(lu->EstTemporaire());
        EXPECT_EQ(f.GetPosition(), f.GetTaille()) << c.classe;
        EXPECT_EQ(EcrireObjet(lu.get()), ecrit) << c.classe;
    }
}

TEST_F(Parametre, AStreamCutShortIsAReadError) {
    for (const auto& c : Membres()) {
        const Octets ecrit = EcrireObjet(c.creer().get());
        for (size_t longueur : {ecrit.size() - 1, ecrit.size() - c.valeur.size()}) {
            if (c.valeur.empty() || longueur == ecrit.size()) continue;
            TBinaryFormatter f(nullptr, nullptr, false);
            f.Ecrire(ecrit.data(), static_cast<int32_t>(longueur));
            f.SetPosition(0);
            f.DeclencherExceptions = true;
            EXPECT_THROW(std::unique_ptr<TObject>(f.LireObjet(nullptr)), plateforme::EReadError)
                << c.classe << " " << longueur;
        }
    }
}

TEST_F(Parametre, TraceOfEachMember) {
    for (const auto& c : Membres()) {
        TCustomTraceur traceur;
        auto p = c.creer();
        const std::string proprietes = std::string(c.texteType) + "\r\n  Valeur = " + c.texteValeur + "\r\n";
        EXPECT_EQ(p->TracerProprietes(&traceur), proprietes) << c.classe;
        EXPECT_EQ(p->Tracer(false, &traceur), std::string(c.classe) + "\r\n  " + c.texteType +
                                                  "\r\n    Valeur = " + c.texteValeur + "\r\n");
        EXPECT_EQ(traceur.Niveau(), 0);
    }
}

TEST_F(Parametre, TexteTraceIsTheDumpWithTheDefaultTracerOrNothingWhenTracingIsOff) {
    TParametreWideString p("Titre", false);
    p.SetValeur(u"abc");
    TraceurParDefaut()->SetNiveau(0);
    EXPECT_EQ(p.TexteTrace(), "TParametreWideString\r\n  WideString\r\n    Valeur = abc\r\n");
    p.SetTraceActive(false);
    EXPECT_EQ(p.TexteTrace(), "");
    EXPECT_EQ(p.TracerProprietes(nullptr), "");
    EXPECT_EQ(p.Tracer(true, nullptr), "");
}

TEST_F(Parametre, FloatTextsFollowTheLocaleSeparator) {
    detail::SetSeparateurDecimal(',');
    TCustomTraceur traceur;
    TParametreDouble d;
    d.SetValeur(1.5);
    EXPECT_EQ(d.TracerProprietes(&traceur), "Double\r\n  Valeur = 1,5\r\n");
    TParametreSingle s;
    s.SetValeur(0.25f);
    EXPECT_EQ(s.TracerProprietes(&traceur), "Single\r\n  Valeur = 0,25\r\n");
}

TEST_F(Parametre, GoldenStringAndBooleanVectors) {
    TParametreString message("LeMessage", false);
    const Octets attendu = Chaine("TParametreString") + Chaine("NIL") + Chaine("LeMessage") +
                           Octets{0, 0, 0, 0} + Octets{0} + Octets{0, 0, 0, 0};
    EXPECT_EQ(EcrireObjet(&message), attendu);

    TParametreBooleen vrai("LeMessage", false);
    vrai.SetValeur(true);
    const Octets b = EcrireObjet(&vrai);
    EXPECT_EQ(b,
              (Chaine("TParametreBooleen") + Chaine("NIL") + Chaine("LeMessage") + Octets{0, 0, 0, 0, 0, 1}));
}

TEST_F(Parametre, ASingleHolding15WritesTheDouble15AndReadsItBack) {
    TParametreSingle p;
    p.SetValeur(1.5f);
    TBinaryFormatter f(nullptr, nullptr, false);
    p.Ecrire(&f, nullptr);
    EXPECT_EQ(Contenu(f), Octets(9, 0) + DoubleLE(1.5));
    f.SetPosition(0);
    TParametreSingle lu;
    lu.Lire(&f, nullptr);
    EXPECT_EQ(lu.GetValeur(), 1.5f);
}

TEST_F(Parametre, ASingleReadNarrowsTheDoubleAndOverflowsToInfinity) {
    const float fmax = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    struct Cas {
        double lu;
        float attendu;
    } cas[] = {
        {0.1, 0.1f},
        {-2.5, -2.5f},
        {static_cast<double>(fmax), fmax},
        {static_cast<double>(fmax) * (1 + 1e-9), fmax},
        {1e300, inf},
        {-1e39, -inf},
        {std::numeric_limits<double>::infinity(), inf},
    };
    for (const auto& c : cas) {
        TBinaryFormatter f(nullptr, nullptr, false);
        f.Ecrire(Octets(9, 0).data(), 9);
        f.EcrireDouble(c.lu);
        f.SetPosition(0);
        TParametreSingle p;
        p.Lire(&f, nullptr);
        EXPECT_EQ(p.GetValeur(), c.attendu) << c.lu;
    }
    TBinaryFormatter f(nullptr, nullptr, false);
    f.Ecrire(Octets(9, 0).data(), 9);
    f.EcrireDouble(std::numeric_limits<double>::quiet_NaN());
    f.SetPosition(0);
    TParametreSingle p;
    p.Lire(&f, nullptr);
    EXPECT_TRUE(std::isnan(p.GetValeur()));
}

TEST_F(Parametre, AssignerCopiesNameAndValueButNotIndexNorTemporaryFlag) {
    for (const auto& c : Membres()) {
        auto source = c.creer();
        source->Indice = 3;
        source->RendreTemporaire();
        auto cible = TCustomParametre::CreerParametre(source->ClassType(), "Cible", false);
        cible->Indice = 8;
        cible->Assigner(*source);
        EXPECT_EQ(cible->Nom, "N");
        EXPECT_EQ(cible->Indice, 8);
        EXPECT_FALSE(cible->EstTemporaire());
        cible->Indice = 0;
        EXPECT_EQ(EcrireObjet(cible.get()), EnTete(c.classe, "N") + c.valeur) << c.classe;
        source->RendrePermanent();
    }
}

TEST_F(Parametre, AssignerFromAnotherClassIsAnInvalidCastAndChangesNothing) {
    TParametreDouble d("D", false);
    d.SetValeur(2.0);
    TParametreReal r("R", false);
    r.SetValeur(3.0);
    TParametreString s("S", false);
    EXPECT_THROW(d.Assigner(r), EInvalidCast);
    EXPECT_THROW(d.Assigner(s), EInvalidCast);
    TCustomParametre base("B", false);
    EXPECT_THROW(d.Assigner(base), EInvalidCast);
    EXPECT_EQ(d.Nom, "D");
    EXPECT_EQ(d.GetValeur(), 2.0);
}

TEST_F(Parametre, CreerParametreGivesTheZeroValue) {
    auto p = TCustomParametre::CreerParametre(TParametreString::Classe(), "Libelle", false);
    EXPECT_EQ(EcrireObjet(p.get()), (EnTete("TParametreString", "Libelle") + Octets{0, 0, 0, 0}));
    auto d = TCustomParametre::CreerParametre(TParametreDuree::Classe(), "Delai", false);
    EXPECT_EQ(EcrireObjet(d.get()), EnTete("TParametreDuree", "Delai") + DoubleLE(0.0));
    auto o = TCustomParametre::CreerParametre(TParametreObject::Classe(), "Objet", false);
    EXPECT_EQ(EcrireObjet(o.get()), EnTete("TParametreObject", "Objet") + Chaine("NIL"));
}

// An object parameter holds its object by reference.
class ParametreObjet : public Parametre {};

TEST_F(ParametreObjet, WritesItsObjectAsAnObject) {
    TParametreInteger entier("x", false);
    entier.SetValeur(42);
    TParametreObject p("N", false);
    p.SetValeur(&entier);
    EXPECT_EQ(EcrireObjet(&p),
              (EnTete("TParametreObject", "N") + EnTete("TParametreInteger", "x") + Octets{42, 0, 0, 0}));
    p.SetValeur(nullptr);
    EXPECT_EQ(EcrireObjet(&p), EnTete("TParametreObject", "N") + Chaine("NIL"));
}

TEST_F(ParametreObjet, TheObjectReadIsTemporaryAndNotOwnedByTheParameter) {
    TParametreInteger entier("x", false);
    entier.SetValeur(42);
    TParametreObject p("N", false);
    p.SetValeur(&entier);
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(&p, nullptr);
    f.SetPosition(0);
    std::unique_ptr<TParametreObject> lu(LireObjetDe<TParametreObject>(f, nullptr));
    ASSERT_NE(lu, nullptr);
    auto* objet = dynamic_cast<TParametreInteger*>(lu->GetValeur());
    ASSERT_NE(objet, nullptr);
    EXPECT_EQ(objet->GetValeur(), 42);
    EXPECT_TRUE(objet->EstTemporaire());
    EXPECT_TRUE(objet->Temporaire());
    EXPECT_FALSE(lu->EstTemporaire());
    // The owner that takes it makes it permanent; destroying the parameter leaves it alive.
    std::unique_ptr<TParametreInteger> garde(objet);
    objet->RendrePermanent();
    lu.reset();
    Passe();
    EXPECT_EQ(garde->GetValeur(), 42);
}

TEST_F(ParametreObjet, AnObjectReadAndNotTakenIsFreedByThePass) {
    TParametreString texte("t", false);
    TParametreObject p("N", false);
    p.SetValeur(&texte);
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(&p, nullptr);
    f.SetPosition(0);
    std::unique_ptr<TParametreObject> lu(LireObjetDe<TParametreObject>(f, nullptr));
    ASSERT_NE(lu->GetValeur(), nullptr);
    EXPECT_GE(TSingletonRamasseMiettes::IndiceDe(lu->GetValeur()), 0);
    Passe();
    EXPECT_EQ(TSingletonRamasseMiettes::IndiceDe(lu->GetValeur()), -1);
}

TEST_F(ParametreObjet, AssignerCopiesTheReference) {
    TParametreBooleen b;
    TParametreObject source("S", false), cible("C", false);
    source.SetValeur(&b);
    cible.Assigner(source);
    EXPECT_EQ(cible.GetValeur(), &b);
    EXPECT_EQ(cible.Nom, "S");
}

TEST_F(ParametreObjet, TraceIsTheObjectsOwnDumpWithDetail) {
    class TObjetTracableTest : public TCustomTracable {
      public:
        std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override {
            return Detail ? Traceur->TracerLigne("detail") : std::string();
        }
    };
    TCustomTraceur traceur;
    TObjetTracableTest tracable;
    TParametreObject p;
    p.SetValeur(&tracable);
    EXPECT_EQ(p.TracerProprietes(&traceur), "TObject\r\n  TCustomTracable\r\n    detail\r\n");

    class TMuet : public TObject {};
    TMuet muet;
    p.SetValeur(&muet);
    EXPECT_EQ(p.TracerProprietes(&traceur), "TObject\r\n");
    p.SetValeur(nullptr);
    EXPECT_EQ(p.TracerProprietes(&traceur), "TObject\r\n");
}

}  // namespace
