/*
 * Checks the stream read and the trace of TParametreDuree.
 */
#include "foundation/parameters/parametre_duree.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/serialization/binary_formatter.h"
#include "foundation/trace/traceur.h"

namespace {

TEST(ParametreDuree, ReadsTheDaysBackThroughInitialiserKeepingTheReference) {
    TBinaryFormatter f(nullptr, nullptr, false);
    // The 9 bytes are a 4-byte length for the empty Nom, a 4-byte Indice and a 1-byte Temporaire
    // flag.
    const std::vector<uint8_t> entete(9, 0);  // empty Nom, Indice 0, not temporary
    f.Ecrire(entete.data(), 9);
    f.EcrireDouble(-0.25);
    f.SetPosition(0);
    TParametreDuree p;
    TParametreBooleen autre;
    IInterface* reference = &autre;
    // A reference set before the read must survive it, since reading only replaces the days.
    p.Valeur.Reference = reference;
    p.Lire(&f, nullptr);
    EXPECT_EQ(p.GetValeur().Valeur, -0.25);
    EXPECT_EQ(p.GetValeur().Reference, reference);
    // 9 header bytes plus the 8-byte double.
    EXPECT_EQ(f.GetPosition(), 17);
}

TEST(ParametreDuree, TraceGivesTheDebuggingText) {
    TCustomTraceur traceur;
    TParametreDuree p;
    p.SetValeur(TypeDureeStockee{-0.25, nullptr});
    EXPECT_EQ(p.TracerProprietes(&traceur), "Duree\r\n  Valeur = -0.25 soit-  6 heures\r\n");
    p.SetValeur(TypeDureeStockee{});
    // The zero duration traces as 0 alone.
    EXPECT_EQ(p.TracerProprietes(&traceur), "Duree\r\n  Valeur = 0\r\n");
}

}  // namespace
