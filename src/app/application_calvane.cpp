/*
 * Implements the application object's lifecycle: its lazy creation through ClasseApplication, its
 * two-step construction, and Executer's fixed run of Initialiser, BouclerMessages and Finaliser.
 * Each of those three steps has its own try block, so one failing does not skip the next. The
 * platform application supplies the loop. Initialiser installs the idle step and the exception
 * handler on it, and the matching Finaliser removes them. Forms handed to CreerFiche live in
 * Fiches_ until freed, last created first. JournaliserTexte writes the exceptions Executer catches
 * from its steps, except EArretDemarrage.
 */
#include "app/application_calvane.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "app/service_nt_calvane.h"
#include "foundation/parameters/custom_parametre.h"
#include "foundation/services/services_application.h"
#include "foundation/text/chaine_unicode.h"
#include "platform/application_plateforme.h"
#include "platform/files/dossier_programme.h"
#include "platform/interface_utilisateur.h"
#include "platform/signal_arret.h"

TV_DEFINIR_CLASSE(TApplicationCalvane, TObjetAbonne)
TV_DEFINIR_CLASSE(TInstanceApplicationCalvane, TClasseFinalisable)

TClasseApplication ClasseApplication = nullptr;

namespace {

// The single application object, held through this raw pointer from Instance until
// TInstanceApplicationCalvane::Finaliser deletes it. ApplicationExiste reads it without creating
// anything.
TApplicationCalvane* application_ = nullptr;

// The executable's file name without its folder and last extension: "/opt/app/serveur.bin" gives
// "serveur", and "a.b.c" gives "a.b". A leading dot is kept, so ".serveur" stays whole.
std::string NomExecutable() {
    std::string nom = plateforme::CheminExecutable();
    const std::size_t barre = nom.rfind('/');
    if (barre != std::string::npos) nom.erase(0, barre + 1);
    const std::size_t point = nom.rfind('.');
    if (point != std::string::npos && point > 0) nom.erase(point);
    return nom;
}

// Empty without the platform application, so AfterConstruction then decides the service mode from
// no argument at all.
std::vector<std::string> LigneDeCommande() {
    if (auto* plateforme = plateforme::TApplicationPlateforme::Instance())
        return plateforme->LigneDeCommande();
    return {};
}

// Reads the text byte by byte, with suite counting the continuation bytes the last lead byte
// announced. For CP1252 "é" (0xE9) followed by "x", 0xE9 announces two bytes and "x" is not of the
// form 10xxxxxx, so the answer is false; the pair 0xC3 0xA9 passes. A text that ends while bytes
// are still awaited is not UTF-8.
bool EstUtf8(const std::string& texte) {
    std::size_t suite = 0;
    for (const char c : texte) {
        const auto o = static_cast<unsigned char>(c);
        if (suite > 0) {
            if ((o & 0xC0) != 0x80) return false;
            --suite;
        } else if (o >= 0xF0 && o <= 0xF4) {
            suite = 3;
        } else if (o >= 0xE0) {
            suite = 2;
        } else if (o >= 0xC2 && o < 0xE0) {
            suite = 1;
        } else if (o >= 0x80) {
            // A continuation byte with no lead before it, or the leads 0xC0 and 0xC1.
            return false;
        }
    }
    return suite == 0;
}

}  // namespace

void JournaliserTexte(const std::string& Texte) {
    // The program's texts are CP1252; an exception's message may already be UTF-8.
    std::string utf8 = Texte;
    // Pure ASCII also passes the check and is written unchanged.
    if (!EstUtf8(Texte)) {
        try {
            // A failed conversion leaves utf8 holding the original bytes, so the line is still
            // written.
            utf8 = TChaineUnicode::AnsiVersUTF8(Texte, 1252);
        } catch (const std::exception&) {
        }
    }
    std::fprintf(stderr, "%s\n", utf8.c_str());
    // Each line reaches the stream as soon as it is written, not at exit.
    std::fflush(stderr);
}

void LeverTranstypageApplication() {
    throw EInvalidCast();
}

// The service object exists from construction on, so the service setters may run before
// AfterConstruction.
TApplicationCalvane::TApplicationCalvane()
    : NomApplication(NomExecutable()), ServiceNT(std::make_unique<TServiceNTCalvane>()) {}

TApplicationCalvane::~TApplicationCalvane() {
    // Forms still owned (an application destroyed without its Finaliser) go first, last created first.
    while (!Fiches_.empty())
        Fiches_.pop_back();
    ServiceNT.reset();
}

