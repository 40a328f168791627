// Named cursors: the table's names and numbers, the use count (loaded once, released at 0 and loaded again),
// the hot spot (keys or centre) and the default arrow for a missing or undecodable entry.
#include "ui/controls/curseurs.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPixmap>

#include <memory>
#include <string>

#include "platform/files/modules.h"

namespace {

// Builds a red PNG whose optional hot-spot keys are stored as PNG text, which QImage reads back
// into Image.text; a null argument leaves that key out, so the cursor falls back to the centre.
std::string PngCurseurEssai(QSize Taille, const char* X, const char* Y) {
    QImage image(Taille, QImage::Format_ARGB32);
    image.fill(Qt::red);
    if (X) image.setText(QStringLiteral("HotSpotX"), QString::fromLatin1(X));
    if (Y) image.setText(QStringLiteral("HotSpotY"), QString::fromLatin1(Y));
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return octets.toStdString();
}

// Installs, for one test, a resource module holding the given cursors.
class ModuleCurseursEssai {
  public:
    // Puts the given cursors under the "CURSOR" type, loads them as a data module and remembers
    // the module that was found for the instance before installing the new one.
    explicit ModuleCurseursEssai(std::map<std::string, std::string> Curseurs) {
        auto r = std::make_shared<plateforme::TRessourcesModule>();
        r->Ressources["CURSOR"] = std::move(Curseurs);
        Module_ = plateforme::ChargerModuleDonnees("curseurs.rcc", r);
        Precedent_ = plateforme::FindResourceHInstance(plateforme::HInstance());
        plateforme::DefinirModuleDeRessources(plateforme::HInstance(), Module_);
    }
    ~ModuleCurseursEssai() {
        // Restores the module found before; when that lookup returned the instance itself, 0 is
        // passed instead.
        plateforme::DefinirModuleDeRessources(plateforme::HInstance(),
                                              Precedent_ == plateforme::HInstance() ? 0 : Precedent_);
        plateforme::LibererModule(Module_);
    }

  private:
    plateforme::THandleModule Module_ = 0, Precedent_ = 0;
};

// Checks both ends of the table and the neighbouring brush entries 18 to 20, and that 0 and 29
// fall outside it.
TEST(CurseursNommes, TheTableNamesTheCursorsOneToTwentyEight) {
    struct Cas {
        int Numero;
        const char* Nom;
    };
    for (const Cas& c : {Cas{1, "CurseurDoubleClic"}, Cas{2, "CurseurClicDroit"}, Cas{14, "CurseurEclusion"},
                         Cas{18, "CurseurPinceauMagenta"}, Cas{19, "CurseurPinceauViolet"},
                         Cas{20, "CurseurPinceauBleuClair"}, Cas{24, "CurseurCliclong"},
                         Cas{28, "CurseurClic"}})
        EXPECT_STREQ(NomCurseurNomme(c.Numero), c.Nom) << c.Numero;
    EXPECT_EQ(NomCurseurNomme(0), nullptr);
    EXPECT_EQ(NomCurseurNomme(29), nullptr);
}

TEST(CurseursNommes, TwoUsersLoadOnceAndAThirdAfterBothAreGoneLoadsAgain) {
    // The use count is process-wide, so this test needs no other user still holding the set.
    ASSERT_EQ(UtilisationsCurseurs(), 0);
    const int avant = ChargementsCurseurs();
    {
        // The module goes out of scope before the releases, which shows that loaded cursors
        // outlive the module they came from.
        ModuleCurseursEssai module({{"CurseurDoubleClic", PngCurseurEssai({16, 16}, "2", "3")}});
        AcquerirCurseurs();
        AcquerirCurseurs();
        // Two acquires build the table only once.
        EXPECT_EQ(ChargementsCurseurs(), avant + 1);
        EXPECT_EQ(CurseurNomme(1).hotSpot(), QPoint(2, 3));
    }
    LibererCurseurs();
    // After one release, one user is left and the set stays loaded.
    EXPECT_EQ(CurseurNomme(1).shape(), Qt::BitmapCursor);  // one user left: still loaded
    LibererCurseurs();
    EXPECT_EQ(UtilisationsCurseurs(), 0);
    // After the last release the table is gone, so cursor 1 falls back to the arrow.
    EXPECT_EQ(CurseurNomme(1).shape(), Qt::ArrowCursor);
    LibererCurseurs();  // one too many: the count stays at 0
    EXPECT_EQ(UtilisationsCurseurs(), 0);

    // A different hot spot in the new module shows that the second load reads the module installed
    // at that time, not the first module's pixels.
    ModuleCurseursEssai autre({{"CurseurDoubleClic", PngCurseurEssai({16, 16}, "5", "6")}});
    AcquerirCurseurs();
    EXPECT_EQ(ChargementsCurseurs(), avant + 2);
    EXPECT_EQ(CurseurNomme(1).hotSpot(), QPoint(5, 6));
    LibererCurseurs();
}

TEST(CurseursNommes, HotSpotsAndEntriesThatDoNotDecode) {
    // Cursor 18 has keys inside the picture; 19 has no keys; 20 has X 40 outside a picture 32
    // wide; 21 is not an image; 22 is absent from the module.
    ModuleCurseursEssai module({{"CurseurPinceauMagenta", PngCurseurEssai({32, 32}, "4", "30")},
                                {"CurseurPinceauViolet", PngCurseurEssai({32, 20}, nullptr, nullptr)},
                                {"CurseurPinceauBleuClair", PngCurseurEssai({32, 32}, "40", "1")},
                                {"CurseurPinceauOrange", "pas une image"}});
    AcquerirCurseurs();
    struct Cas {
        int Numero;
        Qt::CursorShape Forme;
        QPoint Chaud;
    };
    // The expected centres are (16, 10) for the 32 x 20 picture and (16, 16) for the 32 x 32 one.
    for (const Cas& c : {Cas{18, Qt::BitmapCursor, {4, 30}}, Cas{19, Qt::BitmapCursor, {16, 10}},
                         Cas{20, Qt::BitmapCursor, {16, 16}}, Cas{21, Qt::ArrowCursor, {}},
                         Cas{22, Qt::ArrowCursor, {}}}) {
        const QCursor curseur = CurseurNomme(c.Numero);
        EXPECT_EQ(curseur.shape(), c.Forme) << c.Numero;
        if (c.Forme == Qt::BitmapCursor) {
            EXPECT_EQ(curseur.hotSpot(), c.Chaud) << c.Numero;
        }
    }
    EXPECT_EQ(CurseurNomme(0).shape(), Qt::ArrowCursor);
    EXPECT_EQ(CurseurNomme(29).shape(), Qt::ArrowCursor);
    // Releasing here brings the count back to 0 for the other tests.
    LibererCurseurs();
}

}  // namespace
