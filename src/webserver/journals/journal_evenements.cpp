/*
 * Builds the lines of the HTTP event journal and appends them to the day's file.
 * EcrireJournalEvenements reads the clock once, composes the line with
 * ComposerLigneJournalEvenements and hands the file name, the page header and the line to
 * AjouterAuFichier. Each line is a call to the page's AjouterEvenement. Every value is
 * HTML-escaped by EchapperHtml and then quoted by ChaineScript. The four tracking values come from
 * ComposerSuiviConnexion, which caches the parsed User-Agent per thread and shortens the message
 * until the four fit in 255 characters.
 */
#include "webserver/journals/journal_evenements.h"

#include <cstdio>

#include "platform/non_detruit.h"
#include "webserver/http/navigateurs.h"
#include "webserver/journals/fichier_journal.h"

namespace journaux {

namespace {

// Upper bound on the string ComposerSuiviConnexion returns, quotes and separators included, as
// long as the part before the message fits.
constexpr std::size_t kLongueurSuiviConnexion = 255;

// The length of Texte without a character reference ("&...") or tag ("<...") left open at its end, which a
// cut must not leave.
std::size_t FinSure(std::string_view Texte) {
    // Example: "a &amp; b &lt" becomes "a &amp; b " because no ';' follows its last '&', while "a
    // &amp;" is kept whole.
    const std::size_t esperluette = Texte.rfind('&');
    if (esperluette != std::string_view::npos && Texte.find(';', esperluette) == std::string_view::npos)
        Texte = Texte.substr(0, esperluette);
    // The tag check runs on what the reference check left. For example, "x<LI&a" first loses "&a"
    // and then "<LI", leaving "x".
    const std::size_t chevron = Texte.rfind('<');
    if (chevron != std::string_view::npos && Texte.find('>', chevron) == std::string_view::npos)
        Texte = Texte.substr(0, chevron);
    return Texte.size();
}

}  // namespace

std::string ChaineScript(std::string_view Texte) {
    std::string s;
    // Two bytes for the quotes; escapes can make the result longer than this.
    s.reserve(Texte.size() + 2);
    s += '"';
    for (const char c : Texte) {
        const auto o = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                s += "\\\\";
                break;
            case '"':
                s += "\\\"";
                break;
            case '\r':
                s += "\\r";
                break;
            case '\n':
                s += "\\n";
                break;
            case '<':
                s += "\\x3C";
                break;
            default:
                // The remaining control bytes and DEL become \xHH; a tab (9), for instance,
                // becomes \x09. Bytes from 0x80 up pass unchanged, so CP1252 text stays as it is.
                if (o < 0x20 || o == 0x7F) {
                    char e[8];
                    std::snprintf(e, sizeof e, "\\x%02X", o);
                    s += e;
                } else {
                    s += c;
                }
        }
    }
    s += '"';
    return s;
}

std::string EchapperHtml(std::string_view Texte) {
    std::string s;
    s.reserve(Texte.size());
    for (const char c : Texte) {
        switch (c) {
            case '&':
                s += "&amp;";
                break;
            case '<':
                s += "&lt;";
                break;
            case '>':
                s += "&gt;";
                break;
            case '"':
                s += "&quot;";
                break;
            case '\'':
                s += "&#39;";
                break;
            default:
                s += c;
        }
    }
    return s;
}

