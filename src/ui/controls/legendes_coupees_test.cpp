// The check of clipped captions on the offscreen platform: what is measured and against what room. Widths
// come from the controls' own fonts, so every case keeps a wide margin either side of its limit.
#include "ui/controls/legendes_coupees.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QWidget>

#include "ui/controls/skinnes/bouton_skin.h"

namespace {

// Six pixels a character: sizes that do not depend on the machine's fonts.
int SixParCaractere(const QFont&, const QString& Texte) {
    return 6 * static_cast<int>(Texte.size());
}

TEST(LegendesCoupees, LabelsAndButtonsTooNarrowForTheirTextAreNamed) {
    QWidget fenetre;
    fenetre.setObjectName(QStringLiteral("Fenetre"));
    fenetre.resize(600, 300);
    const QString longue = QStringLiteral("Param\u00e8tres de publication des espaces");
    auto ajouterLabel = [&](const char* Nom, int Largeur, const QString& Texte) {
        auto* l = new QLabel(Texte, &fenetre);
        l->setObjectName(QString::fromLatin1(Nom));
        l->setGeometry(0, 0, Largeur, 20);
        return l;
    };
    ajouterLabel("Large", 500, longue);
    ajouterLabel("Etroit", 30, longue);
    ajouterLabel("Indice", 30, longue)->setToolTip(longue);  // cut on purpose: the hint shows it whole
    ajouterLabel("Cache", 30, longue)->hide();
    QLabel* enroule = ajouterLabel("Enroule", 60, longue);
    enroule->setWordWrap(true);
    enroule->resize(60, 100);

    auto* bouton = new TKSbsSkinButton(&fenetre);
    bouton->setObjectName(QStringLiteral("Fermer"));
    bouton->Mesureur = SixParCaractere;
    bouton->CharteGraphique = false;
    bouton->SetCaption(QStringLiteral("&Fermer"));
    bouton->setFixedSize(30, 25);  // 6 characters = 36 pixels in 26
    auto* large = new TKSbsSkinButton(&fenetre);
    large->setObjectName(QStringLiteral("Valider"));
    large->Mesureur = SixParCaractere;
    large->SetCaption(QStringLiteral("Valider"));  // the charter's width: 75 for 42 pixels

    const std::vector<TLegendeCoupee> coupees = LegendesCoupees(fenetre);
    ASSERT_EQ(coupees.size(), 2u);
    EXPECT_EQ(coupees[0].Controle, QStringLiteral("Fenetre/Etroit"));
    EXPECT_EQ(coupees[0].Texte, longue);
    EXPECT_GT(coupees[0].Necessaire, 100);
    EXPECT_EQ(coupees[0].Disponible, 30);
    EXPECT_EQ(coupees[1].Controle, QStringLiteral("Fenetre/Fermer"));
    EXPECT_EQ(coupees[1].Texte, QStringLiteral("Fermer"));
    EXPECT_EQ(coupees[1].Necessaire, 36);
    EXPECT_EQ(coupees[1].Disponible, 26);
}

// A label lower than its text's line is cut through its letters; one as high is whole.
TEST(LegendesCoupees, ALabelLowerThanItsLineIsNamed) {
    QWidget fenetre;
    fenetre.setObjectName(QStringLiteral("Fenetre"));
    fenetre.resize(400, 200);
    auto* bas = new QLabel(QStringLiteral("12 profils"), &fenetre);
    bas->setObjectName(QStringLiteral("Compteur"));
    bas->setGeometry(0, 0, 300, bas->fontMetrics().height() / 2);
    auto* entier = new QLabel(QStringLiteral("12 profils"), &fenetre);
    entier->setGeometry(0, 50, 300, entier->fontMetrics().height() + 4);
    const std::vector<TLegendeCoupee> coupees = LegendesCoupees(fenetre);
    ASSERT_EQ(coupees.size(), 1u);
    EXPECT_EQ(coupees[0].Controle, QStringLiteral("Fenetre/Compteur"));
    EXPECT_EQ(coupees[0].Necessaire, bas->fontMetrics().height());
    EXPECT_EQ(coupees[0].Disponible, bas->fontMetrics().height() / 2);
}

// A control past its parent's edge is named with its rectangle; hidden ones and what a scroll area holds are
// not.
TEST(LegendesCoupees, AControlLeavingItsParentIsNamed) {
    QWidget fenetre;
    fenetre.setObjectName(QStringLiteral("Fenetre"));
    fenetre.resize(400, 200);
    auto* bande = new QWidget(&fenetre);
    bande->setObjectName(QStringLiteral("Bande"));
    bande->setGeometry(0, 0, 400, 30);
    auto* dedans = new QWidget(bande);
    dedans->setGeometry(300, 4, 100, 22);
    auto* coupe = new QWidget(bande);
    coupe->setObjectName(QStringLiteral("Publier"));
    coupe->setGeometry(350, 4, 100, 22);
    auto* cache = new QWidget(bande);
    cache->setGeometry(500, 4, 100, 22);
    cache->hide();
    auto* defilement = new QScrollArea(&fenetre);
    defilement->setGeometry(0, 40, 100, 100);
    auto* contenu = new QWidget;
    contenu->resize(800, 800);
    defilement->setWidget(contenu);
    const std::vector<TControleDebordant> debords = ControlesDebordants(fenetre);
    ASSERT_EQ(debords.size(), 1u);
    EXPECT_EQ(debords[0].Controle, QStringLiteral("Fenetre/Bande/Publier"));
    EXPECT_EQ(debords[0].Rectangle, QRect(350, 4, 100, 22));
    EXPECT_EQ(debords[0].Parent, QSize(400, 30));
}

}  // namespace
