// The protocol trace window on the offscreen platform, fed by a fake order source that dispatches orders
// into the client/server layer's table: its frame, rows and cell texts, the counts it is told only while
// visible, "Fermer" and closing, and the window the program registers at start-up.
#include "ui/dialogs/formes/fiche_protocole.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <string>
#include <utility>

#include "clientserver/codec/communication_ip.h"
#include "platform/network/adresse_socket.h"
#include "platform/network/reseau_ipv4.h"
#include "ui/lists/krn_string_list.h"
#include "ui/lists/triee/krn_sorted_string_list.h"

namespace {

// Dispatches one received order from 192.168.1.20 for connection Connexion.
void DispatcherOrdreTrace(std::uint32_t Code, const char* Nom, std::uint32_t Connexion) {
    TEntreeOrdre entree;
    entree.Code = Code;
    entree.Nom = Nom;
    const sockaddr_in emetteur = plateforme::AdresseSocketIPv4(*plateforme::LireAdresseIPv4("192.168.1.20"), 5000);
    TypeInfosEchange infos;
    infos.aIdentConnexion = Connexion;
    AjouterTraceProtocole(entree, emetteur, infos, 0, Code);
}

std::int32_t EnregistrementsTrace(TFicheProtocole& Fiche) {
    return Fiche.ListeTraces().Colonnes().NombreEnregistrements();
}

// The columns of the painted image where a cell's row has ink darker than mid grey.
std::pair<int, int> EncreCellule(const QImage& Image, const QRect& Cellule) {
    int gauche = -1, droite = -1;
    for (int x = Cellule.left(); x <= Cellule.right(); ++x)
        for (int y = Cellule.top(); y <= Cellule.bottom(); ++y)
            if (qGray(Image.pixel(x, y)) < 100) {
                if (gauche < 0) gauche = x;
                droite = x;
                break;
            }
    return {gauche, droite};
}

TEST(FicheProtocole, FrameColumnsRowsAndCounts) {
    ViderTracesProtocole();
    TFicheProtocole fiche;
    DefinirFicheProtocole(&fiche);
    TKrnStringListeNoyau& n = fiche.ListeTraces().Colonnes();

    EXPECT_EQ(fiche.windowTitle(), QStringLiteral("Trace protocole de communication"));
    EXPECT_EQ(fiche.height(), 351);
    EXPECT_EQ(fiche.ListeTraces().NombreTris(), 0);
    EXPECT_EQ(n.DefaultRowHeight(), 18);
    EXPECT_EQ(n.FixedCols(), 0);
    EXPECT_EQ(n.FixedRows(), 1);
    const char* const titres[] = {"Heure", "Ordre", "Sens", "Proto.", "IP", "Processus"};
    const int largeurs[] = {50, 220, 50, 70, 100, 100};
    ASSERT_EQ(n.NombreColonnes(), 6);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(n.NomColonneAffichee(c + 1), QString::fromLatin1(titres[c])) << c;
        EXPECT_EQ(n.LargeurColonneId(c + 1), largeurs[c]) << c;
        EXPECT_EQ(TFicheProtocole::TexteCellule(c, 0), QString::fromLatin1(titres[c])) << c;
    }
    // The width follows the list's needed width.
    EXPECT_EQ(fiche.width(), fiche.ListeTraces().LargeurNecessaire() + 10);
    EXPECT_EQ(fiche.BoutonFermer().text(), QStringLiteral("Fermer"));
    EXPECT_EQ(fiche.BoutonFermer().size(), QSize(73, 25));
    const QRect fermer(fiche.BoutonFermer().mapTo(&fiche, QPoint()), fiche.BoutonFermer().size());
    EXPECT_GT(fermer.left(), fiche.width() / 2);
    EXPECT_GT(fermer.top(), fiche.height() - 36);
    EXPECT_LE(fermer.bottom(), fiche.height());

    // Hidden: orders are kept but the window is not told the count.
    DispatcherOrdreTrace(458753, "CM_ENVOYER_REQUETE", 7);
    DispatcherOrdreTrace(458754, "CM_REPONSE", 12);
    EXPECT_EQ(NombreTracesProtocole(), 2u);
    EXPECT_EQ(EnregistrementsTrace(fiche), 0);

