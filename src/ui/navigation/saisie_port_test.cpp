// The port entry: the classification and the warnings of a validated text (a table, with a fake services
// database that records what it is asked), then the entry itself over a cell and a rectangle on the
// offscreen platform, typed into with the test library.
#include "ui/navigation/saisie_port.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "i18n/dictionnaire.h"
#include "platform/application_plateforme.h"
#include "platform/attente_test.h"
#include "platform/interface_utilisateur.h"
#include "platform/text/texte_cp1252.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/lists/liste_saisie.h"
#include "ui/lists/saisie/saisie_en_place.h"
#include "ui/lists/saisie_en_cours.h"
#include "ui/module_francais_essai_test.h"

namespace {

// A services database of a few names; every question is recorded.
class TResolveurPortEssai final : public IResolveurServices {
  public:
    std::optional<std::uint16_t> PortService(const std::string& Nom, const std::string& Protocole) override {
        Demandes.emplace_back(Nom, Protocole);
        auto it = Services.find({Nom, Protocole});
        if (it == Services.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::pair<std::string, std::string>, std::uint16_t> Services{
        {{"telnet", "tcp"}, 23},
        {{"dynamique", "tcp"}, 50001},
        {{"ancien", "17"}, 51000},
        {{"nul", "tcp"}, 0},
    };
    std::vector<std::pair<std::string, std::string>> Demandes;
};

std::vector<std::string>* MessagesPortEssai_ = nullptr;

int EnregistrerMessagePort(bool, const std::string& Texte, const std::string& Titre, std::uint8_t Genre,
                           std::uint8_t Boutons, QWidget*, std::int32_t, std::int32_t, void*, bool) {
    EXPECT_TRUE(Titre.empty());
    EXPECT_EQ(Genre, std::uint8_t{plateforme::GM_Information}) << "a statement, not a confirmation";
    EXPECT_EQ(Boutons, std::uint8_t{plateforme::BM_Ok}) << "a statement: one button, no question";
    MessagesPortEssai_->push_back(plateforme::Cp1252VersUtf8(Texte));
    return 1;
}

// The translation of a key with its argument, as the user reads it.
std::string TextePortAttendu(const char* Cle, const std::string& Argument) {
    std::string t;
    Traduire(Cle, t);
    t = plateforme::Cp1252VersUtf8(t);
    for (const char* marque : {"%s", "%d"}) {
        const auto p = t.find(marque);
        if (p != std::string::npos) return t.replace(p, 2, Argument);
    }
    return t;
}

class SaisiePort : public testing::Test {
  protected:
    void SetUp() override {
        DefinirResolveurServices(&Resolveur);
        MessagesPortEssai_ = &Messages;
        ProcedureAfficherMessage = &EnregistrerMessagePort;
    }
    void TearDown() override {
        ProcedureAfficherMessage = nullptr;
        MessagesPortEssai_ = nullptr;
        DefinirResolveurServices(nullptr);
    }
    TModuleFrancaisEssai Module;
    TResolveurPortEssai Resolveur;
    std::vector<std::string> Messages;
};

TEST_F(SaisiePort, TheTranslationsOfTheWarningsTakeTheirArgument) {
    for (const char* cle : {"VclSaisiePortFormatServiceNonTrouve", "VclSaisiePortFormatPortInvalide",
                            "VclSaisiePortFormatPortReserve"}) {
        const std::string t = TextePortAttendu(cle, "<arg>");
        EXPECT_NE(t.find("<arg>"), std::string::npos) << cle << ": " << t;
        EXPECT_GT(t.size(), 20u) << cle;
    }
}

struct CasConclusionPort {
    const char* Nom;
    const char* Tape;
    int Protocole;
    bool Accepte;
    const char* Resultat;
    const char* Cle;  // the warning shown, nullptr for none
    const char* Argument;
};

TEST_F(SaisiePort, ClassifiesTheValidatedTextAndWarns) {
    const CasConclusionPort cas[] = {
        {"a blank inside a free port", "49 300", kProtocoleTcp, true, "49300", nullptr, nullptr},
        {"blanks inside a reserved port", " 8 0 80 ", kProtocoleTcp, true, "8080",
         "VclSaisiePortFormatPortReserve", "8080"},
        {"the first free port", "49152", kProtocoleTcp, true, "49152", nullptr, nullptr},
        {"a free port", "50000", kProtocoleTcp, true, "50000", nullptr, nullptr},
        {"the last free port", "65535", kProtocoleUdp, true, "65535", nullptr, nullptr},
        {"the first reserved port", "1", kProtocoleTcp, true, "1", "VclSaisiePortFormatPortReserve", "1"},
        {"the last reserved port", "49151", kProtocoleTcp, true, "49151", "VclSaisiePortFormatPortReserve",
         "49151"},
        {"port 0", "0", kProtocoleTcp, false, "0", "VclSaisiePortFormatPortInvalide", "0"},
        {"past 65535", "70000", kProtocoleTcp, false, "70000", "VclSaisiePortFormatPortInvalide", "70000"},
        {"a negative number", "-5", kProtocoleTcp, false, "-5", "VclSaisiePortFormatPortInvalide", "-5"},
        {"past a 32-bit integer", "99999999999", kProtocoleTcp, false, "99999999999",
         "VclSaisiePortFormatPortInvalide", "99999999999"},
        // Not the spelling of a port a setting holds: refused as typed, never read as another number.
        {"a leading zero", "018305", kProtocoleTcp, false, "018305", "VclSaisiePortFormatPortInvalide",
         "018305"},
        {"zeros", "00", kProtocoleTcp, false, "00", "VclSaisiePortFormatPortInvalide", "00"},
        {"a plus sign", "+80", kProtocoleTcp, false, "+80", "VclSaisiePortFormatPortInvalide", "+80"},
        // Every blank goes, not only the space.
        {"a no-break space before a free port",
         "\xC2\xA0"
         "50000",
         kProtocoleTcp, true, "50000", nullptr, nullptr},
        {"a tab before a reserved port", "\t8080", kProtocoleTcp, true, "8080",
         "VclSaisiePortFormatPortReserve", "8080"},
        {"a registered name below 49152", "telnet", kProtocoleTcp, true, "telnet",
         "VclSaisiePortFormatPortReserve", "23"},
        {"a registered dynamic name", "dyna mique", kProtocoleTcp, true, "dynamique", nullptr, nullptr},
        {"a name found by the protocol number", "ancien", kProtocoleUdp, true, "ancien", nullptr, nullptr},
        {"a registered name on port 0", "nul", kProtocoleTcp, false, "nul", "VclSaisiePortFormatPortInvalide",
         "0"},
        // Warned about and kept as typed: the plannings' list stores such a name.
        {"an unknown name", "inconnu", kProtocoleTcp, true, "inconnu", "VclSaisiePortFormatServiceNonTrouve",
         "inconnu"},
        {"a TCP name asked for UDP", "telnet", kProtocoleUdp, true, "telnet",
         "VclSaisiePortFormatServiceNonTrouve", "telnet"},
    };
    for (const CasConclusionPort& c : cas) {
        SCOPED_TRACE(c.Nom);
        Messages.clear();
        QString texte = QString::fromUtf8(c.Tape);
        EXPECT_EQ(ConclureSaisiePort(texte, c.Protocole), c.Accepte);
        EXPECT_EQ(texte.toStdString(), c.Resultat);
        if (c.Cle == nullptr) {
            EXPECT_TRUE(Messages.empty());
        } else {
            ASSERT_EQ(Messages.size(), 1u);
            EXPECT_EQ(Messages[0], TextePortAttendu(c.Cle, c.Argument));
        }
    }
}

TEST_F(SaisiePort, TheResolverIsGivenTheTypedNameOnly) {
    int port = -1;
    EXPECT_EQ(AnalyserPort(QStringLiteral("inconnu"), "tcp", 6, port), apServiceNonTrouve);
    using D = std::pair<std::string, std::string>;
    EXPECT_EQ(Resolveur.Demandes, (std::vector<D>{{"inconnu", "tcp"}, {"inconnu", "6"}}));

    // Without a protocol number there is no second look-up; without a protocol, any protocol.
    Resolveur.Demandes.clear();
    EXPECT_EQ(AnalyserPort(QStringLiteral("inconnu"), "tcp", 0, port), apServiceNonTrouve);
    EXPECT_EQ(AnalyserPort(QStringLiteral("inconnu"), NomProtocole(7), NumeroProtocole(7), port),
              apServiceNonTrouve);
    EXPECT_EQ(Resolveur.Demandes, (std::vector<D>{{"inconnu", "tcp"}, {"inconnu", ""}}));

    // A name the database cannot hold is never looked up (nor cut at a NUL).
    Resolveur.Demandes.clear();
    for (const QString& nom : {QStringLiteral("t\u00E9l\u00E9"), QString::fromUtf16(u"telnet\0x", 8),
                               QStringLiteral("tel\tnet")}) {
        EXPECT_EQ(AnalyserPort(nom, "tcp", 6, port), apServiceNonTrouve);
    }
    EXPECT_TRUE(Resolveur.Demandes.empty());

    port = -1;
    EXPECT_EQ(AnalyserPort(QStringLiteral("telnet"), "tcp", 6, port), apPortReserve);
    EXPECT_EQ(port, 23);
}

// The entry itself: a small list of 60 x 18 cells and an edit for the rectangle.
class TListePortEssai final : public QWidget, public IListeSaisie {
  public:
    TListePortEssai() { setFocusPolicy(Qt::StrongFocus); }
    QWidget* WidgetListe() override { return this; }
    QRect RectangleCellules(int Colonne, int Ligne) const override {
        return {Colonne * 60, Ligne * 18, 60, 18};
    }
    QFont PoliceCellules() const override { return font(); }
};

class SaisiePortEnPlace : public SaisiePort {
  protected:
    void SetUp() override {
        SaisiePort::SetUp();
        plateforme::TApplicationPlateforme::Instance()->Reprendre();
        InstallerChampsSaisie();
        Liste.resize(240, 120);
        Liste.show();
        Liste.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Liste, attente_essais::kPlafondMs));
        Securite.setSingleShot(true);
        QObject::connect(&Securite, &QTimer::timeout, [] {
            ADD_FAILURE() << "the entry was still open";
            TerminerSaisie(true);
        });
        Securite.start(5000);
    }
    void TearDown() override {
        Securite.stop();
        SaisiePort::TearDown();
    }
    // Types into the field once the entry's loop runs.
    void Taper(const char* Texte, Qt::Key Fin) {
        QTimer::singleShot(0, &Liste, [Texte, Fin] {
            QLineEdit* champ = ChampSaisieOuvert();
            if (champ == nullptr) {
                ADD_FAILURE() << "no field open";
                return;
            }
            QTest::keyClicks(champ, QString::fromUtf8(Texte));
            QTest::keyClick(champ, Fin);
        });
    }
    TListePortEssai Liste;
    QTimer Securite;
};

TEST_F(SaisiePortEnPlace, OverACellWithServiceNames) {
    QString texte = QStringLiteral("8080");
    TypeToucheDeValidation genre = tvAucune;
    Taper("49 300", Qt::Key_Return);
    EXPECT_TRUE(SaisirPortDansCellule(texte, kProtocoleTcp, Liste, true, genre, 1, 2));
    EXPECT_EQ(texte, QStringLiteral("49300"));
    EXPECT_EQ(genre, tvRetour);
    EXPECT_TRUE(Messages.empty());

    Taper("telnet", Qt::Key_Return);
    EXPECT_TRUE(SaisirPortDansCellule(texte, kProtocoleTcp, Liste, true, genre, 1, 2));
    EXPECT_EQ(texte, QStringLiteral("telnet"));
    EXPECT_EQ(Messages, std::vector<std::string>{TextePortAttendu("VclSaisiePortFormatPortReserve", "23")});

    // Escape: nothing changes, nothing is said.
    Messages.clear();
    texte = QStringLiteral("49300");
    Taper("70000", Qt::Key_Escape);
    EXPECT_FALSE(SaisirPortDansCellule(texte, kProtocoleTcp, Liste, true, genre, 1, 2));
    EXPECT_EQ(texte, QStringLiteral("49300"));
    EXPECT_TRUE(Messages.empty());

    // Refused: the text is the one typed, the answer False.
    Taper("70000", Qt::Key_Return);
    EXPECT_FALSE(SaisirPortDansCellule(texte, kProtocoleTcp, Liste, true, genre, 1, 2));
    EXPECT_EQ(Messages,
              std::vector<std::string>{TextePortAttendu("VclSaisiePortFormatPortInvalide", "70000")});
}

// Enter and Tab both end the entry, over a cell (the list's chain reads which key) and over the rectangle of
// a control that takes no focus, as the connection settings' edit (there a Tab that was no validation key had
// nowhere to go: the entry stayed open, the port shown as if taken, without its warning). Either way the
// port is taken and a reserved one warned about.
TEST_F(SaisiePortEnPlace, EitherKeyThatEndsTheEntryTakesThePortAndWarns) {
    QWidget controle;
    controle.setFocusPolicy(Qt::NoFocus);
    controle.resize(200, 40);
    controle.show();
    const struct {
        const char* Nom;
        bool Cellule;
        Qt::Key Touche;
        TypeToucheDeValidation Genre;
    } cas[] = {
        {"Enter over the rectangle", false, Qt::Key_Return, tvRetour},
        {"Tab over the rectangle", false, Qt::Key_Tab, tvTabulationAvant},
        {"Enter over a cell", true, Qt::Key_Return, tvRetour},
        {"Tab over a cell", true, Qt::Key_Tab, tvTabulationAvant},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        QWidget& fenetre = c.Cellule ? static_cast<QWidget&>(Liste) : controle;
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre, attente_essais::kPlafondMs));
        Messages.clear();
        QString texte = QStringLiteral("49300");
        TypeToucheDeValidation genre = tvAucune;
        Taper("8", c.Touche);
        EXPECT_TRUE(c.Cellule ? SaisirPortDansCellule(texte, kProtocoleTcp, Liste, true, genre, 1, 2)
                              : SaisirPortDansRectangle(texte, kProtocoleTcp, controle, true, genre,
                                                        QRect(4, 4, 80, 20)));
        EXPECT_EQ(texte, QStringLiteral("8"));
        EXPECT_EQ(genre, c.Genre);
        EXPECT_EQ(Messages,
                  std::vector<std::string>{TextePortAttendu("VclSaisiePortFormatPortReserve", "8")});
    }
}

TEST_F(SaisiePortEnPlace, OverARectangleTakesDigitsOnlyWithoutServiceNames) {
    QString texte;
    TypeToucheDeValidation genre = tvAucune;
    Taper("5a0b000", Qt::Key_Return);
    EXPECT_TRUE(SaisirPortDansRectangle(texte, kProtocoleUdp, Liste, false, genre, QRect(10, 10, 80, 20)));
    EXPECT_EQ(texte, QStringLiteral("50000"));
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(Resolveur.Demandes.empty());
}

}  // namespace
