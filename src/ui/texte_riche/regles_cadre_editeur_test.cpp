#include "ui/texte_riche/regles_cadre_editeur.h"

#include <gtest/gtest.h>

#include <QUrl>

#include "platform/files/dossier_programme.h"

namespace {

TEST(ReglesCadreEditeur, NomsDeDocuments) {
    plateforme::DefinirDossierProgramme("/opt/tv/");
    EXPECT_EQ(CheminDocumentRtf("Aide"), QString("/opt/tv/documents/Aide.rtf"));
    EXPECT_EQ(CheminDocumentRtf(QString::fromUtf8("Aide g\xC3\xA9n\xC3\xA9rale.v2")),
              QString::fromUtf8("/opt/tv/documents/Aide g\xC3\xA9n\xC3\xA9rale.v2.rtf"));
    // Refused like a missing document: nothing outside the folder can be named.
    for (const QString& nom :
         {QString(), QString("../secret"), QString("a/b"), QString("/etc/passwd"), QString("a\\b"),
          QString(".."), QString("x..y"), QString("a") + QChar(0) + "b"})
        EXPECT_TRUE(CheminDocumentRtf(nom).isEmpty()) << nom.toStdString();
    plateforme::DefinirDossierProgramme("");
}

TEST(ReglesCadreEditeur, LiensOuverts) {
    const struct {
        const char* Lien;
        bool Ouvert;
    } cas[] = {
        {"http://exemple.fr", true},
        {"https://exemple.fr/aide?page=2#haut", true},
        {"HTTP://EXEMPLE.FR/", true},
        {"mailto:support@exemple.fr", false},
        {"support@exemple.fr", false},
        {"/usr/bin/programme?http:", false},
        {"C:\\Programmes\\x.exe?http:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://exemple.fr/", false},
        {"http:", false},
        {"http:///chemin", false},
        {"exemple.fr/http://", false},
        {"", false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(AdresseLienOuvrable(c.Lien).isValid(), c.Ouvert) << c.Lien;
}

TEST(ReglesCadreEditeur, AjustementEtTwips) {
    EXPECT_FALSE(AjusteLaBoite(KSAucun));
    for (int t : {KSBoite, KSInformation, KSConfirmation, KSAide})
        EXPECT_TRUE(AjusteLaBoite(t));
    EXPECT_FALSE(AjusteLaBoite(5));
    EXPECT_FALSE(AjusteLaBoite(-1));
    EXPECT_EQ(PixelsVersTwips(96, 96), 1440);
    EXPECT_EQ(PixelsVersTwips(300, 120), 3600);
    EXPECT_EQ(TwipsVersPixels(3600, 120), 300);
    EXPECT_EQ(PixelsVersTwips(10, 0), 0);
    // Pixels come back from twips unchanged at any usual resolution.
    for (int ppp : {72, 96, 110, 120, 144, 192})
        for (int pixels : {0, 1, 7, 199, 200, 1023})
            EXPECT_EQ(TwipsVersPixels(PixelsVersTwips(pixels, ppp), ppp), pixels);
}

// A tall document shows both bars (the editor leaves room for them), a short one none.
TEST(ReglesCadreEditeur, BarresSelonLaHauteurDuTexte) {
    TDispositionCadreEditeur d;
    d.Disposer({200, 100}, 96);
    EXPECT_FALSE(d.Verticale().Visible);
    EXPECT_FALSE(d.Horizontale().Visible);
    EXPECT_EQ(d.Editeur(), QSize(200, 100));
    EXPECT_EQ(d.PageTwips(), QSize(3000, 1500));

    EXPECT_TRUE(d.NouvelleHauteurTexte(500));
    EXPECT_FALSE(d.NouvelleHauteurTexte(500));
    d.MettreAJourBarres({0, 40});
    EXPECT_TRUE(d.Verticale().Visible);
    EXPECT_TRUE(d.Horizontale().Visible);
    EXPECT_EQ(d.Editeur(), QSize(182, 82));
    EXPECT_EQ(d.Verticale().Rect, QRect(182, 0, 18, 82));
    EXPECT_EQ(d.Horizontale().Rect, QRect(0, 82, 182, 18));
    EXPECT_EQ(d.Verticale().Page, 82 * 100 / 500);
    EXPECT_EQ(d.Verticale().Maximum, 500 - 82);
    EXPECT_EQ(d.Verticale().Position, 40);
    EXPECT_EQ(d.Horizontale().Page, 200);
    EXPECT_EQ(d.Horizontale().Maximum, 0);

    // A new layout keeps the bars for the same text; an offset past the range is held at its end.
    d.Disposer({300, 150}, 96, {0, 9999});
    EXPECT_TRUE(d.Verticale().Visible);
    EXPECT_EQ(d.Editeur(), QSize(282, 132));
    EXPECT_EQ(d.Verticale().Rect, QRect(282, 0, 18, 132));
    EXPECT_EQ(d.Verticale().Position, 500 - 132);

    // Exactly as high as the frame, then shorter: no bars, the editor takes the frame again.
    for (int hauteur : {150, 60}) {
        d.NouvelleHauteurTexte(hauteur);
        d.MettreAJourBarres({});
        EXPECT_FALSE(d.Verticale().Visible) << hauteur;
        EXPECT_FALSE(d.Horizontale().Visible) << hauteur;
        EXPECT_EQ(d.Editeur(), QSize(300, 150)) << hauteur;
    }
    // A height below 1 counts as 1.
    EXPECT_TRUE(d.NouvelleHauteurTexte(-5));
    EXPECT_EQ(d.HauteurTexte(), 1);
    // A frame narrower than a bar divides nothing by zero.
    d.NouvelleHauteurTexte(100);
    d.Disposer({10, 10}, 96);
    EXPECT_TRUE(d.Verticale().Visible);
    EXPECT_EQ(d.Horizontale().Page, 0);
}

}  // namespace
