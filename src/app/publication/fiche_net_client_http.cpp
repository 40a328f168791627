#include "app/publication/fiche_net_client_http.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <optional>
#include <tuple>
#include <utility>

#include "app/application_zr_base.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fermer_base.h"
#include "app/publication/journal_connexion.h"
#include "app/publication/machine_etats_client.h"
#include "app/reglages_saisis.h"
#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/trace_simple.h"
#include "clientserver/data/net_base.h"
#include "clientserver/data/net_fichier.h"
#include "clientserver/data/net_xi.h"
#include "clientserver/dataclient/application_reseau.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "clientserver/session/ks_client.h"
#include "clientserver/userbase/gardien_administrateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "dataengines/xi/verrou_xi.h"
#include "dataengines/xi/xi.h"
#include "foundation/results/erreur.h"
#include "foundation/results/puits_erreurs.h"
#include "foundation/system/version.h"
#include "foundation/text/majuscules_ascii.h"
#include "foundation/trace/traceur_format.h"
#include "i18n/dictionnaire.h"
#include "platform/files/magasin_reglages.h"
#include "platform/heure_locale.h"
#include "platform/interface_utilisateur.h"
#include "platform/streams/flux_memoire.h"
#include "platform/text/texte_cp1252.h"
#include "platform/text/valeurs_reglages.h"
#include "timetable/access/protections.h"
#include "timetable/global/autorisations.h"
#include "timetable/global/fiche_globales.h"

namespace {

constexpr const char* kDernierCode = "Dernier Code Utilisateur";

std::string Traduction(const char* Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return texte;
}

// "dd/MM/yyyy hh:mm:ss" as a comparable key (year, month, day, hours, minutes, seconds); an unreadable text
// is the oldest.
std::tuple<int, int, int, int, int, int> LireDate(const std::string& Texte) {
    int j = 0, m = 0, a = 0, h = 0, n = 0, s = 0;
    if (std::sscanf(Texte.c_str(), "%d/%d/%d %d:%d:%d", &j, &m, &a, &h, &n, &s) < 3) return {};
    return {a, m, j, h, n, s};
}

std::string Maintenant() {
    const std::time_t t = std::time(nullptr);
    const std::tm tm = plateforme::HeureLocale(t);
    char texte[64];
    std::snprintf(texte, sizeof texte, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return texte;
}

using TDate = std::tuple<int, int, int, int, int, int>;

std::string TexteDate(const TDate& Date) {
    const auto [a, m, j, h, n, s] = Date;
    char texte[96];
    std::snprintf(texte, sizeof texte, "%02d/%02d/%04d %02d:%02d:%02d", j, m, a, h, n, s);
    return texte;
}

// The date one second later (the text's own clock: no zone, no change of hour to skip).
TDate SecondeApres(const TDate& Date) {
    using namespace std::chrono;
    const auto [a, m, j, h, n, s] = Date;
    const sys_seconds t =
        sys_days{year{a} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(j)}} + hours{h} +
        minutes{n} + seconds{s + 1};
    const sys_days jour = floor<days>(t);
    const year_month_day ymd{jour};
    const hh_mm_ss<seconds> hms{t - jour};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(hms.hours().count()),
            static_cast<int>(hms.minutes().count()),
            static_cast<int>(hms.seconds().count())};
}

double JoursDepuis1899() {
    return static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;
}

constexpr const char* kDateParDefaut = "5/2/2007 00:00:00";

}  // namespace

void TracerArticlesRefuses(TNetBase& Base, TTraceSimple& Trace) {
    for (std::int32_t i = 0; i < Base.NombreTables(); ++i) {
        const auto* table = dynamic_cast<const TNetXi*>(Base.GetDonnee(i));
        if (table == nullptr || table->NombreArticlesRefuses == 0) continue;
        const std::string etiquette = table->File != nullptr && !table->File->GetExtension().empty()
                                          ? table->File->GetExtension()
                                          : table->Nom;
        Trace.Tracer(
            std::to_string(table->NombreArticlesRefuses) + " article(s) refus\xE9(s) : table " + etiquette,
            1);
    }
}

bool VersionServeurAcceptee(const TypeVersion& Version) {
    return EstVersionEgaleA(Version, 6, 0, 7, 0, 3);
}

