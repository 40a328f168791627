/*
 * Writes what the link and the publication do, as journal lines through one capped limiter, and
 * writes the state changes and messages through a second limiter to the log. The cause_arret
 * functions give fixed cause texts. publie_ and dejaPublie_ track whether the publication runs and
 * whether it ever ran, which decides between a stop line, a start line and a resume line.
 * derniereCause_ keeps the last cause for ArretProgramme. Vider flushes pending counts, and it
 * runs before any line that ends an outage and in the destructor.
 */
#include "app/publication/journal_connexion.h"

#include "app/application_calvane.h"
#include "app/journal_erreurs.h"
#include "app/publication/ecran_client_nouveau.h"
#include "platform/interface_utilisateur.h"

namespace cause_arret {

std::string LiaisonInterrompue() {
    return "liaison interrompue";
}
std::string FermeeParLeServeur() {
    return "connexion ferm\xE9"
           "e par le serveur";
}
std::string FermeeParLUtilisateur() {
    return "connexion ferm\xE9"
           "e par l'utilisateur";
}
std::string ServeurMuet() {
    return "le serveur ne r\xE9pond plus";
}
std::string VersionRefusee(const std::string& Version) {
    return "version du serveur refus\xE9"
           "e (" +
           Version + ")";
}
std::string HoteRefuse() {
    return "h\xF4te du serveur refus\xE9";
}
std::string AdresseRefusee() {
    return "adresse refus\xE9"
           "e par le serveur";
}
std::string AdresseBannie() {
    return "adresse bannie par le serveur";
}
std::string LoginRefuse(std::uint8_t Reponse) {
    return "login refus\xE9 (r\xE9ponse " + std::to_string(Reponse) + ")";
}
std::string BaseIllisible() {
    return "base re\xE7ue illisible";
}
std::string LectureAbandonnee() {
    return "lecture de la base abandonn\xE9"
           "e (articles refus\xE9s)";
}
std::string ArretUtilisateur() {
    return "arr\xEAt demand\xE9 par l'utilisateur";
}
std::string ArretProgramme() {
    return "arr\xEAt du programme";
}

}  // namespace cause_arret

TJournalConnexion::TJournalConnexion(TEcriture Journal, TEcriture Log, TLimiteurLignes::THorloge Horloge,
                                     IMinuterie* Minuterie)
    : journal_(Journal ? std::move(Journal) : TEcriture(plateforme::JournaliserLigne)),
      log_(Log ? std::move(Log) : TEcriture(JournaliserTexte)),
      limiteurJournal_("", 1, Horloge, Minuterie),
      limiteurLog_("", 1, Horloge, Minuterie) {}

TJournalConnexion::~TJournalConnexion() {
    Vider();
}

void TJournalConnexion::Ligne(const std::string& Texte) {
    // The line is its own reason: a text of this program and a cause, never a number of the input but a
    // refused version or answer.
    limiteurJournal_.Journaliser(Texte, Texte, journal_);
}

void TJournalConnexion::LiaisonPerdue(const std::string& Cause) {
    derniereCause_ = Cause;
    Ligne(
        "Liaison avec le serveur de donn\xE9"
        "es perdue : " +
        Cause);
}

void TJournalConnexion::PublicationArretee(const std::string& Cause) {
    // The cause is kept even when nothing is journaled, so ArretProgramme can still name it.
    derniereCause_ = Cause;
    // A stop while not publishing writes nothing, so a second stop for the same outage is not
    // repeated.
    if (!publie_) return;
    publie_ = false;
    Ligne(
        "Publication arr\xEAt\xE9"
        "e : " +
        Cause);
}

void TJournalConnexion::PublicationDemarree() {
    if (publie_) return;
    publie_ = true;
    // The outage is over: its counts first.
    Vider();
    // Example: start, stop, start gives "démarrée" and then "reprise".
    Ligne(dejaPublie_ ? "Publication reprise"
                      : "Publication d\xE9marr\xE9"
                        "e");
    dejaPublie_ = true;
}

void TJournalConnexion::ArretProgramme(const std::string& Cause) {
    Vider();
    // Fallback: the given cause, else the last one kept, else "?". After LiaisonPerdue("liaison
    // interrompue"), ArretProgramme() ends with that cause.
    const std::string cause = !Cause.empty() ? Cause : !derniereCause_.empty() ? derniereCause_ : "?";
    // Written straight through journal_, not the limiter, and after Vider, so the final line is
    // never counted and follows every count.
    journal_(LigneArretProgramme(cause));
}

std::string TJournalConnexion::LigneArretProgramme(const std::string& Cause) {
    return "Arr\xEAt du programme : " + Cause;
}

void TJournalConnexion::Log(const std::string& Ligne) {
    limiteurLog_.Journaliser(Ligne, Ligne, log_);
}

void TJournalConnexion::EtatClient(std::uint8_t Ancien, std::uint8_t Nouveau) {
    // Entering publication flushes the outage's counts first, so they precede this state line.
    if (Nouveau == 30) Vider();
    Log("Etat client : de " + NomEtatClient(Ancien) + " \xE0 " + NomEtatClient(Nouveau));
}

void TJournalConnexion::Vider() {
    // The program journal's counts go out before the connection's own journal and log counts.
    ViderJournalVersPuits();
    limiteurJournal_.Vider(journal_);
    limiteurLog_.Vider(log_);
}
