// Frames: the builders of a class chain applied from the top down, the missing description, a failing
// builder, the plain frame, the owner window of a frame without parent, the window destroyed by a first
// parent, the mouse events and the components listed as a root.
#include "ui/dialogs/cadre.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

#include "ui/application_boite_outils.h"
#include "ui/dialogs/application_essai_test.h"

namespace {

class TCadreEssaiA : public TKSFrame {
  public:
    TV_CLASSE_CADRE(TCadreEssaiA, TKSFrame)
    using TKSFrame::TKSFrame;
    std::vector<std::string> Niveaux;
};

class TCadreEssaiB : public TCadreEssaiA {
  public:
    TV_CLASSE_CADRE(TCadreEssaiB, TCadreEssaiA)
    using TCadreEssaiA::TCadreEssaiA;
};

class TCadreEssaiC : public TCadreEssaiB {
  public:
    TV_CLASSE_CADRE(TCadreEssaiC, TCadreEssaiB)
    using TCadreEssaiB::TCadreEssaiB;
    QPushButton* Bouton = nullptr;
};

class TCadreEssaiSansDescription : public TKSFrame {
  public:
    TV_CLASSE_CADRE(TCadreEssaiSansDescription, TKSFrame)
    using TKSFrame::TKSFrame;
};

class CadreConstructeurs : public testing::Test {
  protected:
    void SetUp() override {
        EnregistrerConstructeurCadre<TCadreEssaiA>([](TCadreEssaiA& c) {
            c.Niveaux.push_back("A");
            c.resize(200, 120);
        });
        // B has no builder of its own: its level adds nothing.
        EnregistrerConstructeurCadre<TCadreEssaiC>([](TCadreEssaiC& c) {
            c.Niveaux.push_back("C");
            c.Bouton = new QPushButton(QStringLiteral("Essai"), &c);
        });
    }
    void TearDown() override {
        for (const char* nom : {"TCadreEssaiA", "TCadreEssaiB", "TCadreEssaiC"})
            EnregistrerConstructeurCadre(nom, nullptr);
    }
};

TEST_F(CadreConstructeurs, ChainBuiltFromTheTopDownEachLevelOnce) {
    QWidget hote;
    std::unique_ptr<TCadreEssaiC> c(CreerCadre<TCadreEssaiC>(&hote));
    EXPECT_EQ(c->Niveaux, (std::vector<std::string>{"A", "C"}));
    ASSERT_NE(c->Bouton, nullptr);
    EXPECT_EQ(c->Bouton->parentWidget(), c.get());
    EXPECT_EQ(c->size(), QSize(200, 120));
    EXPECT_EQ(c->parentWidget(), &hote);
    EXPECT_EQ(std::string(c->ClasseCadre().Nom), "TCadreEssaiC");
    EXPECT_TRUE(c->ClasseCadre().DeriveDe(TCadreEssaiA::Classe_()));
    EXPECT_FALSE(TCadreEssaiA::Classe_().DeriveDe(TCadreEssaiC::Classe_()));

    // A class whose own level has none is built by its ancestors' builders.
    std::unique_ptr<TCadreEssaiB> b(CreerCadre<TCadreEssaiB>(nullptr));
    EXPECT_EQ(b->Niveaux, (std::vector<std::string>{"A"}));

    // Made with new, a frame is not built (what a designer shows).
    TCadreEssaiC nu;
    EXPECT_TRUE(nu.Niveaux.empty());
    EXPECT_EQ(nu.size(), QSize(320, 240));
}

TEST_F(CadreConstructeurs, MissingDescriptionRaisesAndDestroysTheFrame) {
    QWidget hote;
    try {
        CreerCadre<TCadreEssaiSansDescription>(&hote);
        FAIL() << "no error";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(std::string(e.what()), "Ressource TCadreEssaiSansDescription non trouv\u00E9e");
    }
    EXPECT_TRUE(hote.findChildren<QWidget*>().isEmpty());

    // A failing builder: its exception passes and the half-built frame goes with its children.
    EnregistrerConstructeurCadre<TCadreEssaiC>([](TCadreEssaiC& c) {
        new QPushButton(&c);
        throw std::runtime_error("construction");
    });
    EXPECT_THROW(CreerCadre<TCadreEssaiC>(&hote), std::runtime_error);
    EXPECT_TRUE(hote.findChildren<QWidget*>().isEmpty());
}

TEST(CadreSimple, PlainFrameNeedsNoDescription) {
    std::unique_ptr<TKSFrame> c(CreerCadre(TKSFrame::Classe_(), nullptr));
    EXPECT_EQ(c->size(), QSize(320, 240));
    EXPECT_FALSE(c->autoFillBackground());
    EXPECT_EQ(std::string(c->ClasseCadre().Nom), "TKSFrame");
}

TEST(CadreSimple, FrameWithoutParentIsOwnedByTheMainWindow) {
    QWidget principale;
    principale.show();
    TApplicationDialoguesEssai application;
    application.Principale = &principale;
    DefinirApplicationBoiteOutils(&application);
    TKSFrame c;
    c.show();
    ASSERT_NE(c.windowHandle(), nullptr);
    EXPECT_EQ(c.windowHandle()->transientParent(), principale.windowHandle());
    DefinirApplicationBoiteOutils(nullptr);
}

// Watches the frame's parent change from before the frame handles it.
class TObservateurRecreation : public QObject {
  public:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Evenement->type() == QEvent::ParentChange)
            Vu.push_back(static_cast<TKSCustomFrame*>(Objet)->EnRecreation());
        return false;
    }
    std::vector<bool> Vu;
};