TFicheNetClientHttp::TFicheNetClientHttp(std::unique_ptr<TFicheNetClient> Fiche, TEcranClientNouveau& Ecran)
    : fiche_(std::move(Fiche)), ecran_(Ecran), journal_(std::make_unique<TJournalConnexion>()) {
    Registres.SetRacine(std::string(kRacineRegistre) + "Serveur Http");
    ChargerParametresConnexion();
    EffacerErreurs();

    TKsClientDonnees& c = fiche_->ClientDonnees();
    c.SurRequeteActivationTcp = [](TKsClientServeur&) { return true; };
    c.SurConnexionServeur = [this](TKsClientServeur&) { ClientDonneesSurConnexionServeur(); };
    // The server's order of reconnection: the data client logs in again with the kept credentials; the
    // answer is this program's own.
    c.SurReconnexion = [this](TKsClient&) { loginReconnexion_ = true; };
    c.OnVerifierVersionServeur = [this](TKsClient&, const TypeVersion& v) {
        return ClientDonneesVerifierVersionServeur(v);
    };
    // The connection is accepted once the server's version passed: the version asked when the server
    // numbered the connection, or the one of its host record (the data client refuses the others and
    // closes), whichever comes first. The connection number alone accepts nothing.
    c.SurVersionServeurAcceptee = [this](TKsClient&) { ClientDonneesSurVersionServeurAcceptee(); };
    c.SurReceptionHostServeur = [this](TKsClient&, TCommunicationIp&, const std::uint8_t*) -> std::uint8_t {
        ClientDonneesSurReceptionHostServeur(true);
        return 1;
    };
    auto login = c.SurReponseLogin;
    c.SurReponseLogin = [this, login](TKsClient& k, std::uint32_t n, std::int32_t u,
                                      TypeResultatReponseLogin r, TypeStatutConnection s) {
        if (login) login(k, n, u, r, s);
        // The access of the answer to this program's own login (state 26); any other answer is ignored, and
        // so is the guest's, which is refused.
        if (r == LoginOk && ecran_.EtatClient() == 26 && !LoginSaisiDeLInvite(u)) {
            Acces = static_cast<std::uint8_t>(s);
            AppliquerModeConnexion(Acces < 2);
            CalculerAdministrationProfil();
        }
        ClientDonneesSurReponseLogin(static_cast<std::uint8_t>(r), u);
    };
    // The base closed and the read shown under the same take of the tables' lock as the read itself.
    fiche_->AvantLectureBase = [this] {
        // A question still asked about an older read is void now: its box closed, nothing of it decided.
        const bool questionAffichee = QuestionArticlesRefusesAffichee();
        DepasserQuestionsArticlesRefuses();
        if (questionAffichee && Fenetres != nullptr) Fenetres->FermerFenetresSecondaires();
        FermerBase(*fiche_, true);
        BaseRecue = true;
        plateforme::ActualiserProgression(Traduction("EcranVelLectureDeLaBase"), 0, 100, false);
    };
    auto lire = c.SurLireStream;
    c.SurLireStream = [this, lire](TKsClientServeur& k, plateforme::TStream& flux, std::uint8_t genre,
                                   const std::string& code) {
        // The read takes the tables' lock itself, and releases it before a person is asked about the base
        // read (the site answers meanwhile). What follows may change the tables.
        const std::uint64_t lectures = fiche_->LecturesBase();
        if (lire) lire(k, flux, genre, code);
        // Another base read while this one's question showed: that one has been handled in full.
        if (genre == StreamBase && fiche_->LecturesBase() != lectures + 1) return;
        const TEcritureXi ecriture;
        if (genre == StreamBase || genre == StreamInfosUtilisateur) plateforme::MasquerProgression();
        if (genre == StreamBase && fiche_->BaseChargee())
            if (TNetBase* base = NetBaseParIndice(IndiceBaseCourante()))
                TracerArticlesRefuses(*base, TraceEtatsClient());
        ClientDonneesSurLireStream(genre, genre != StreamBase || fiche_->BaseChargee());
    };
    c.SurProgressionStream = [this](TKsClientServeur&, std::uint8_t, std::uint32_t position,
                                    std::uint32_t total) {
        ++Activite;
        const auto borne = [](std::uint32_t v) {
            return static_cast<int>(std::min<std::uint32_t>(v, 0x7FFFFFFF));
        };
        plateforme::ActualiserProgression(std::string(), borne(position), borne(total), false);
    };
    c.SurPreparerStream = [this](TKsClientServeur&, std::uint8_t genre, std::uint32_t,
                                 std::vector<std::uint8_t>& donnees) {
        return ClientDonneesSurPreparerStream(genre, donnees);
    };
    if (TCommunicationTcpClient* tcp = c.CommunicationTcp())
        tcp->SurErreurSocket = [this](TCommunicationTcp& t, TErrorEvent e, int& code) {
            // Every error but a send error closes the socket; nothing is raised.
            if (e != TErrorEvent::eeSend) static_cast<TCommunicationTcpClient&>(t).FermerSocket();
            code = 0;
            ClientDonneesSurErreurSocketTcp(static_cast<int>(e));
        };
    c.SurStreamRefuse = [this](TKsClientServeur&, std::uint8_t genre, const std::string&) {
        plateforme::MasquerProgression();
        if (genre == StreamBase) ClientDonneesSurLireStream(genre, false);
    };
    // With a window, a request that asks for it waits under the request wait window.
    c.OnPreRequeteAuServeur = [this](TKsClient&, std::uint32_t&) {
        if (Fenetres != nullptr && fiche_->ClientDonnees().AfficherAttenteRequete != 0)
            Fenetres->AfficherAttenteRequete();
    };
    c.OnPostRequeteAuServeur = [this](TKsClient&, std::uint32_t&) {
        if (Fenetres != nullptr) Fenetres->MasquerAttenteRequete();
    };
    c.SurDesactivationTcp = [this](TKsClientServeur&) {
        if (Fenetres != nullptr) Fenetres->FermerFenetresSecondaires();
    };
    // An exchange the server leaves unanswered past "Delai Reponse" (a web entry's write among them).
    if (TCommunicationTcpClient* tcp = c.CommunicationTcp())
        tcp->SurServeurMuet = [this](TCommunicationTcpClient&) { ServeurMuet(); };
    c.TraiterDebutRequete = [](TKsClient&) {
        if (ApplicationExiste()) ObtenirApplicationZRBase()->DebutRequete();
    };
    c.TraiterFinRequete = [](TKsClient&) {
        if (ApplicationExiste()) ObtenirApplicationZRBase()->FinRequete();
    };
    c.DeconnexionApplicatif = [this](TKsClientServeur&, std::uint8_t cause, double parametre) {
        ClientDonneesDeconnexionApplicatif(cause, parametre);
    };
    c.SurDeconnexionServeur = [this](TKsClientServeur&) { ClientDonneesSurDeconnexionServeur(); };
    c.SurReceptionMessage = [this](TKsClientServeur&, const std::uint8_t* m) {
        ClientDonneesSurReceptionMessage(std::string(reinterpret_cast<const char*>(m + 33), m[32]));
        return true;
    };
    c.SurChangementModeExclusif = [this](TKsClientServeur& k, bool mode, std::uint8_t,
                                         std::uint32_t connexion) {
        if (connexion == static_cast<TKsClient&>(k).NumeroConnexion()) return;
        const TCommunicationTcpClient* tcp = k.CommunicationTcp();
        ClientDonneesSurChangementModeExclusif(mode, connexion,
                                               tcp != nullptr && tcp->ValiderModeExclusif != 0);
    };
    // The rights queries and the protections read this module's user base and logged-in user.
    BrancherAutorisations(*fiche_);
    BrancherAccesUtilisateurs(fiche_->BaseUtilisateurs());
    fiche_->ApresOrdreUtilisateur = [this](TTableUtilisateurs, std::uint8_t) {
        ClientRecoitOrdreLicenceTcp();
    };
    c.SurReponseDemandeModeExclusif = [this](TKsClient&, std::uint8_t reponse) {
        if (reponse == 0)
            Message(
                "Impossible de passer en mode exclusif pour l'instant. Veuillez r\xE9it\xE9rer votre demande "
                "un "
                "peu plus tard.",
                std::string(), 0);
    };
}

