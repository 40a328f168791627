/*
 * Checks the byte form of TParametreEnsemble written as an object, its reading back by class name,
 * its trace and Assigner.
 */
#include "foundation/parameters/parametre_ensemble.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/trace/traceur.h"

namespace {

using Octets = std::vector<uint8_t>;

Octets Chaine(std::string_view s) {
    // A 4-byte length with only its low byte set, so it suits texts under 256 bytes, followed by
    // the characters.
    Octets o{static_cast<uint8_t>(s.size()), 0, 0, 0};
    o.insert(o.end(), s.begin(), s.end());
    return o;
}

Octets operator+(Octets a, const Octets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(TParametreEnsemble, StreamFormAndReadingBackByClassName) {
    InitialiserParametreEnsemble();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TParametreEnsemble"), TParametreEnsemble::Classe());

    TParametreEnsemble p("Semaines", false);
    EXPECT_TRUE(p.GetValeur().EstVide());
    TypeDomaineHebdomadaire d;
    d.Inclure(3);
    d.Inclure(10);
    p.SetValeur(d);
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(&p, nullptr);
    // After the class name and "NIL" come Nom, Indice 0 in 4 bytes and the Temporaire byte, then
    // the count 2 and weeks 3 and 10 as Int32s.
    const Octets attendu = Chaine("TParametreEnsemble") + Chaine("NIL") + Chaine("Semaines") +
                           Octets{0, 0, 0, 0, 0} + Octets{2, 0, 0, 0, 3, 0, 0, 0, 10, 0, 0, 0};
    EXPECT_EQ(Octets(f.GetMemoire(), f.GetMemoire() + f.GetTaille()), attendu);

    f.SetPosition(0);
    // LireObjetDe finds the class from the name in the stream, which works because of the
    // registration at the start of the test.
    std::unique_ptr<TParametreEnsemble> relu(LireObjetDe<TParametreEnsemble>(f, nullptr));
    ASSERT_NE(relu, nullptr);
    EXPECT_EQ(relu->Nom, "Semaines");
    EXPECT_EQ(relu->GetValeur(), d);
}

TEST(TParametreEnsemble, TraceAndAssign) {
    TParametreEnsemble p("S", false);
    TypeDomaineHebdomadaire d;
    for (int32_t s : {1, 2, 3, 7})
        d.Inclure(s);
    p.SetValeur(d);
    TCustomTraceur traceur;
    EXPECT_EQ(p.Tracer(false, &traceur), "TParametreEnsemble\r\n  Ensemble\r\n    Valeur = [1..3,7]\r\n");

    TParametreEnsemble copie;
    copie.Assigner(p);
    EXPECT_EQ(copie.Nom, "S");
    EXPECT_EQ(copie.GetValeur(), d);
    TParametreInteger autre;
    // An integer parameter is a different template instance, so the cast in Assigner fails.
    EXPECT_THROW(copie.Assigner(autre), EInvalidCast);
}

}  // namespace
