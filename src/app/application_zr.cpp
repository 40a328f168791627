#include "app/application_zr.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QSessionManager>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "app/demarrage.h"
#include "app/fenetre_programme.h"
#include "app/fenetres/bureau_application.h"
#include "app/fenetres/fenetres_qt.h"
#include "app/fenetres/fiches_suivies.h"
#include "app/fenetres/skins_application.h"
#include "clientserver/session/ks_client.h"
#include "i18n/dictionnaire.h"
#include "platform/application_plateforme.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/modules.h"
#include "platform/interface_utilisateur.h"
#include "ui/controls/hints.h"
#include "ui/dialogs/formes/editer_traduction.h"
#include "ui/dialogs/patience/patience.h"
#include "ui/dialogs/patience/progression.h"
#include "ui/texte_qt.h"

TV_DEFINIR_CLASSE(TApplicationZR, TApplicationCommuneCalvane)

namespace {

// How often, once the loop is asked to end, a modal box opened meanwhile is looked for.
constexpr int kIntervalleFinFenetresMs = 50;

}  // namespace

TApplicationZR::TApplicationZR() = default;
TApplicationZR::~TApplicationZR() = default;

void TApplicationZR::Initialiser() {
    if (NiveauInitialisation == 0) {
        Identite = IdentiteServeurHttp();
        DefinirFournisseurVersionApplication(VersionProgramme);
        NomApplication = LibelleVersion(Identite, false, 1);
    }
    const bool premier = NiveauInitialisation == 0;
    // With a window: the skinned message boxes and wait windows installed (with the protocol trace window),
    // and the desktop layer (the list of skin sets and the hint manager) made, before the inherited steps.
    const bool fenetre = premier && ProgrammeAvecFenetre();
    if (fenetre) {
        InstallerServicesFenetre();
        AssurerBureau();
    }
    TApplicationCommuneCalvane::Initialiser();
    if (premier) {
        // The family colours' display values, reset at every opening and closing of a base.
        InstallerValeursAffFamille();
        if (fenetre) {
            DeclarerImages();
            InitialiserSkins();
            InitialiserBulles();
            // Every wait window of the program is drawn with set 1.
            DefinirDonneesSkinPatience(DonneesSkin(1));
            SuivreFinDeSession();
        }
        if (fenetre && FenetrePatience == nullptr) {
            std::string texte;
            Traduire("VelFichierChargementEnCours", texte);
            FenetrePatience = std::make_unique<TKSSkinPatience>(nullptr, DonneesSkinPatience(),
                                                                OptionPatience(KSPOPourcentageProgression),
                                                                TexteQtCp1252(texte));
            DefinirFenetrePatienceGlobale(FenetrePatience.get());
        }
        DefinitionImpression = ClasseDefinitionImpression()();
        DefinitionImpression->Operation1();
    }
}

namespace {

// The session manager's order to end (after the save of a log-out) comes as a Quit event sent to the
// application object: the program ends in its usual order, the session's end its cause. Left to Qt, the event
// would close the windows one by one, and the main window's close would name itself the cause (or ask a
// question that nobody is there to answer while publishing).
class TFiltreFinDeSession : public QObject {
  public:
    explicit TFiltreFinDeSession(std::function<void()> Terminer) : terminer_(std::move(Terminer)) {}
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Objet != QCoreApplication::instance() || Evenement->type() != QEvent::Quit) return false;
        DefinirCauseArretProgramme("fin de la session du bureau");
        terminer_();
        return true;
    }

  private:
    std::function<void()> terminer_;
};

}  // namespace

void TApplicationZR::SuivreFinDeSession() {
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (gui == nullptr || FinDeSession_) return;
    // The end of the desktop session (log-out: the save that commits data, or the session manager's order to
    // end) ends the main loop: the shutdown then runs in its usual order, as after the quit command. The
    // filter and the connections go with their object at Finaliser.
    const auto terminer = [] {
        if (auto* plateforme = plateforme::TApplicationPlateforme::Instance()) plateforme->Terminer();
    };
    FinDeSession_ = std::make_unique<TFiltreFinDeSession>(terminer);
    gui->installEventFilter(FinDeSession_.get());
    QObject::connect(gui, &QGuiApplication::commitDataRequest, FinDeSession_.get(),
                     [terminer](QSessionManager&) {
                         DefinirCauseArretProgramme("fin de la session du bureau");
                         terminer();
                     });
    QObject::connect(gui, &QCoreApplication::aboutToQuit, FinDeSession_.get(), terminer);
    // However the loop is asked to end (a stop signal, the session's end, the quit command), a modal box or
    // a wait open at that moment runs a loop nested in the main loop, which would keep the program waiting
    // for a user who is not there: the secondary windows are ended (modal ones cancelled, waits
    // interrupted) so that the nested loops unwind and the main loop stops; a box that the code after them
    // opens meanwhile is ended in turn, until Finaliser.
    if (auto* plateforme = plateforme::TApplicationPlateforme::Instance()) {
        QObject* contexte = FinDeSession_.get();
        plateforme->SetSurTerminer([contexte] {
            FermerToutesFenetresQt();
            auto* relance = new QTimer(contexte);
            QObject::connect(relance, &QTimer::timeout, contexte, [] {
                if (QApplication::activeModalWidget() != nullptr) FermerToutesFenetresQt();
            });
            relance->start(kIntervalleFinFenetresMs);
        });
    }
}