TFicheNetClientHttp::~TFicheNetClientHttp() {
    // The "Base ZR" object database sends over this module's data client: it goes first.
    if (ApplicationExiste())
        if (auto* application = dynamic_cast<TApplicationZRBase*>(ObtenirApplication()))
            application->BaseZR.reset();
    TKsClientDonnees& c = fiche_->ClientDonnees();
    c.SurReconnexion = nullptr;
    c.SurDeconnexionServeur = nullptr;
    c.DeconnexionApplicatif = nullptr;
    c.SurPreparerStream = nullptr;
    if (TCommunicationTcpClient* tcp = c.CommunicationTcp()) {
        tcp->SurErreurSocket = nullptr;
        tcp->SurServeurMuet = nullptr;
    }
    c.SurDesactivationTcp = nullptr;
    c.OnPreRequeteAuServeur = nullptr;
    c.OnPostRequeteAuServeur = nullptr;
    Fenetres = nullptr;
    DesActivationServiceWeb = nullptr;
    fiche_->ApresOrdreUtilisateur = nullptr;
    DebrancherAutorisations();
    ServicesAcces().AdministrateurDuServeur = nullptr;
    ServicesAcces().ProfilAffecte = nullptr;
}

void TFicheNetClientHttp::RemplacerJournal(std::unique_ptr<TJournalConnexion> Journal) {
    if (Journal) journal_ = std::move(Journal);
}

std::string TFicheNetClientHttp::CauseArret() const {
    return causeArret_.empty() ? journal_->DerniereCause() : causeArret_;
}

void TFicheNetClientHttp::ArreterPublication(const std::string& Cause) {
    if (DesActivationServiceWeb) DesActivationServiceWeb();
    journal_->PublicationArretee(Cause);
}

void TFicheNetClientHttp::ChargerParametresConnexion() {
    const std::string racine = Registres.GetRacine();
    Registres.SetRacine(racine + "\\Connexion");
    const auto utilisateur = LireDate(Registres.LireChaineUtilisateur("Derniere Sauvegarde", kDateParDefaut));
    const auto machine = LireDate(Registres.LireChaineMachine("Derniere Sauvegarde", kDateParDefaut));
    const std::int32_t priorite = machine >= utilisateur ? 1 : 0;
    utilisateurLuDabord_ = priorite == 0;
    // Each value by its rule; one that breaks it keeps the default, with a notice that names it. The notice
    // goes to the error sink (the log and journaux/Erreurs) and is kept for the window, with the default
    // that stands in for the value, which a save never writes over it.
    refuses_.clear();
    lus_.clear();
    const auto refuser = [&](const char* Nom, const TRegistre::TValeurLue& Lu, std::string_view Raison,
                             const std::string& Defaut) {
        std::string avis = plateforme::AvisRefusReglage(
            Lu.Fichier + " : " + Registres.GetRacine() + "\\" + Nom, Lu.Texte, Raison,
            "valeur par d\xe9"
            "faut " +
                Defaut);
        SignalerErreurUneFois("Reglages", plateforme::Cp1252VersUtf8(avis));
        refuses_.push_back(TReglageRefuse{Nom, std::move(avis), Defaut, Lu.Fichier});
    };
    // Raison: why the rule refuses a text, empty when it accepts it.
    const auto lire = [&](const char* Nom, std::string (*Raison)(std::string_view),
                          const std::string& Defaut) {
        const std::optional<TRegistre::TValeurLue> v = Registres.LireValeur(Nom, priorite);
        // What this copy holds as read: the value, the default that stands for a missing one, or the text
        // of a refused one (so that any value set in its place is a change).
        lus_[Nom] = v ? v->Texte : Defaut;
        if (!v) return Defaut;
        const std::string raison = Raison(v->Texte);
        if (raison.empty()) return v->Texte;
        refuser(Nom, *v, raison, Defaut);
        return Defaut;
    };
    const auto entier = [&](const char* Nom, std::int32_t Min, std::int32_t Max, std::int32_t Defaut) {
        const std::optional<TRegistre::TValeurLue> v = Registres.LireValeur(Nom, priorite);
        std::int64_t valeur = Defaut;
        if (v && !plateforme::EntierReglage(v->Texte, Min, Max, valeur)) {
            refuser(Nom, *v, "pas un nombre de " + std::to_string(Min) + " \xe0 " + std::to_string(Max),
                    std::to_string(Defaut));
            lus_[Nom] = v->Texte;
        } else {
            lus_[Nom] = std::to_string(valeur);
        }
        return static_cast<std::int32_t>(valeur);
    };
    TKsClientDonnees& c = fiche_->ClientDonnees();
    c.SetAdresseIpServeur(lire(
        kAdresseServeur,
        [](std::string_view t) {
            return plateforme::AdresseReglage(t) ? std::string() : std::string(plateforme::kRegleAdresse);
        },
        c.AdresseIpServeur()));
    c.SetPortTcpServeur(lire(kPortServeur, plateforme::RaisonRefusPort, c.PortTcpServeur()));
    ModeConnexion = static_cast<std::uint8_t>(entier(kModeServeur, 0, 255, 2));
    DelaiReconnexion = entier("Delai Reconnexion", 0, kDelaiMax, kDelaiReconnexionParDefaut);
    DelaiReponse = entier("Delai Reponse", 1, kDelaiMax, kDelaiReponseParDefaut);
    if (TCommunicationTcpClient* tcp = c.CommunicationTcp())
        tcp->DelaiReponseMs = static_cast<std::uint32_t>(DelaiReponse) * 1000u;
    DernierCodeAccepte = Registres.LireChaineUtilisateur(kDernierCode, std::string()).substr(0, 3);
    Registres.SetRacine(racine);
}