std::string ComposerSuiviConnexion(std::string_view UserAgent, std::int64_t NumeroSession,
                                   std::string_view Message) {
    // A client sends the same User-Agent with each request: the last one read and its labels are kept (per
    // thread).
    struct TDernierUserAgent {
        std::string Texte;
        bool Inconnu = false;
        std::string Libelles;  // system and browser, quoted, each followed by ", "
        bool Lu = false;
    };
    thread_local TDernierUserAgent dernier;
    // The cache is reused only when the same User-Agent comes again on this thread. Lu keeps the
    // first call from matching the empty cached text when the User-Agent is empty.
    if (!dernier.Lu || dernier.Texte != UserAgent) {
        TypeUserAgent ua;
        ParserUserAgent(UserAgent, ua);
        dernier.Texte.assign(UserAgent);
        // When either the system or the browser is unrecognised, the raw User-Agent is added to
        // the message below.
        dernier.Inconnu = ua.Systeme == seInconnu || ua.Navigateur == nvAucun;
        dernier.Libelles = ChaineScript(EchapperHtml(LibelleSystemeExploitation(ua))) + ", " +
                           ChaineScript(EchapperHtml(LibelleNavigateur(ua))) + ", ";
        dernier.Lu = true;
    }
    std::string message = EchapperHtml(Message);
    if (dernier.Inconnu) message += "<LI>" + EchapperHtml(UserAgent);

    std::string suivi = ChaineScript(std::to_string(NumeroSession)) + ", " + dernier.Libelles;
    // The message is shortened until its quoted form fits, never cut inside a reference or a tag.
    const std::size_t place =
        kLongueurSuiviConnexion > suivi.size() ? kLongueurSuiviConnexion - suivi.size() : 0;
    std::string_view reste = message;
    std::string cite = ChaineScript(reste);
    if (cite.size() > place) {
        // Each byte takes at most 4 in quoted form; start from a prefix that nearly fits and shorten.
        std::size_t n = std::min(reste.size(), place);
        for (;;) {
            // FinSure may drop several bytes at once, so n can fall by more than one per turn.
            n = FinSure(reste.substr(0, n));
            cite = ChaineScript(reste.substr(0, n));
            if (cite.size() <= place || n == 0) break;
            --n;
        }
    }
    return suivi + cite;
}

std::string ComposerLigneJournalEvenements(const TInstantLocal& Instant, const TEvenementHttp& Evenement) {
    char heure[16];
    std::snprintf(heure, sizeof heure, "%02d:%02d:%02d", Instant.Heure, Instant.Minute, Instant.Seconde);
    // The page shows the path with "\" (the script string reads each escaped backslash as one).
    std::string chemin = EchapperHtml(Evenement.Chemin);
    for (char& c : chemin)
        if (c == '/') c = '\\';
    std::string ligne = "<SCRIPT>AjouterEvenement (";
    ligne += ChaineScript(heure) + ", ";
    ligne += ChaineScript(EchapperHtml(Evenement.Adresse)) + ", ";
    ligne += ChaineScript(EchapperHtml(Evenement.Methode)) + ", ";
    ligne += ChaineScript(chemin) + ", ";
    ligne += ChaineScript(std::to_string(Evenement.Statut)) + ", ";
    // When no handler set tracking, the four empty strings keep the call at nine arguments.
    if (Evenement.Suivi)
        ligne += ComposerSuiviConnexion(Evenement.UserAgent, Evenement.NumeroSession, Evenement.Message);
    else
        ligne += "\"\", \"\", \"\", \"\"";
    ligne += ");</SCRIPT>\r\n";
    return ligne;
}

std::string NomFichierJournalEvenements(const TInstantLocal& Instant) {
    return DossierJournaux() + "evenements/" + TexteDateFichier(Instant.Annee, Instant.Mois, Instant.Jour) +
           ".log";
}

void EcrireJournalEvenements(const TEvenementHttp& Evenement, const THorlogeJournal* Horloge) {
    // The clock is read once, so the file name and the line's time agree even when the call
    // crosses midnight.
    const TInstantLocal instant = (Horloge != nullptr ? *Horloge : HorlogeJournalSysteme()).Maintenant();
    // The header is built on the first call only; AjouterAuFichier receives it for writing at the
    // top of a new file.
    static plateforme::TNonDetruit<std::string> entete(BuildEventJournalPage() + "\r\n");
    AjouterAuFichier("evenements", NomFichierJournalEvenements(instant), *entete,
                     ComposerLigneJournalEvenements(instant, Evenement));
}

}  // namespace journaux
