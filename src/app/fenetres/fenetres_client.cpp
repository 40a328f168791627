#include "app/fenetres/fenetres_client.h"

#include "app/fenetres/ecran_licence.h"
#include "app/fenetres/fenetres_qt.h"
#include "clientserver/codec/trace_protocole.h"
#include "i18n/dictionnaire.h"
#include "platform/application_plateforme.h"
#include "platform/interface_utilisateur.h"
#include "ui/dialogs/messages/services_interface_fenetre.h"
#include "ui/lists/saisie_en_cours.h"

namespace {

bool ApplicationSeTermine() {
    const plateforme::TApplicationPlateforme* application = plateforme::TApplicationPlateforme::Instance();
    return application == nullptr || application->Termine();
}

}  // namespace

TFenetresClientQt::TFenetresClientQt(TKSbsSkinData* Skin, TEcranLicence* Login)
    : Skin_(Skin), Login_(Login) {}

TFenetresClientQt::~TFenetresClientQt() = default;

void TFenetresClientQt::AfficherAttenteRequete() {
    if (Attente_ != nullptr) return;
    std::string texte;
    Traduire("EcrNetClientTraitementServeur", texte);
    Attente_ = std::make_unique<plateforme::TKSSkinPatience>(nullptr, Skin_, plateforme::PO_Infinie, texte);
    Attente_->Afficher();
}

void TFenetresClientQt::MasquerAttenteRequete() {
    if (Attente_ == nullptr) return;
    Attente_->Masquer();
    Attente_.reset();
}

void TFenetresClientQt::FermerFenetresSecondaires() {
    if (ApplicationSeTermine()) return;
    TerminerSaisie(true);
    // The link is lost: a box shown closes unanswered (a question of the program's own then takes its
    // setting's answer).
    FermerToutesFenetresQt();
}

bool TFenetresClientQt::FenetresAFermer() {
    const bool saisie = TerminerSaisie(true);
    // The program's own question on a base read stays: another client's exclusive mode answers nothing of it
    // (a release that reads the base again closes it, the newer read being asked about in turn).
    const bool fenetres = FermerToutesFenetresQt(nullptr, QuestionSansCommandeAffichee());
    return saisie || fenetres;
}

void TFenetresClientQt::ActualiserLogin() {
    if (Login_ != nullptr) Login_->Actualiser();
}

void TFenetresClientQt::AfficherSuiviConnexions() {
    AfficherFicheProtocole();
}