    // Shown: brought up to date, then told each new count.
    AfficherFicheProtocole();
    EXPECT_TRUE(fiche.isVisible());
    EXPECT_EQ(EnregistrementsTrace(fiche), 2);
    DispatcherOrdreTrace(458755, "CM_FIN", 7);
    EXPECT_EQ(EnregistrementsTrace(fiche), 3);

    struct Cellule {
        int Colonne, Ligne;
        const char* Texte;
    };
    const Cellule cellules[] = {
        {1, 1, "CM_ENVOYER_REQUETE (458753)"}, {2, 1, "<--"}, {3, 1, "???"}, {4, 1, "192.168.1.20"},
        {5, 1, "7"}, {1, 3, "CM_FIN (458755)"}, {5, 2, "12"}, {6, 1, ""}, {1, 4, ""},
    };
    for (const Cellule& c : cellules)
        EXPECT_EQ(TFicheProtocole::TexteCellule(c.Colonne, c.Ligne), QString::fromLatin1(c.Texte))
            << c.Colonne << "," << c.Ligne;
    EXPECT_EQ(TFicheProtocole::TexteCellule(0, 1).size(), 8);  // hh:nn:ss

    // Painted: "Ordre" from the left margin, "Sens" centred, in rows of 18 pixels plus the line.
    QApplication::processEvents();
    QWidget& vue = *fiche.ListeTraces().Liste().viewport();
    QImage image(vue.size(), QImage::Format_RGB32);
    vue.render(&image);
    const int haut = 19;  // record 1 under the header row and its line
    const QRect ordre(51, haut, 220, 18), sens(51 + 221, haut, 50, 18);
    const auto [gaucheOrdre, droiteOrdre] = EncreCellule(image, ordre);
    EXPECT_GE(gaucheOrdre, ordre.left() + 2);
    EXPECT_LE(gaucheOrdre, ordre.left() + 4);
    const auto [gaucheSens, droiteSens] = EncreCellule(image, sens);
    ASSERT_GE(gaucheSens, 0);
    EXPECT_LE(std::abs((gaucheSens - sens.left()) - (sens.right() - droiteSens)), 2);

    // "Fermer" and closing only hide it: hidden again, it is not told counts.
    QTest::mouseClick(&fiche.BoutonFermer(), Qt::LeftButton);
    EXPECT_FALSE(fiche.isVisible());
    DispatcherOrdreTrace(458753, "CM_ENVOYER_REQUETE", 7);
    EXPECT_EQ(EnregistrementsTrace(fiche), 3);
    AfficherFicheProtocole();
    EXPECT_EQ(EnregistrementsTrace(fiche), 4);
    fiche.close();
    EXPECT_FALSE(fiche.isVisible());
    EXPECT_FALSE(fiche.testAttribute(Qt::WA_QuitOnClose));

    DefinirFicheProtocole(nullptr);
    ViderTracesProtocole();
}

TEST(FicheProtocole, TheProgramsWindowIsMadeOnItsFirstDisplay) {
    ViderTracesProtocole();
    const auto fenetre = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TFicheProtocole*>(w)) return f;
        return static_cast<TFicheProtocole*>(nullptr);
    };
    InstallerFicheProtocole();
    IFicheProtocole* inscrite = FicheProtocole();
    ASSERT_NE(inscrite, nullptr);
    EXPECT_FALSE(inscrite->Visible());
    DispatcherOrdreTrace(458753, "CM_ENVOYER_REQUETE", 7);
    EXPECT_EQ(fenetre(), nullptr);

    AfficherFicheProtocole();
    TFicheProtocole* f = fenetre();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(inscrite->Visible());
    EXPECT_EQ(EnregistrementsTrace(*f), 1);
    AfficherFicheProtocole();
    EXPECT_EQ(fenetre(), f);

    DefinirFicheProtocole(nullptr);
    delete f;
    ViderTracesProtocole();
}

}  // namespace
