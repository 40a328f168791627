// TFichier's folder normalisation and events, TKSStream's sized block.
#include "timetable/global/fichier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/streams/flux_memoire.h"

namespace {

// TJournal records each hooked event of a TFichier as text, in the order it is raised, so a test
// can compare the whole sequence with one expected list.
struct TJournal {
    std::vector<std::string> Evenements;
    void Brancher(TFichier& F) {
        F.OnNomFichier = [this](TFichier&) { Evenements.push_back("nom"); };
        F.OnModifie = [this](TFichier&) { Evenements.push_back("modifie"); };
        F.OnCharge = [this](TFichier&) { Evenements.push_back("charge"); };
        // The activation notification also records its number, e.g. "active 7".
        F.NotificationActivation = [this](TFichier&, std::int32_t a) {
            Evenements.push_back("active " + std::to_string(a));
        };
    }
};

TEST(Fichier, FolderIsStoredWithoutItsTrailingSeparator) {
    struct TCas {
        const char* Donne;
        const char* Lu;
    };
    // A trailing separator is dropped ("C:\\Donnees\\" gives "C:\\Donnees", "/srv/bases/" gives
    // "/srv/bases"), but a root stays whole ("C:\\", "/"), and an empty or drive-only name comes
    // back unchanged.
    for (const TCas& c : {TCas{"C:\\Donnees\\", "C:\\Donnees"}, TCas{"C:\\", "C:\\"}, TCas{"", ""},
                          TCas{"/srv/bases/", "/srv/bases"}, TCas{"/", "/"}, TCas{"D:", "D:"}})
        EXPECT_EQ(TFichier::NormaliserRepertoire(c.Donne), c.Lu) << c.Donne;
    TFichier f;
    TJournal j;
    j.Brancher(f);
    f.SetRepertoire("C:\\Donnees\\");
    EXPECT_EQ(f.Repertoire(), "C:\\Donnees");
    f.SetRepertoire("C:\\Donnees");  // the same after normalisation: no event
    f.SetNomFichier("BASE.SMP");
    f.SetNomFichier("BASE.SMP");
    // Two "nom" events in all are raised across the first folder change and the two identical name
    // settings.
    EXPECT_EQ(j.Evenements, (std::vector<std::string>{"nom", "nom"}));
}

TEST(Fichier, ClearingChargeAlsoClearsModifieAfterItsEvent) {
    TFichier f;
    TJournal j;
    j.Brancher(f);
    f.SetCharge(true);
    f.SetModifie(true);
    // A second SetModifie(true) while already modified raises no further "modifie".
    f.SetModifie(true);
    // SetConsulte raises none of the events TJournal hooks.
    f.SetConsulte(true);
    f.SetActive(true, 7);
    // Already active: the activation with 8 raises no notification.
    f.SetActive(true, 8);
    // Unloading raises "charge" first, then clears Modifie with its own "modifie" event; Consulte
    // is left set.
    f.SetCharge(false);
    EXPECT_FALSE(f.Modifie());
    EXPECT_TRUE(f.Consulte());
    EXPECT_EQ(j.Evenements, (std::vector<std::string>{"charge", "modifie", "active 7", "charge", "modifie"}));
    j.Evenements.clear();
    f.SetCharge(true);
    f.SetCharge(false);  // Modifie was clear: no OnModifie
    EXPECT_EQ(j.Evenements, (std::vector<std::string>{"charge", "charge"}));
}

// Ten bytes written give a 4-byte length holding 10, low byte first (byte 0 is 10, bytes 1 to 3
// are zero), then the ten data bytes, the last of which is 10 at index 13.
TEST(KSStream, TenBytesLeaveFourteenInTheStream) {
    plateforme::TMemoryStream flux;
    const std::uint8_t tampon[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_TRUE(TKSStream::EcrireTampon(flux, tampon, 10));
    ASSERT_EQ(flux.Size(), 14);
    std::uint8_t lu[14];
    flux.SetPosition(0);
    flux.Read(lu, 14);
    EXPECT_EQ(lu[0], 10);
    EXPECT_EQ(lu[1] | lu[2] | lu[3], 0);
    EXPECT_EQ(lu[13], 10);
}

}  // namespace
