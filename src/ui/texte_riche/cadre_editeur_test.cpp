#include "ui/texte_riche/cadre_editeur.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QPoint>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/results/puits_erreurs.h"
#include "platform/files/dossier_programme.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/boite_dialogue.h"
#include "ui/texte_riche/morceaux_rtf_test.h"

namespace {

std::string DocumentLongRtf(int Lignes) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < Lignes; ++i)
        rtf += "ligne " + std::to_string(i) + "\\par ";
    return rtf + "fin}";
}

// A program folder of its own with a documents/ folder, and a frame built on a shown window.
class CadreEditeurTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string modele = (std::filesystem::temp_directory_path() / "cadre_editeur_XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        Dossier_ = modele;
        std::filesystem::create_directory(Dossier_ / "documents");
        plateforme::DefinirDossierProgramme(Dossier_.string());
        Cadre_.reset(CreerCadre<TKSSkinCadreEditeur>(nullptr));
        Cadre_->resize(200, 100);
        Cadre_->show();
        Cadre_->OuvreurLiens = [this](const QUrl& Adresse) {
            Ouverts_.push_back(Adresse.toString());
            return true;
        };
    }
    void TearDown() override {
        Cadre_.reset();
        plateforme::DefinirDossierProgramme("");
        std::error_code e;
        std::filesystem::remove_all(Dossier_, e);
    }
    void Ecrire(const std::filesystem::path& Chemin, const std::string& Contenu) {
        std::ofstream(Chemin, std::ios::binary) << Contenu;
    }
    QString Texte() const { return Cadre_->Editeur()->document()->toPlainText(); }
    bool BarresVisibles(bool Verticale) const {
        TKSbsSkinScrollBar* barre = Verticale ? Cadre_->FScrollBarVert() : Cadre_->FScrollBarHor();
        return barre->isVisibleTo(Cadre_.get());
    }

    std::filesystem::path Dossier_;
    std::unique_ptr<TKSSkinCadreEditeur> Cadre_;
    std::vector<QString> Ouverts_;
};

TEST_F(CadreEditeurTest, ContenuEtModes) {
    ASSERT_NE(Cadre_->Editeur(), nullptr);
    EXPECT_EQ(Cadre_->Editeur()->pos(), QPoint(0, 0));
    EXPECT_FALSE(BarresVisibles(true));
    EXPECT_FALSE(BarresVisibles(false));
    EXPECT_EQ(Cadre_->Mode(), KSMVisualisation);
    EXPECT_EQ(Cadre_->TypeEditeur(), KSAucun);
    EXPECT_TRUE(Cadre_->FichierRTF().isEmpty());
    EXPECT_TRUE(Cadre_->Editeur()->isReadOnly());
    Cadre_->SetMode(KSMConception);
    EXPECT_FALSE(Cadre_->Editeur()->isReadOnly());
    Cadre_->SetMode(KSMVisualisation);
    EXPECT_TRUE(Cadre_->Editeur()->isReadOnly());

    // A frame made without its builder has no content: loading does nothing.
    TKSSkinCadreEditeur nu;
    nu.SetFichierRTF("Aide");
    nu.SetRtf("{\\rtf1 x}");
    EXPECT_EQ(nu.Editeur(), nullptr);
    EXPECT_TRUE(nu.Rtf().empty());
}

// A document is read from the document folder; a missing or refused name empties FichierRTF and leaves the
// document as it was.
TEST_F(CadreEditeurTest, ChargementParNom) {
    Ecrire(Dossier_ / "documents" / "Aide.rtf", "{\\rtf1 Bonjour {\\b tout} le monde}");
    Ecrire(Dossier_ / "Dehors.rtf", "{\\rtf1 dehors}");
    Cadre_->SetFichierRTF("Aide");
    EXPECT_EQ(Cadre_->FichierRTF(), QString("Aide"));
    EXPECT_EQ(Texte(), QString("Bonjour tout le monde"));
    for (const char* nom : {"Absent", "../Dehors", "..\\Dehors", "sous/Aide", "Aide.rtf"}) {
        Cadre_->SetFichierRTF(nom);
        EXPECT_TRUE(Cadre_->FichierRTF().isEmpty()) << nom;
        EXPECT_EQ(Texte(), QString("Bonjour tout le monde")) << nom;
    }
    // A folder of the document's name is no document.
    std::filesystem::create_directory(Dossier_ / "documents" / "Dossier.rtf");
    Cadre_->SetFichierRTF("Dossier");
    EXPECT_TRUE(Cadre_->FichierRTF().isEmpty());
    Cadre_->SetFichierRTF("");
    EXPECT_EQ(Texte(), QString("Bonjour tout le monde"));
}

