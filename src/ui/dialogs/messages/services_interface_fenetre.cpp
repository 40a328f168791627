#include "ui/dialogs/messages/services_interface_fenetre.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "platform/non_detruit.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/dialogs/boite_dialogue.h"
#include "ui/dialogs/formes/fenetre_attente_message.h"
#include "ui/dialogs/messages/file_boites_message.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/dialogs/messages/procedures_skin.h"
#include "ui/dialogs/messages/regles_message_krn.h"
#include "ui/dialogs/patience/fenetre_attente_patience.h"
#include "ui/dialogs/patience/progression.h"
#include "ui/texte_qt.h"

// The button set goes to the toolkit's entries as it is: the platform's bit of the default "Non" is theirs.
static_assert(kBoutonNonParDefaut == plateforme::BM_NonParDefaut);

namespace {

// For the length of a question the program asks by itself: the first dialog box shown meanwhile is its box.
// Such a box shows up unasked where the pointer may be, often in the place of the box of an earlier question
// (the next table's, or a newer base's once the older one's closed): its buttons take no press made before
// it showed, nor one within the double-click interval after (bouton_skin.h, ApparitionCommeChangement), so
// that a click aimed at what was there before answers nothing.
class TSuiviQuestion : public QObject {
  public:
    TSuiviQuestion() {
        QCoreApplication::instance()->installEventFilter(this);
        Pile().push_back(this);
    }
    ~TSuiviQuestion() override { std::erase(Pile(), this); }
    TSuiviQuestion(const TSuiviQuestion&) = delete;
    TSuiviQuestion& operator=(const TSuiviQuestion&) = delete;

    static std::vector<TSuiviQuestion*>& Pile() {
        static std::vector<TSuiviQuestion*> pile;
        return pile;
    }
    QPointer<QWidget> Boite;

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Evenement->type() == QEvent::Show && Boite == nullptr)
            if (auto* boite = dynamic_cast<TKSCustomBoiteDeDialogue*>(Objet);
                boite != nullptr && boite->isWindow()) {
                Boite = boite;
                QCoreApplication::instance()->removeEventFilter(this);
                for (int i = KSBAucun + 1; i < kNombreBoutonsBD; ++i)
                    if (TKSbsSkinButton* b = boite->Bouton(static_cast<TKSBDBouton>(i))) {
                        b->ClicSelonLegendeVue = true;
                        b->ApparitionCommeChangement = true;
                    }
            }
        return false;
    }
};

}  // namespace

QWidget* QuestionSansCommandeAffichee() {
    const std::vector<TSuiviQuestion*>& pile = TSuiviQuestion::Pile();
    for (auto s = pile.rbegin(); s != pile.rend(); ++s)
        if ((*s)->Boite != nullptr && (*s)->Boite->isVisible()) return (*s)->Boite;
    return nullptr;
}

TServicesInterfaceFenetre::TServicesInterfaceFenetre() = default;
TServicesInterfaceFenetre::~TServicesInterfaceFenetre() = default;

bool TServicesInterfaceFenetre::SurLeFilPrincipal() {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    return application != nullptr && QThread::currentThread() == application->thread();
}

void TServicesInterfaceFenetre::PlanifierFileAuRepos() {
    if (Repos_ == nullptr) {
        Repos_ = std::make_unique<QTimer>();
        Repos_->setSingleShot(true);
        Repos_->setInterval(0);
        QObject::connect(Repos_.get(), &QTimer::timeout, [] {
            if (NombreMessagesEnAttente() > 0) AfficherMessagesEnAttente();
            ExecuterBoitesEnAttente();
        });
    }
    Repos_->start();
}

int TServicesInterfaceFenetre::AfficherMessage(const plateforme::TDemandeMessage& Demande) {
    if (!SurLeFilPrincipal()) return SansEcran_.AfficherMessage(Demande);
    std::unique_ptr<TSuiviQuestion> suivi =
        Demande.SansCommande ? std::make_unique<TSuiviQuestion>() : nullptr;
    const int r = ::AfficherMessage(
        Demande.Afficher != 0, Demande.Texte, Demande.Titre, static_cast<std::uint8_t>(Demande.Genre),
        static_cast<std::uint8_t>(Demande.Boutons), static_cast<QWidget*>(Demande.ControleHeberge), 0, 0,
        nullptr, Demande.Immediat);
    // Queued, or shown at once while others were queued meanwhile (their turn came while it showed): the
    // queues are worked off at the next idle moment.
    if (Demande.Afficher != 0) PlanifierFileAuRepos();
    return r;
}

int TServicesInterfaceFenetre::AfficherMessageAvecDelai(const plateforme::TDemandeMessage& Demande,
                                                        int DelaiMs) {
    if (!SurLeFilPrincipal()) return SansEcran_.AfficherMessageAvecDelai(Demande, DelaiMs);
    ::AfficherMessageAvecDelai(Demande.Texte, Demande.Titre, DelaiMs,
                               static_cast<std::uint8_t>(Demande.Genre),
                               static_cast<std::uint8_t>(Demande.Boutons), nullptr, Demande.Immediat);
    if (!Demande.Immediat) PlanifierFileAuRepos();
    return plateforme::MR_Aucun;
}

void TServicesInterfaceFenetre::ActualiserProgression(const std::string& Texte, int Valeur, int Maximum,
                                                      bool Afficher) {
    if (!SurLeFilPrincipal()) return SansEcran_.ActualiserProgression(Texte, Valeur, Maximum, Afficher);
    ::ActualiserProgression(TexteQtCp1252(Texte), Valeur, Maximum, Afficher);
}

void TServicesInterfaceFenetre::AfficherProgression(const std::string& Texte) {
    if (!SurLeFilPrincipal()) return SansEcran_.AfficherProgression(Texte);
    ::AfficherProgression(QApplication::activeWindow(), TexteQtCp1252(Texte));
}

void TServicesInterfaceFenetre::MasquerProgression() {
    if (!SurLeFilPrincipal()) return SansEcran_.MasquerProgression();
    ::MasquerProgression();
}

std::unique_ptr<plateforme::IFenetreAttente> TServicesInterfaceFenetre::CreerFenetreAttente(
    plateforme::EGenreFenetreAttente Genre, const std::string& Texte, std::uint32_t Options) {
    if (!SurLeFilPrincipal()) return SansEcran_.CreerFenetreAttente(Genre, Texte, Options);
    if (Genre == plateforme::EGenreFenetreAttente::Message)
        return std::make_unique<TFenetreAttenteMessage>(Texte);
    return std::make_unique<TFenetreAttentePatience>(Texte, Options);
}

void InstallerServicesInterfaceFenetre(const QString& CheminProgramme) {
    static plateforme::TNonDetruit<TServicesInterfaceFenetre> services;
    InitialiserMessagesKrn(CheminProgramme);
    InstallerProceduresMessageSkin();
    ProcedureExecuterAvecPatience = &ExecuterAvecPatienceSkin;
    plateforme::DefinirServicesInterface(&*services);
}