TEST(CadreSimple, FirstParentDestroysTheFrameWindow) {
    QWidget hote, autre;
    TObservateurRecreation observateur;
    TKSFrame c;
    c.show();
    ASSERT_NE(c.windowHandle(), nullptr);
    c.installEventFilter(&observateur);
    c.setParent(&hote);
    EXPECT_EQ(c.windowHandle(), nullptr);
    EXPECT_FALSE(c.EnRecreation());
    // A frame moving between two parents has no window of its own to recreate.
    c.setParent(&autre);
    EXPECT_EQ(observateur.Vu, (std::vector<bool>{true, false}));
}

TEST(CadreSimple, MouseEventsAndComponents) {
    TKSFrame c;
    c.resize(100, 80);
    c.show();
    std::vector<std::string> vus;
    c.OnMouseDown = [&](QWidget*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
        vus.push_back("down " + std::to_string(X) + "," + std::to_string(Y));
    };
    c.OnMouseUp = [&](QWidget*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { vus.push_back("up"); };
    c.OnClick = [&](QWidget*) { vus.push_back("click"); };
    c.OnDblClick = [&](QWidget*) { vus.push_back("dblclick"); };
    QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseDClick(&c, Qt::LeftButton, {}, QPoint(10, 20));
    ASSERT_GE(vus.size(), 4u);
    EXPECT_EQ(vus[0], "down 10,20");
    EXPECT_EQ(vus[1], "click");
    EXPECT_EQ(vus[2], "up");
    EXPECT_NE(std::find(vus.begin(), vus.end(), "dblclick"), vus.end());

    // A release outside the frame (the mouse kept by the press) is no click.
    vus.clear();
    QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(150, 20));
    EXPECT_EQ(vus, (std::vector<std::string>{"down 10,20", "up"}));

    auto* bouton = new QPushButton(&c);
    auto* composant = new QTimer(&c);
    EXPECT_EQ(c.ComposantsEcrits(false), (std::vector<QObject*>{bouton}));
    EXPECT_EQ(c.ComposantsEcrits(true), (std::vector<QObject*>{bouton, composant}));
}

}  // namespace