void TFicheNetClientHttp::EnregistrerParametresConnexion() {
    const std::string racine = Registres.GetRacine();
    Registres.SetRacine(racine + "\\Connexion");
    TKsClientDonnees& c = fiche_->ClientDonnees();
    // Only the values this copy changed since it read them (or last wrote them) are written: one it holds as
    // it read it stays as the files hold it now, so that what another copy saved meanwhile stays (a window
    // left untouched and closed last puts nothing back). A value its rule refuses (set by code, not read nor
    // typed) is never written: the stored one stays. Nor is the default that stands in for a refused
    // hand-edited value: the file keeps what the administrator wrote there until he sets the value.
    const std::string adresseTenue = c.AdresseIpServeur();
    const std::string portTenu = c.PortTcpServeur();
    const std::string modeTenu = std::to_string(ModeConnexion);
    const bool adresse = Change(kAdresseServeur, adresseTenue) && plateforme::AdresseReglage(adresseTenue) &&
                         AEcrire(kAdresseServeur, adresseTenue);
    const bool port = Change(kPortServeur, portTenu) && plateforme::PortReglage(portTenu) &&
                      AEcrire(kPortServeur, portTenu);
    const bool mode = Change(kModeServeur, modeTenu) && AEcrire(kModeServeur, modeTenu);
    if (!adresse && !port && !mode) {
        Registres.SetRacine(racine);
        return;
    }
    // A refused value kept in the user file, which this reading took first: the machine file's date stays
    // older, so that the next start reads the user file first again (and says the refusal) rather than take
    // the machine file's value for that key without a word.
    const std::string fichierUtilisateur =
        plateforme::FichierReglages(plateforme::EPorteeReglages::Utilisateur);
    const bool garderUtilisateur =
        utilisateurLuDabord_ && std::any_of(refuses_.begin(), refuses_.end(), [&](const TReglageRefuse& r) {
            return r.Fichier == fichierUtilisateur;
        });
    // The dates as the files hold them now. A save's date is never older than either (a file dated ahead
    // of this clock keeps its order), and a date written to the user file alone is newer than the machine
    // file's.
    const TDate dateUtilisateur =
        LireDate(Registres.LireChaineUtilisateur("Derniere Sauvegarde", kDateParDefaut));
    const TDate dateMachine = LireDate(Registres.LireChaineMachine("Derniere Sauvegarde", kDateParDefaut));
    TDate date = std::max(LireDate(Maintenant()), dateUtilisateur);
    date = std::max(date, garderUtilisateur ? SecondeApres(dateMachine) : dateMachine);
    // Both files dated alike make the machine file the one read first. Where the user file is read first
    // now, a value this copy did not change that the user file holds, by its rule, and the machine file holds
    // otherwise, is written to the machine file as the user file holds it now: the next start reads what it
    // would have read without this save, but for this copy's changes.
    std::vector<std::pair<const char*, std::string>> repris;
    if (!garderUtilisateur && dateUtilisateur > dateMachine) {
        const struct {
            const char* Nom;
            bool Ecrit;
            bool (*Regle)(std::string_view);
        } valeurs[] = {
            {kAdresseServeur, adresse, plateforme::AdresseReglage},
            {kPortServeur, port, plateforme::PortReglage},
            {kModeServeur, mode,
             [](std::string_view t) {
                 std::int64_t v = 0;
                 return plateforme::EntierReglage(t, 0, 255, v);
             }},
        };
        for (const auto& v : valeurs) {
            if (v.Ecrit) continue;
            const std::optional<TRegistre::TValeurLue> lu = Registres.LireValeur(v.Nom, 0);
            if (!lu || lu->Fichier != fichierUtilisateur || !v.Regle(lu->Texte)) continue;
            const std::optional<TRegistre::TValeurLue> machine = Registres.LireValeur(v.Nom, 1);
            // Missing from the machine file (or not readable there), the user file's is read anyway.
            if (!machine || machine->Fichier == fichierUtilisateur || machine->Texte == lu->Texte) continue;
            repris.emplace_back(v.Nom, lu->Texte);
        }
    }
    // One read and one replace of each file.
    Registres.DebuterLot();
    if (garderUtilisateur)
        Registres.EcrireChaineUtilisateur("Derniere Sauvegarde", TexteDate(date));
    else
        Registres.EcrireChaine("Derniere Sauvegarde", TexteDate(date));
    if (adresse) Registres.EcrireChaine(kAdresseServeur, adresseTenue);
    if (port) Registres.EcrireChaine(kPortServeur, portTenu);
    if (mode) Registres.EcrireEntier(kModeServeur, ModeConnexion);
    for (const auto& [nom, texte] : repris)
        Registres.EcrireChaineMachine(nom, texte);
    Registres.EnregistrerLot();
    // The person's values and the scopes that took them, for the end; a refusal, for the window too.
    bool machine = true, utilisateur = true;
    std::string raisons;
    for (const TRegistre::TEchecLot& e : Registres.EchecsLot()) {
        (e.Portee == plateforme::EPorteeReglages::Machine ? machine : utilisateur) = false;
        raisons += (raisons.empty() ? "" : "\n") +
                   (plateforme::DejaUtf8(e.Raison) ? e.Raison : plateforme::Cp1252VersUtf8(e.Raison));
    }
    const auto noter = [&](const char* Libelle, const char* Nom, const std::string& Valeur) {
        TReglagesSaisis::Programme().Noter({Traduction(Libelle), Registres.GetRacine(), Nom, Valeur}, machine,
                                           utilisateur);
    };
    if (adresse) noter("EcrParametresClientAdresseIpServeur", kAdresseServeur, adresseTenue);
    if (port) noter("EcrParametresClientPortTcpServeur", kPortServeur, portTenu);
    if (mode) noter("EcrParametresClientConnexionServeur", kModeServeur, std::string());
    if (!raisons.empty() && SurEchecEnregistrement) SurEchecEnregistrement(raisons);
    // What this copy wrote is what it holds as saved: the next save writes it only when it changes again. A
    // save that failed (said by the registry component) is made again by the next one.
    if (!Registres.Echec()) {
        if (adresse) lus_[kAdresseServeur] = adresseTenue;
        if (port) lus_[kPortServeur] = portTenu;
        if (mode) lus_[kModeServeur] = modeTenu;
    }
    Registres.SetRacine(racine);
}

bool TFicheNetClientHttp::DonnerConnexionAuService(std::string& Compte) {
    Compte.clear();
    const std::string racine = Registres.GetRacine();
    Registres.SetRacine(racine + "\\Connexion");
    const TKsClientDonnees& c = fiche_->ClientDonnees();
    const std::string fichierMachine = plateforme::FichierReglages(plateforme::EPorteeReglages::Machine);
    const std::string modeTenu = std::to_string(ModeConnexion);
    const struct {
        const char* Nom;
        std::string Tenue;
        bool Regle;
    } valeurs[] = {
        {kAdresseServeur, c.AdresseIpServeur(), plateforme::AdresseReglage(c.AdresseIpServeur())},
        {kPortServeur, c.PortTcpServeur(), plateforme::PortReglage(c.PortTcpServeur())},
        {kModeServeur, modeTenu, true},
    };
    Registres.DebuterLot();
    for (const auto& v : valeurs) {
        const bool remplacant = std::any_of(refuses_.begin(), refuses_.end(), [&](const TReglageRefuse& r) {
            return r.Nom == v.Nom && r.Fichier == fichierMachine && r.Remplacant == v.Tenue;
        });
        if (!v.Regle || remplacant) continue;
        // One read of the file each (a value its rule accepts is never empty: a missing one differs).
        if (plateforme::LireTexteReglage(plateforme::EPorteeReglages::Machine, Registres.GetRacine(), v.Nom,
                                         std::string()) != v.Tenue)
            Registres.EcrireChaineMachine(v.Nom, v.Tenue);
    }
    Registres.EnregistrerLot();
    const bool ecrit = !Registres.Echec();
    Registres.SetRacine(racine);
    if (!ecrit) {
        // The store's reason names the file (UTF-8); the registry component has said it in the journal.
        const std::string raison = plateforme::MessageEchecReglages();
        Compte = raison.empty() ? fichierMachine +
                                      " n'a pas pu \xeatre \xe9"
                                      "crit"
                                : plateforme::Utf8VersCp1252(raison);
        Compte =
            "Le serveur de donn\xe9"
            "es du service ne peut pas lui \xeatre donn\xe9 : " +
            Compte + ".";
        return false;
    }
    Compte =
        "Serveur de donn\xe9"
        "es du service : " +
        c.AdresseIpServeur() + ", port " + c.PortTcpServeur() + " (" + fichierMachine + ").";
    return true;
}