TEST_F(CadreEditeurTest, DocumentMalformeLuJusquALaFauteEtSignale) {
    Ecrire(Dossier_ / "documents" / "Coupe.rtf", "{\\rtf1 debut\\par suite\\'4");
    TPuitsErreursCollecteur puits;
    Cadre_->SetFichierRTF("Coupe");
    EXPECT_EQ(Cadre_->FichierRTF(), QString("Coupe"));
    EXPECT_EQ(Texte(), QString("debut\nsuite"));
    ASSERT_EQ(puits.Erreurs().size(), 1u);
    EXPECT_EQ(puits.Erreurs()[0].Origine, "TKSSkinCadreEditeur");
    EXPECT_NE(puits.Erreurs()[0].Texte.find("Coupe"), std::string::npos);
    EXPECT_NE(puits.Erreurs()[0].Texte.find("22"), std::string::npos);
}

// A tall document shows both bars and the editor leaves them room; a short one shows none. The frame keeps
// its size (KSAucun fits it to its own page).
TEST_F(CadreEditeurTest, BarresSelonLeDocument) {
    Ecrire(Dossier_ / "documents" / "Long.rtf", DocumentLongRtf(40));
    Cadre_->SetFichierRTF("Long");
    EXPECT_EQ(Cadre_->size(), QSize(200, 100));
    EXPECT_TRUE(BarresVisibles(true));
    EXPECT_TRUE(BarresVisibles(false));
    EXPECT_EQ(Cadre_->Editeur()->size(), QSize(182, 82));
    EXPECT_EQ(Cadre_->FScrollBarVert()->geometry(), QRect(182, 0, 18, 82));
    EXPECT_EQ(Cadre_->FScrollBarHor()->geometry(), QRect(0, 82, 182, 18));
    EXPECT_EQ(Cadre_->FScrollBarVert()->maximum(), Cadre_->Disposition().HauteurTexte() - 82);
    // A document read in shows from its start.
    EXPECT_EQ(Cadre_->FScrollBarVert()->value(), 0);
    EXPECT_EQ(Cadre_->Editeur()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(Cadre_->Editeur()->textCursor().position(), 0);

    // Moving the bar scrolls the editor; scrolling the editor moves the bar.
    Cadre_->FScrollBarVert()->setValue(30);
    EXPECT_EQ(Cadre_->Editeur()->verticalScrollBar()->value(), 30);
    Cadre_->Editeur()->verticalScrollBar()->setValue(55);
    EXPECT_EQ(Cadre_->FScrollBarVert()->value(), 55);

    Cadre_->SetRtf("{\\rtf1 court}");
    EXPECT_FALSE(BarresVisibles(true));
    EXPECT_FALSE(BarresVisibles(false));
    EXPECT_EQ(Cadre_->Editeur()->size(), QSize(200, 100));

    // Typing in design mode until the text is taller than the frame brings the bars.
    Cadre_->SetMode(KSMConception);
    Cadre_->Editeur()->setFocus();
    Cadre_->Editeur()->moveCursor(QTextCursor::End);
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(Cadre_->Editeur(), Qt::Key_Return);
    EXPECT_TRUE(BarresVisibles(true));
    EXPECT_EQ(Cadre_->Editeur()->size(), QSize(182, 82));
}

TEST_F(CadreEditeurTest, AjustementALaPageOuALaBoite) {
    Cadre_->SetPageTwips(
        QSize(PixelsVersTwips(250, Cadre_->logicalDpiY()), PixelsVersTwips(120, Cadre_->logicalDpiY())));
    EXPECT_EQ(Cadre_->size(), QSize(250, 120));
    EXPECT_EQ(Cadre_->Editeur()->size(), QSize(250, 120));

    TKSSkinBoiteDeDialogue boite;
    boite.DefinirCadre(&TKSSkinCadreEditeur::Classe_());
    auto* cadre = dynamic_cast<TKSSkinCadreEditeur*>(boite.Cadre());
    ASSERT_NE(cadre, nullptr);
    cadre->SetTypeEditeur(KSInformation);
    const int ppp = cadre->logicalDpiY();
    cadre->SetPageTwips(QSize(PixelsVersTwips(320, ppp), PixelsVersTwips(140, ppp)));
    EXPECT_EQ(boite.ClientWidth(), 320);
    EXPECT_EQ(boite.ClientHeight(), 140);
}

// Only absolute http and https addresses are opened, through the opener; a click on a link is one.
TEST_F(CadreEditeurTest, Liens) {
    for (const char* lien : {"http://exemple.fr/aide", "mailto:support@exemple.fr",
                             "/usr/bin/prog?http:", "https://exemple.fr/"})
        Cadre_->EditeurHyperLinkEvent(lien);
    EXPECT_EQ(Ouverts_, (std::vector<QString>{"http://exemple.fr/aide", "https://exemple.fr/"}));

    Ouverts_.clear();
    Cadre_->SetRtf(
        "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://exemple.fr/x\"}{\\fldrslt LIEN}} et "
        "{\\field{\\*\\fldinst HYPERLINK \"mailto:a@b.fr\"}{\\fldrslt MAIL}}}");
    QTextDocument* document = Cadre_->Editeur()->document();
    const auto cliquer = [&](int Position) {
        QTextCursor c(document);
        c.setPosition(Position);
        const QPoint point = Cadre_->Editeur()->cursorRect(c).center() + QPoint(2, 0);
        QTest::mouseClick(Cadre_->Editeur()->viewport(), Qt::LeftButton, {}, point);
    };
    cliquer(1);
    cliquer(static_cast<int>(QString("LIEN et ").size()) + 1);
    EXPECT_EQ(Ouverts_, (std::vector<QString>{"http://exemple.fr/x"}));
}

// What is typed and formatted in design mode is given back by Rtf() and reads back the same.
TEST_F(CadreEditeurTest, SaisieEnConceptionRelue) {
    Cadre_->SetMode(KSMConception);
    QTextBrowser* editeur = Cadre_->Editeur();
    editeur->setFocus();
    QTest::keyClicks(editeur, "Titre");
    QTest::keyClick(editeur, Qt::Key_Return);
    QTest::keyClicks(editeur, "Texte ");
    QTextCharFormat gras;
    gras.setFontWeight(QFont::Bold);
    editeur->mergeCurrentCharFormat(gras);
    QTest::keyClicks(editeur, "fort ");
    // A character past ASCII comes as an input method's text.
    editeur->insertPlainText(QString::fromUtf8("\xE2\x82\xAC"));
    const std::string rtf = Cadre_->Rtf();

    std::unique_ptr<TKSSkinCadreEditeur> autre(CreerCadre<TKSSkinCadreEditeur>(nullptr));
    autre->SetRtf(rtf);
    EXPECT_EQ(MorceauxDocumentRtf(*autre->Editeur()->document()), MorceauxDocumentRtf(*editeur->document()));
    EXPECT_EQ(MorceauxDocumentRtf(*autre->Editeur()->document()),
              (TDocumentRtfTest{
                  {{"Titre", TFormatRtf{}}},
                  {{"Texte ", TFormatRtf{}}, {QString::fromUtf8("fort \xE2\x82\xAC"), FormatRtfTest("b")}}}));
}

}  // namespace