void TApplicationZR::Finaliser() {
    if (NiveauInitialisation == 1) {
        if (FinDeSession_ != nullptr)
            if (auto* plateforme = plateforme::TApplicationPlateforme::Instance())
                plateforme->SetSurTerminer(nullptr);
        FinDeSession_.reset();
        // Hints off: a hint still shown goes before the manager; the pop-up windows still open are closed.
        if (Bureau_ != nullptr)
            if (THintManager* bulles = Bureau_->GestionnaireBulles()) bulles->Cacher();
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
            while (QWidget* popup = QApplication::activePopupWidget())
                if (!popup->close()) break;
        // Progress never reaches a window being destroyed: it is taken away first, and the window goes
        // before the skin sets of the desktop layer.
        if (FenetrePatience != nullptr) {
            if (FenetrePatienceGlobale() == FenetrePatience.get()) DefinirFenetrePatienceGlobale(nullptr);
            FenetrePatience.reset();
        }
        if (Bureau_ != nullptr && DonneesSkinPatience() == Bureau_->DonneesSkin(1))
            DefinirDonneesSkinPatience(nullptr);
        if (Bureau_) Bureau_->Liberer();
        Bureau_.reset();
        DefinitionImpression.reset();
    }
    TApplicationCommuneCalvane::Finaliser();
}

std::string TitreDeDescription(const std::string& Texte) {
    static const std::string marque = "\r\n  Titre = '";
    std::size_t i = Texte.find(marque);
    if (i == std::string::npos) return {};
    i += marque.size();
    if (i < Texte.size() && Texte[i] == ' ') ++i;
    std::string titre;
    const std::size_t n = Texte.size();
    for (;;) {
        while (i < n && Texte[i] != '\'')
            titre += Texte[i++];
        if (i >= n) return {};
        ++i;  // the closing quote
        if (i < n && Texte[i] == '\r') return titre;
        if (i >= n || Texte[i] != '#') return {};
        ++i;
        unsigned code = 0;
        bool chiffre = false;
        while (i < n && Texte[i] != '\'') {
            if (Texte[i] < '0' || Texte[i] > '9') return {};
            code = code * 10 + static_cast<unsigned>(Texte[i] - '0');
            if (code > 255) return {};
            chiffre = true;
            ++i;
        }
        if (i >= n || !chiffre) return {};
        titre += static_cast<char>(code);
        ++i;  // the quote that opens the next run
    }
}

void TApplicationZR::LireTitreDialogue(const std::string& NomDialogue, std::string& Titre) {
    Titre.clear();
    try {
        const auto description = plateforme::TrouverRessource(
            plateforme::FindResourceHInstance(plateforme::HInstance()), "DFM", NomDialogue);
        if (description) Titre = TitreDeDescription(*description);
    } catch (const std::exception&) {
        Titre.clear();
    }
}

void TApplicationZR::EditerTraduction(const std::string& NomDialogue) {
    if (NomDialogue.empty() || !ProgrammeAvecFenetre()) return;
    EditerTraductionDialogue(QString::fromStdString(NomDialogue), DonneesSkinPatience());
}

TApplicationZR* TApplicationZR::Instance() {
    return ObtenirApplicationZR();
}

TApplicationZR* ObtenirApplicationZR() {
    return ObtenirApplicationComme<TApplicationZR>();
}

void TApplicationZR::TLibererBureau::operator()(TBureauApplication* Bureau) const {
    delete Bureau;
}

TBureauApplication& TApplicationZR::AssurerBureau() {
    if (!Bureau_) {
        TBureauApplication::THote hote;
        hote.NomApplication = [this] { return NomApplication; };
        hote.FenetrePrincipale = [this] { return FenetrePrincipale; };
        Bureau_.reset(new TBureauApplication(std::move(hote)));
    }
    return *Bureau_;
}

void TApplicationZR::InitialiserSkins() {
    const std::string fichier = TrouverFichierSkin(
        plateforme::DossierProgramme(), plateforme::CheminExecutable(), LecteurReglageSkinUtilisateur(), [] {
            std::string message;
            Traduire("ApplicationZRSkinFileAbsent", message);
            plateforme::AfficherMessage(1, message, std::string(), plateforme::GM_InformationOuConfirmation,
                                        plateforme::BM_Ok);
        });
    AssurerBureau().InitialiserSkins(fichier);
}

void TApplicationZR::InitialiserBulles() {
    AssurerBureau().InitialiserBulles();
}

void TApplicationZR::DeclarerImages() {
    AssurerBureau().DeclarerImages();
}

void TApplicationZR::ColorerSkinsDemarrage() {
    if (!Bureau_) return;
    Bureau_->ColorerJeu(0, JeuCouleursPrincipal());
    Bureau_->ColorerJeu(1, JeuCouleursSecondaire());
}

TKSbsSkinData* TApplicationZR::DonneesSkin(int Indice) const {
    return Bureau_ ? Bureau_->DonneesSkin(Indice) : nullptr;
}

bool TApplicationZR::CopierJeuCouleursSkin(int Indice, TJeuxCouleurs& Jeu) const {
    return Bureau_ && Bureau_->CopierJeuCouleursSkin(Indice, Jeu);
}

void TApplicationZR::AppliquerSkin(QWidget* Fiche, int Indice) const {
    if (Bureau_) Bureau_->AppliquerSkin(Fiche, Indice);
}

QImage* TApplicationZR::ImageSkin(const std::string& Nom, int Indice) const {
    return Bureau_ ? Bureau_->ImageSkin(Nom, Indice) : nullptr;
}