// Runs from Instance after construction, where virtual calls reach the most derived class. The
// identity is set before the command line is read.
void TApplicationCalvane::AfterConstruction() {
    DefinirIdentiteService();
    ServiceNT->DeterminerModeService(LigneDeCommande());
}

void TApplicationCalvane::AfficherMessage(const std::string& /*Titre*/, const std::string& Texte) {
    plateforme::AfficherMessage(1, Texte, "", plateforme::GM_Information, plateforme::BM_Ok, nullptr, 0, 0, 0,
                                true);
}

void TApplicationCalvane::AfficherRapport(const std::string& /*Titre*/, const std::string& Texte) {
    plateforme::AfficherMessage(1, Texte, "", plateforme::GM_Information, plateforme::BM_Ok, nullptr, 0, 0, 0,
                                true);
}

void TApplicationCalvane::LireTitreDialogue(const std::string& /*NomDialogue*/, std::string& Titre) {
    Titre.clear();
}

TObject* TApplicationCalvane::CreerFiche(std::unique_ptr<TObject> Fiche) {
    if (Fiche == nullptr) return nullptr;
    Fiches_.push_back(std::move(Fiche));
    return Fiches_.back().get();
}

// Looks the pointer up among the owned forms; an unknown or already freed pointer is ignored.
void TApplicationCalvane::LibererFiche(TObject* Fiche) {
    const auto it =
        std::find_if(Fiches_.begin(), Fiches_.end(), [Fiche](const auto& f) { return f.get() == Fiche; });
    if (it == Fiches_.end()) return;
    // Out of the list first: a destructor that asks for the list does not see a form half destroyed.
    std::unique_ptr<TObject> fiche = std::move(*it);
    // The form is destroyed when fiche goes out of scope, after the erase.
    Fiches_.erase(it);
}

// Raw pointers for reading only; ownership stays with the application.
std::vector<TObject*> TApplicationCalvane::Fiches() const {
    std::vector<TObject*> fiches;
    for (const auto& f : Fiches_)
        fiches.push_back(f.get());
    return fiches;
}

void InterrompreDemarrageSiArret() {
    if (plateforme::SignalArretRecu()) throw EArretDemarrage();
}

// A failed start still reaches the loop, which ends at once because Terminer was called, and then
// Finaliser. The base Initialiser counts before anything can fail, and Finaliser always
// decrements, so the counter returns to 0 either way.
void TApplicationCalvane::Executer() {
    try {
        Initialiser();
    } catch (const EArretDemarrage&) {
        // A stop requested during the start: no failure; the loop is already asked to end (or is now).
        if (auto* plateforme = plateforme::TApplicationPlateforme::Instance()) plateforme->Terminer();
    } catch (...) {
        // The failure is recorded in the exit code, logged with the exception's text, and the loop
        // is told to stop before it starts.
        SignalerEchec();
        JournaliserTexte("D\xE9marrage interrompu : " + plateforme::TexteException(std::current_exception()));
        if (auto* plateforme = plateforme::TApplicationPlateforme::Instance()) plateforme->Terminer();
    }
    try {
        // After Terminer, Termine is already true, so only the kind-0 pass after the loop runs.
        BouclerMessages();
    } catch (...) {
        JournaliserTexte(plateforme::TexteException(std::current_exception()));
    }
    try {
        Finaliser();
    } catch (...) {
        JournaliserTexte(plateforme::TexteException(std::current_exception()));
    }
}

void TApplicationCalvane::Initialiser() {
    // The post-increment tests the old value, so only the call taking the counter from 0 to 1 goes
    // on; later calls only count. The counter rises even without the platform application.
    if (NiveauInitialisation++ != 0) return;
    auto* plateforme = plateforme::TApplicationPlateforme::Instance();
    if (plateforme == nullptr) return;
    // The callback captures this, so Finaliser removes it before the application object goes.
    plateforme->SetSurRepos([this](bool& Done) { SurRepos(this, Done); });
    // The loop's exception handler: the message of the exception, as the platform's default handler shows it.
    plateforme->SetGestionnaireException(
        [this](std::exception_ptr e) { AfficherMessage("", plateforme::TexteException(e)); });
    // Runs last, once the idle step and the exception handler are in place.
    DemarrerModeService();
}