bool TFicheNetClientHttp::Change(const char* Nom, const std::string& Valeur) const {
    const auto lu = lus_.find(Nom);
    return lu == lus_.end() || lu->second != Valeur;
}

bool TFicheNetClientHttp::AEcrire(std::string_view Nom, const std::string& Valeur) {
    const auto refus =
        std::find_if(refuses_.begin(), refuses_.end(), [&](const TReglageRefuse& r) { return r.Nom == Nom; });
    if (refus == refuses_.end()) return true;
    if (refus->Remplacant == Valeur) return false;
    // Another value than the stand-in: the program's or the administrator's, written from now on.
    refuses_.erase(refus);
    return true;
}

std::string TFicheNetClientHttp::AvisServeurRemplace() const {
    std::string avis;
    if (Fenetres == nullptr) return avis;
    const TKsClientDonnees& c = fiche_->ClientDonnees();
    for (const TReglageRefuse& r : refuses_)
        if ((r.Nom == kAdresseServeur && r.Remplacant == c.AdresseIpServeur()) ||
            (r.Nom == kPortServeur && r.Remplacant == c.PortTcpServeur()))
            avis += "\r\n" + r.Avis;
    return avis;
}

void TFicheNetClientHttp::ReglageChoisi(std::string_view Nom) {
    std::erase_if(refuses_, [&](const TReglageRefuse& r) { return r.Nom == Nom; });
}

void TFicheNetClientHttp::Message(const std::string& Texte, const std::string& Titre, int DelaiMs) {
    // The title goes once, as the title (a headless run writes "title : text").
    plateforme::AfficherMessageAvecDelai(Texte, Titre, DelaiMs, plateforme::GM_Information, 0);
}

bool TFicheNetClientHttp::AttenduEnEtat(std::uint8_t Etat, const std::string& Evenement) {
    if (ecran_.EtatClient() == Etat) return true;
    static const std::string ignore =
        "ignor\xE9"
        "e (\xE9"
        "tat ";
    plateforme::JournaliserLigne(Evenement + " " + ignore + NomEtatClient(ecran_.EtatClient()) + ")");
    return false;
}

void TFicheNetClientHttp::ClientDonneesSurConnexionServeur() {
    ecran_.DeconnexionDemandee = false;
    liaisonEtablie_ = true;
    questionConclue_ = false;
    causeArret_.clear();
    loginReconnexion_ = false;
    ecran_.SetEtatClient(22);
}

bool TFicheNetClientHttp::ClientDonneesVerifierVersionServeur(const TypeVersion& Version) {
    if (VersionServeurAcceptee(Version)) return true;
    ErreurConnexion = true;
    ConnexionRefusee = true;
    const std::string serveur = std::to_string(Version.Majeur) + "." + std::to_string(Version.Mineur) + "." +
                                std::to_string(Version.Release) + "." + std::to_string(Version.Build);
    causeArret_ = cause_arret::VersionRefusee(serveur);
    Message(FormaterTexte(Traduction("EcrNetClientVersionServeurIncompatibleFormat"), {serveur, "6.0.7.2"}),
            Traduction("EcrNetClientConnexionImpossibleTitre"), 5000);
    return false;
}

void TFicheNetClientHttp::ClientDonneesSurVersionServeurAcceptee() {
    // Only the connection just established becomes ready: a new connection number given later in the
    // session, or a version that passes after the host record already accepted the connection, changes
    // nothing.
    if (ecran_.EtatClient() == 22) ecran_.SetEtatClient(23);
}

void TFicheNetClientHttp::ClientDonneesSurReceptionHostServeur(bool Accepte) {
    if (Accepte) {
        // The host record accepts the connection just established; later in the session it keeps the
        // base and the publication. A server that sends it only when asked sends it after the version the
        // opening asks for, once the connection number has made it ready: that one is the opening's own and
        // says nothing; only one received once the base is published is logged.
        if (ecran_.EtatClient() == 22) {
            ecran_.SetEtatClient(23);
        } else if (ecran_.EtatClient() == 30) {
            plateforme::JournaliserLigne("Host du serveur re\xE7u en cours de session (\xE9tat " +
                                         NomEtatClient(ecran_.EtatClient()) + ")");
        }
        return;
    }
    causeArret_ = cause_arret::HoteRefuse();
    ecran_.SetEtatClient(0);
    TKsClientDonnees& c = fiche_->ClientDonnees();
    Message(FormaterTexte(Traduction("VclCommTcpErreurReseauFormat"),
                          {Traduction("VclCommTcpErreurConnexion"), c.AdresseIpServeur()}) +
                "\r\n" + Traduction("EcrNetClientVerifierParametresConnexion") + AvisServeurRemplace(),
            Traduction("EcrNetClientParametresConnexionIncorrects"), 10000);
    c.Desactiver(0, 3, false);
}

void TFicheNetClientHttp::MemoriserCodeAccepte(const std::string& Code) {
    if (Code == DernierCodeAccepte) return;
    DernierCodeAccepte = Code;
    const std::string racine = Registres.GetRacine();
    Registres.SetRacine(racine + "\\Connexion");
    Registres.EcrireChaineUtilisateur(kDernierCode, Code);
    Registres.SetRacine(racine);
}

bool TFicheNetClientHttp::LoginSaisiDeLInvite(std::int32_t Utilisateur) const {
    if (!ecran_.LoginSaisiParUtilisateur || Utilisateur == 0) return false;
    const std::uint8_t* ligne = fiche_->BaseUtilisateurs().UtilisateurLu(Utilisateur);
    return ligne != nullptr &&
           MajusculesAscii(LireChaineCourte(ligne + champs_utilisateur::Code, 3)) == kCodeInvite;
}

