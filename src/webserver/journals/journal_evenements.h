// The HTTP event journal: one file per day, journaux/evenements/yyyy-mm-dd.log under the program folder,
// that is at the same time an HTML page. A new file starts with the page of BuildEventJournalPage (style
// sheet, script, hidden criteria form, empty table) and its CR LF; then each answered request appends one
// script line, which the page collects and shows as a table of events:
//   <SCRIPT>AjouterEvenement ("14:05:09", "127.0.0.1", "GET", "\\css\\a.css", "200", "", "", "",
//   "");</SCRIPT>
// followed by CR LF. The nine arguments: the time (hh:mm:ss, 24 h), the client address, the method, the
// path (not decoded, without the query; every "/" shown as "\"), the status in decimal, then the four of
// connection's tracking: session number, system, browser and message, which the HTTP data module's handlers
// set (four empty strings when nobody did).
//
// Escaping, done here and only here: callers hand raw values, never formatted text. Every argument is a
// valid script string: ChaineScript writes backslash, double quote, CR, LF and the other control bytes as
// escapes and "<" as \x3C, so that no argument can end its string or the script element ("</script>" never
// occurs in a line). The page shows the values as HTML, so every value (address, method, path, system and
// browser labels, the handler's message, the User-Agent) is HTML-escaped (EchapperHtml) before it is quoted;
// the only markup of a line is the journal's own "<LI>" between the message and an unrecognised User-Agent.
// The four tracking arguments are cut to 255 characters by shortening the message before it is quoted, so
// that the four strings always close.
//
// Errors: a folder that cannot be created or a file that cannot be written raise EInOutError
// (fichier_journal.h); SuiviConnexion is then left as it was.
//
// Main thread only. Each line reaches the file with one write (fichier_journal.h), so the page can be read
// while the server runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "webserver/journals/horloge_journal.h"

// The page written at the top of a new day's file (without its final CR LF).
const std::string& BuildEventJournalPage();

namespace journaux {

// Texte as a double-quoted script string (see above).
std::string ChaineScript(std::string_view Texte);
// Texte with "&", "<", ">", double quote and "'" written as character references.
std::string EchapperHtml(std::string_view Texte);

// The four trailing arguments of a line, for a request of session NumeroSession carrying UserAgent: the
// quoted session number, system name, browser label and message (the escaped Message, + "<LI>" + the
// escaped User-Agent when the browser or its system is not recognised), separated by ", ", at most 255
// characters. Message is raw text.
std::string ComposerSuiviConnexion(std::string_view UserAgent, std::int64_t NumeroSession,
                                   std::string_view Message);

// The raw values of one journal line.
struct TEvenementHttp {
    std::string_view Adresse;
    std::string_view Methode;
    std::string_view Chemin;
    std::int32_t Statut = 0;
    // The handler's tracking (ComposerSuiviConnexion); Suivi false: four empty strings.
    bool Suivi = false;
    std::string_view UserAgent = {};
    std::int64_t NumeroSession = 0;
    std::string_view Message = {};
};

// The line for Evenement at Instant, with its CR LF.
std::string ComposerLigneJournalEvenements(const TInstantLocal& Instant, const TEvenementHttp& Evenement);

// The day's file name: DossierJournaux() + "evenements/" + "yyyy-mm-dd.log".
std::string NomFichierJournalEvenements(const TInstantLocal& Instant);

// Creates the folders when missing and appends the line of Evenement to the day's file (Horloge nullptr:
// the system's local time), creating it with the page when it does not exist.
void EcrireJournalEvenements(const TEvenementHttp& Evenement, const THorlogeJournal* Horloge = nullptr);

}  // namespace journaux