// Acts only at level 1, the call matching the outermost Initialiser. When one of its steps throws,
// the counter is decremented before rethrowing, so a failure does not leave the level stuck; the
// decrement at the end covers every other path, once per call.
void TApplicationCalvane::Finaliser() {
    auto* plateforme = plateforme::TApplicationPlateforme::Instance();
    if (NiveauInitialisation == 1 && plateforme != nullptr) {
        try {
            ArreterModeService();
            ServiceNT->Description.clear();
            plateforme->SetSurRepos(nullptr);
            plateforme->SetGestionnaireException(nullptr);
            // The loop reads back() afresh each turn, so forms go last created first.
            while (!Fiches_.empty())
                LibererFiche(Fiches_.back().get());
        } catch (...) {
            --NiveauInitialisation;
            throw;
        }
    }
    --NiveauInitialisation;
}

void TApplicationCalvane::BouclerMessages() {
    auto* plateforme = plateforme::TApplicationPlateforme::Instance();
    if (plateforme == nullptr) return;
    // Runs the kind-0 services each time the queue is found empty, before the dispatcher waits.
    plateforme->SetSurFileVide([] { TServicesApplication::Executer(0); });
    while (!plateforme->Termine())
        plateforme->TraiterUnMessage();
    plateforme->SetSurFileVide(nullptr);
    // After the loop, with the callback removed: one last kind-0 pass, then every service is
    // deactivated so that none runs afterwards.
    TServicesApplication::Executer(0);
    TServicesApplication::DesactiverTout();
}

void TApplicationCalvane::SurRepos(TObject* Sender, bool& Done) {
    // While Actif is false nothing runs, not even the kind-1 services. Done goes through to
    // SurReposApplication, which may set it false.
    if (!Actif) return;
    if (SurReposApplication) SurReposApplication(Sender, Done);
    TServicesApplication::Executer(1);
}

void TApplicationCalvane::DemarrerModeService() {
    if (ServiceNT->ModeService) ServiceNT->Demarrer();
}

void TApplicationCalvane::ArreterModeService() {
    // Outside service mode there is no dispatcher to stop, and the exit code is left untouched.
    if (!ServiceNT->ModeService) return;
    // A dispatcher that could not reach the service manager ends the program with a failure.
    if (ServiceNT->Arreter() != 0) SignalerEchec();
}

bool TApplicationCalvane::InstallerService() {
    return TServiceControlManager::InstallerService(*ServiceNT);
}

bool TApplicationCalvane::SupprimerService() {
    return TServiceControlManager::SupprimerService(*ServiceNT);
}

std::int32_t TApplicationCalvane::EtatServiceWindows() {
    return TServiceControlManager::EtatService(ServiceNT->NomService);
}

void TApplicationCalvane::SetNomService(const std::string& Valeur) {
    ServiceNT->NomService = Valeur;
}

void TApplicationCalvane::SetNomAffichageService(const std::string& Valeur) {
    ServiceNT->NomAffichage = Valeur;
}

void TApplicationCalvane::SetDescriptionService(const std::string& Valeur) {
    ServiceNT->Description = Valeur;
}

void TApplicationCalvane::SetParametresService(const std::vector<std::string>& Valeur) {
    ServiceNT->Parametres = Valeur;
}

bool TApplicationCalvane::EnModeService() const {
    return ServiceNT->ModeService;
}

// ---------------------------------------------------------------------------------------------------------

TApplicationCalvane* TInstanceApplicationCalvane::Instance() {
    // The check of ClasseApplication comes before any registration, so a missing class registers
    // nothing and the next call tries again.
    if (application_ == nullptr) {
        if (ClasseApplication == nullptr)
            throw std::logic_error(
                "ClasseApplication n'est pas d\xE9"
                "fini");
        // Registered first, so that the application object is freed before the services it subscribed to.
        TClasseFinalisable::Enregistrer<TInstanceApplicationCalvane>();
        std::unique_ptr<TApplicationCalvane> application = ClasseApplication();
        // application_ is set before AfterConstruction, so code it runs that calls
        // ObtenirApplication gets this object rather than creating another.
        application_ = application.release();
        application_->AfterConstruction();
    }
    return application_;
}

void TInstanceApplicationCalvane::Finaliser() {
    TApplicationCalvane* application = application_;
    // The reference is cleared before the delete, so ApplicationExiste answers false during the
    // destruction.
    application_ = nullptr;
    delete application;
}

TApplicationCalvane* ObtenirApplication() {
    return TInstanceApplicationCalvane::Instance();
}

// Creates nothing and never throws, unlike ObtenirApplication.
bool ApplicationExiste() noexcept {
    return application_ != nullptr;
}