void TFicheNetClientHttp::ClientDonneesSurReponseLogin(std::uint8_t Reponse, std::int32_t Utilisateur) {
    // Only the answer to the login this program sent: the one of state 26, or the one the data client sent
    // again on the server's order of reconnection; any other one is logged and ignored.
    static const std::string evenement =
        "R\xE9"
        "ponse de login ";
    const bool reconnexion = loginReconnexion_ && ecran_.EtatClient() != 26;
    loginReconnexion_ = false;
    if (!reconnexion && !AttenduEnEtat(26, evenement + std::to_string(Reponse))) return;
    // Whatever the answer, the login dialog can be used again.
    if (Fenetres != nullptr) Fenetres->ActualiserLogin();
    if (Reponse == LoginOk) {
        causeArret_.clear();
        // Accepted again on the open session: it goes on as it was. Going to 27 or 29 would ask the base
        // again or start the publication a second time. One line for each order the server gives (an
        // order, not a repetition of an outage: not capped).
        if (reconnexion) {
            plateforme::JournaliserLigne(
                "Login accept\xE9 apr\xE8s l'ordre de reconnexion du serveur (\xE9tat " +
                NomEtatClient(ecran_.EtatClient()) + ")");
            return;
        }
        // The guest is no person: whatever was typed, the server's answer says who logged in. Its session
        // ends before anything of the base is asked, and the dialog asks again.
        if (LoginSaisiDeLInvite(Utilisateur)) {
            ecran_.LoginSaisiParUtilisateur = false;
            ecran_.LoginEnvoye = false;
            fiche_->ClientDonnees().Logout(0);
            journal_->Ligne("Login de l'invit\xE9 refus\xE9 (\xE9tat " + NomEtatClient(ecran_.EtatClient()) +
                            ")");
            Message(Traduction("ZrServeurPrincipalNouveauLoginIncorrect"),
                    Traduction("EcrNetClientAccesBaseImpossible"), 10000);
            fiche_->SetProfilServeurConnecte(0);
            ecran_.SetEtatClient(24);
            return;
        }
        // Only a login typed in the login dialog connects its user to the window (and unlocks it); the
        // kept credentials sent again by the data client republish and leave a locked window locked.
        ecran_.ConnecterUtilisateurDuLogin();
        MemoriserCodeAccepte(ecran_.IdentifiantLogin.substr(0, 3));
        ecran_.SetEtatClient(BaseRecue ? 29 : 27);
        return;
    }
    ecran_.LoginSaisiParUtilisateur = false;
    // The server refused the account of the person connected to the window (its kept login sent again):
    // that person is connected no more, and the caption no longer names him.
    ecran_.DeconnecterUtilisateurDuLogin();
    LoginRefuse = Reponse == MotDePasseIncorrect || Reponse == LoginInconnu || Reponse == GroupeInconnu;
    causeArret_ = cause_arret::LoginRefuse(Reponse);
    journal_->Ligne(
        "Login refus\xE9 par le serveur de donn\xE9"
        "es : r\xE9ponse " +
        std::to_string(Reponse) + " (\xE9tat " + NomEtatClient(ecran_.EtatClient()) + ")");
    switch (Reponse) {
        case UtilisateurDejaLogue:
            Message(Traduction("EcrNetClientLoginDejaLogue"), std::string(), 10000);
            break;
        case MotDePasseIncorrect:
        case LoginInconnu:
            Message(Traduction("ZrServeurPrincipalNouveauLoginIncorrect"),
                    Traduction("EcrNetClientAccesBaseImpossible"), 10000);
            // A service has nobody to type them again: its command line's credentials are wrong.
            if (ModeService)
                Message(Traduction("EcrNetClientServiceLoginIncorrect"),
                        Traduction("EcrNetClientAccesBaseImpossible"), 10000);
            break;
        case GroupeInconnu: {
            // The planning the login was for, named before its number is reset below.
            std::int32_t profil = fiche_->ProfilServeurConnecte();
            if (profil == 0) profil = fiche_->ClientDonnees().ParametreLogin();
            const std::string planning = LireNomProfilServeur(fiche_->BaseUtilisateurs(), profil);
            // The user the login named: the typed code, else (no login dialog) the code sent.
            const std::string& code =
                !ecran_.IdentifiantLogin.empty() ? ecran_.IdentifiantLogin : ecran_.CodeLogin;
            Message(FormaterTexte(Traduction("EcrLicencesGroupeInconnu1"), {code, planning}) + "\r\n" +
                        Traduction("EcrLicencesGroupeInconnu2"),
                    Traduction("EcrNetClientAccesBaseImpossible"), 10000);
            break;
        }
        default:
            Message("Login refus\xE9 (" + std::to_string(Reponse) + ")",
                    Traduction("EcrNetClientAccesBaseImpossible"), 10000);
            break;
    }
    if (reconnexion) {
        // Nothing is published for an account the server has just refused; the next accepted login reads
        // the base again. The server is not told of the close: it has no session for this client now
        // (an order of a session would be out of turn).
        FermerBase(*fiche_, false);
        BaseRecue = false;
        ArreterPublication(causeArret_);
    }
    fiche_->SetProfilServeurConnecte(0);
    ecran_.SetEtatClient(24);
}

void TFicheNetClientHttp::ClientDonneesSurLireStream(std::uint8_t Genre, bool Lu) {
    if (Genre == StreamBase) {
        if (Lu) return;
        plateforme::MasquerProgression();
        // The link that brought the base was lost while its question showed or waited: the lost link has
        // closed the base, stopped the publication and said so, and the question's answer is journaled.
        if (std::exchange(questionConclue_, false)) {
            BaseRecue = false;
            return;
        }
        // Nothing of a base that failed to read is published: the replica closed, the stopped condition. The
        // cause follows when the read was abandoned (records refused, and the question answered No); the
        // line goes to the journal too, which a window's box does not reach.
        std::string texte =
            "La base re\xE7ue du serveur n'a pas pu \xEAtre lue : elle n'est pas publi\xE9"
            "e.";
        if (!CauseAbandonLecture().empty()) texte += " " + CauseAbandonLecture();
        Message(texte, std::string(), 0);
        plateforme::JournaliserLigne(texte);
        FermerBase(*fiche_, false);
        BaseRecue = false;
        // A read given up on refused records is no unreadable base: the journal says which it was.
        causeArret_ =
            CauseAbandonLecture().empty() ? cause_arret::BaseIllisible() : cause_arret::LectureAbandonnee();
        BaseRefusee = true;
        // The connection ends at once (the disconnection order tells the server why); the next try comes
        // after the reconnection delay, from the stopped condition, with a new login.
        ecran_.LoginEnvoye = false;
        ecran_.SetEtatClient(0);
        fiche_->ClientDonnees().Desactiver(MDA_ArretFonctionServeur, 3, false);
    } else if (Genre == StreamInfosUtilisateur) {
        if (BaseRecue && fiche_->BaseChargee()) {
            // The base file of the global data module names the replica received and is loaded.
            if (TFicheGlobales* globales = TFicheGlobales::Instance()) {
                if (TNetBase* base = NetBaseParIndice(0)) globales->FichierKrn.SetNomFichier(base->NomBase);
                globales->FichierKrn.SetCharge(true);
            }
            GarderAdministrateursBase();
            ecran_.SetEtatClient(29);
        }
    }
}

void TFicheNetClientHttp::GarderAdministrateursBase() {
    // The keeper takes the list and returns: its digests and files are its thread's (a failure there is its
    // own to journal); only a failure to hand the list over is said here.
    std::string texte;
    try {
        if (!gardien_) gardien_ = std::make_unique<TGardienAdministrateurs>();
        gardien_->Garder(fiche_->BaseUtilisateurs());
    } catch (const std::exception& e) {
        texte = e.what();
        if (plateforme::DejaUtf8(texte)) texte = plateforme::Utf8VersCp1252(texte);
    }
    // Said once in a run of failures for one reason, not at each base read.
    if (!texte.empty() && texte != echecGardesDit_)
        plateforme::JournaliserLigne("Administrateurs gard\xE9s non enregistr\xE9s : " + texte);
    echecGardesDit_ = texte;
}

bool TFicheNetClientHttp::ClientDonneesSurPreparerStream(std::uint8_t Genre,
                                                         std::vector<std::uint8_t>& Donnees) {
    const char* cle = Genre == StreamBase               ? "EcranVelTransfertBaseServeurEnCours"
                      : Genre == StreamInfosUtilisateur ? "EcranVelStreamInfosutilisateurVersServeur"
                                                        : nullptr;
    if (cle == nullptr) return false;  // no other kind is served
    plateforme::AfficherProgression(Traduction(cle));
    struct TFin {
        ~TFin() { plateforme::MasquerProgression(); }
    } fin;
    TNetBase* base = Genre == StreamBase ? NetBaseParIndice(IndiceBaseCourante()) : NetBaseZero();
    static constexpr const char* kOrigine = "TFicheNetClientHttp.SurPreparerStream";
    if (base == nullptr || (Genre == StreamBase && !fiche_->BaseChargee())) {
        SignalerErreur(kOrigine, "stream " + std::to_string(Genre) +
                                     " demand\xE9 sans base charg\xE9"
                                     "e");
        return false;
    }
    plateforme::TMemoryStream flux;
    TErreur* erreur = nullptr;
    try {
        erreur = Genre == StreamBase ? EcrireBaseDansFlux(*base, flux)
                                     : base->EcrireInfosUtilisateurDansStream(flux);
    } catch (const std::exception& e) {
        SignalerErreur(kOrigine, e.what());
        return false;
    }
    if (erreur != nullptr) {
        SignalerErreur(kOrigine, TErreur::TexteAvecCauses(erreur));
        return false;
    }
    const std::uint8_t* octets = flux.Memory();
    Donnees.assign(octets, octets + flux.Size());
    return true;
}

void TFicheNetClientHttp::ClientDonneesSurErreurSocketTcp(int Genre) {
    static const char* const kTextes[] = {"VclCommTcpErreurGenerale",
                                          "VclCommTcpErreurEnvoi",
                                          "VclCommTcpErreurLecture",
                                          "VclCommTcpErreurConnexion",
                                          "VclCommTcpErreurFermetureConnexion",
                                          "VclCommTcpErreurAcceptationConnexion"};
    const char* cle = Genre >= 0 && Genre < static_cast<int>(std::size(kTextes)) ? kTextes[Genre]
                                                                                 : "VclCommTcpErreurInconnue";
    // A connection that cannot be made stops the automatic reconnection until the user asks again.
    if (Genre == static_cast<int>(TErrorEvent::eeConnect)) ErreurConnexion = true;
    // The socket reports the server's own close of the connection as this kind: the disconnection handler
    // reports that loss, a second message would only hide the first.
    if (Genre == static_cast<int>(TErrorEvent::eeDisconnect)) return;
    // The address and the port tried, so that the message says which server could not be reached.
    const TKsClientDonnees& client = fiche_->ClientDonnees();
    const std::string serveur = client.AdresseIpServeur() + ':' + client.PortTcpServeur();
    const std::string texte =
        FormaterTexte(Traduction("VclCommTcpErreurReseauFormat"), {Traduction(cle), serveur}) + "\r\n" +
        Traduction("VclCommTcpVerifierParametresReseau") + AvisServeurRemplace();
    plateforme::AfficherMessageAvecDelai(texte, std::string(), 25000,
                                         plateforme::GM_InformationOuConfirmation, plateforme::BM_Ok);
}

void TFicheNetClientHttp::ClientDonneesDeconnexionApplicatif(std::uint8_t TypeDeconnexion, double Duree) {
    // The cause and the flags first: the server closes the connection right after its order, and the close
    // is handled as soon as anything waits for the server (closing the base tells it so): the lost link
    // must find the cause the order gave.
    switch (TypeDeconnexion) {
        case 2:
        case 3:
            if (!ecran_.DeconnexionDemandee)
                MessageDeconnexion = Traduction("EcrNetClientConnexionInterrompue");
            if (causeArret_.empty()) causeArret_ = cause_arret::FermeeParLeServeur();
            break;
        case 5:
            ErreurConnexion = ConnexionRefusee = true;
            causeArret_ = JoursDepuis1899() < FinInterdiction ? cause_arret::AdresseBannie()
                                                              : cause_arret::AdresseRefusee();
            if (JoursDepuis1899() < FinInterdiction) {
                MessageDeconnexion = Traduction("EcrNetClientBlacklistageSurServeur");
                TitreDeconnexion = Traduction("EcrNetClientBlacklistageSurServeurTitre");
            } else {
                MessageDeconnexion = Traduction("EcrNetClientAdresseIpNonAutoriseeSurServeur");
                TitreDeconnexion = Traduction("EcrNetClientAdresseIpNonAutoriseeSurServeurTitre");
            }
            break;
        case 6:
            ErreurConnexion = ConnexionRefusee = true;
            causeArret_ = cause_arret::AdresseRefusee();
            MessageDeconnexion =
                FormaterTexte(Traduction("EcrNetClientAdresseIpNonAutoriseeFormat"),
                              {Traduction("EcrNetClientAdresseIpNonAutoriseeLeServeurHttp")});
            break;
        case 7:
            ErreurConnexion = ConnexionRefusee = true;
            causeArret_ = cause_arret::AdresseBannie();
            FinInterdiction = JoursDepuis1899() + Duree;
            MessageDeconnexion = Traduction("EcrNetClientBlacklistageSurServeur");
            TitreDeconnexion = Traduction("EcrNetClientBlacklistageSurServeurTitre");
            break;
        default:
            break;
    }
    FermerBase(*fiche_, true);
    fiche_->SetProfilServeurConnecte(0);
    BaseRecue = false;
    // Headless, the kept message is shown (logged) at once.
    if (!MessageDeconnexion.empty()) {
        Message(MessageDeconnexion, TitreDeconnexion, 0);
        MessageDeconnexion.clear();
        TitreDeconnexion.clear();
    }
}

void TFicheNetClientHttp::ServeurMuet() {
    const int reprise = std::max(DelaiReconnexion, TMachineEtatsClient::kDelaiReconnexionMin);
    // The box closes itself: the state machine takes no step while a box shows at an unlocked window, and the
    // retry must not wait for someone to read it.
    plateforme::AfficherMessageAvecDelai(
        "Le serveur de donn\xE9"
        "es ne r\xE9pond plus depuis " +
            std::to_string(DelaiReponse) + " s : d\xE9" + "connexion, nouvel essai dans " +
            std::to_string(reprise) + " s.",
        std::string(), kDelaiMessageServeurMuetMs, plateforme::GM_Information, 0);
    ecran_.LoginEnvoye = false;
    // A link cut here is tried again by itself, with the window as well.
    ReprendreApresCoupure = true;
    SignalerCauseArret(cause_arret::ServeurMuet());
    fiche_->ClientDonnees().Desactiver(0, 3, false);
    ecran_.SetEtatClient(0);
}

void TFicheNetClientHttp::ClientDonneesSurDeconnexionServeur() {
    // A question on a base read still shown or waiting for an administrator is answered now, before any box
    // of the lost link: nobody is left to answer it, and the base goes with its link.
    if (ConclureQuestionsArticlesRefuses()) questionConclue_ = true;
    // A transfer the lost connection cut leaves no progress window behind.
    plateforme::MasquerProgression();
    // Only a connection that was made and that nobody here closed is reported as interrupted: a connection
    // never made has the connection error's own message, a deliberate close none, and a close whose cause
    // was given (the server's order, a refusal, a base not read) has that cause's message.
    if (ecran_.EtatClient() >= 22 && !ecran_.DeconnexionDemandee && causeArret_.empty())
        Message(Traduction("EcrNetClientConnexionInterrompue"), std::string(), 0);
    // The journal: the link that was made and its cause; a close asked here without a cause is no loss.
    std::string cause = causeArret_;
    if (cause.empty())
        cause = ecran_.DeconnexionDemandee ? cause_arret::FermeeParLUtilisateur()
                                           : cause_arret::LiaisonInterrompue();
    if (liaisonEtablie_ && (!causeArret_.empty() || !ecran_.DeconnexionDemandee))
        journal_->LiaisonPerdue(cause);
    liaisonEtablie_ = false;
    loginReconnexion_ = false;
    causeArret_.clear();
    ecran_.SetEtatClient(0);
    FermerBase(*fiche_, true);
    fiche_->SetProfilServeurConnecte(0);
    BaseRecue = false;
    // The next connection logs in again; a typed login left unanswered is not the one it sends.
    ecran_.LoginEnvoye = false;
    ecran_.LoginSaisiParUtilisateur = false;
    ArreterPublication(cause);
}

void TFicheNetClientHttp::ClientDonneesSurReceptionMessage(const std::string& Texte) {
    Message(Texte, Traduction("VclCommIpMessageDuServeur"), 0);
}

void TFicheNetClientHttp::ClientDonneesSurChangementModeExclusif(bool Mode, std::uint32_t Connexion,
                                                                 bool Valider) {
    ModeExclusif = Mode;
    ConnexionModeExclusif = Connexion;
    RedemanderBaseExclusif = !Mode && Valider;
    ModeExclusifEnAttente = true;
    // An in-place entry or a secondary window to close first: the change waits for ActualiserCommandes
    // (without a window nothing has to be closed).
    if (Fenetres != nullptr && Fenetres->FenetresAFermer()) return;
    AppliquerChangementExclusif();
}

void TFicheNetClientHttp::ExecuterChangementExclusifDiffere() {
    if (!ModeExclusifEnAttente) return;
    if (Fenetres != nullptr && Fenetres->FenetresAFermer()) return;
    AppliquerChangementExclusif();
}

void TFicheNetClientHttp::AfficherSuiviConnexions() {
    if (Fenetres != nullptr) Fenetres->AfficherSuiviConnexions();
}

void TFicheNetClientHttp::AppliquerChangementExclusif() {
    ModeExclusifEnAttente = false;
    if (ModeExclusif) {
        // A second notice while held keeps the access saved by the first.
        if (!consultationExclusive_) AccesSauve = Acces;
        consultationExclusive_ = true;
        Acces = AutoriseConsult;
    } else {
        // The holder's changes are in the server's base only: the replica is read again.
        if (RedemanderBaseExclusif && BaseRecue) fiche_->ClientDonnees().DemanderStream(StreamBase);
        RedemanderBaseExclusif = false;
        if (consultationExclusive_) Acces = AccesSauve;
        consultationExclusive_ = false;
    }
    AppliquerModeConnexion(Acces < 2);
}

void TFicheNetClientHttp::CalculerAdministrationProfil() {
    // The connected user, its assignment and user profile read without a position.
    TBaseUtilisateurs& base = fiche_->BaseUtilisateurs();
    const std::uint8_t* utilisateur = base.UtilisateurLuParCode(fiche_->CodeUtilisateurConnecte());
    AdministrationProfil = UtilisateurAutoriseAdministration(utilisateur) && [&] {
        const std::uint8_t genre =
            GenreProfilUtilisateurSurProfilServeur(base, utilisateur, fiche_->ProfilServeurConnecte());
        return genre != kGenreProfilAdministration && genre != kGenreProfilAucun;
    }();
}

void TFicheNetClientHttp::ClientRecoitOrdreLicenceTcp() {
    const std::uint8_t etat = ecran_.EtatClient();
    if (etat >= 27 && etat <= 30) CalculerAdministrationProfil();
    if (Fenetres != nullptr) Fenetres->ActualiserLogin();
    if (SurOrdreUtilisateur) SurOrdreUtilisateur();
}
