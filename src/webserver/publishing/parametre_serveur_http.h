// Class_Parametre_serveur_http: the web server's own settings, kept in the one-line text file
// "parametreNet.txt" of the program folder (platform/files/dossier_programme.h).
//
// File format: one line ended by CR LF, "version1.0;" followed by items, each
//   <type>:<key>:<value>;
// where the type is "STRING", "BOOLEAN" or "CARDINAL"; Booleans (0 or 1) and cardinals are written in
// decimal. Written order: Port, CompressionHTTP, Autopublication (always 1, ignored on reading),
// PreciserNomPageAccueil, PreciserNomEspaceEnseignants, PreciserNomEspaceEtudiants,
// PreciserNomEspaceInvites, NomPageAccueil, NomPageEnseignants, NomPageEtudiants, NomEspaceInvites,
// IntegrerLesKRNPourLesEnseignants, IntegrerLesKRNPourLesEtudiants, IntegrerLesKRNPourLesDiplomes,
// IntegrerLesKRNPourLesSalles, DelaiDePublication; then the limits against abuse, each written only when it
// differs from its default (so a file that never changed them stays as it was), all CARDINAL:
//   SessionsParAdresse           1000   live script-client sessions one address (IPv6: its /64) may hold; at
//                                       that count its least recently used one gives way (0: no limit)
//   OuverturesSessionParMinute    600   sessions one address (IPv6: its /64) may open a minute (0: no limit)
//   OuverturesSessionParMinutePrefixe 1800  the same for a /24 (IPv4) or /64 (IPv6) prefix (0: no limit)
//   DelaiOuvertureSession          60   seconds a session that got no call past its opening one lives
//   EchecsMotDePasseParAdresse     10   password failures of one address that block it (0: off)
//   EchecsMotDePasseParCompte       5   password failures on one account, from any address, past which each
//                                       further try from an address that failed waits a growing delay (0:
//                                       off)
//   DelaiMaxEchecsMotDePasse       60   seconds of the longest such delay (0: no delay)
//   FenetreEchecsMotDePasse       600   seconds over which failures are counted
//   BlocageEchecsMotDePasse       600   seconds an address stays blocked
//   ConnexionsParAdresse          256   HTTP connections at once from one address, at least (0: no limit):
//                                       the descriptors of the process may allow more
//                                       (webserver/http/limites_http.h, AjusterAuxDescripteurs); idle
//                                       kept-alive ones of the address are closed to make room, never new
//                                       silent ones; a newcomer that finds none waits for its first request,
//                                       then served or answered 503
//   MemoireReponsesEnAttente      256   MiB that the answers waiting for their peers may hold across all
//                                       HTTP connections (0: no limit); past it the rest of their answers
//                                       goes on from temporary files
//   DisqueReponsesEnAttente      4096   MiB those files may hold together (0: nothing goes to disk); what
//                                       the disk does not take stays in memory, its non-readers dropped
// Only a limit marked "(0: off)" or "(0: no limit)" above may be 0; a 0 elsewhere, or a value that is not
// a decimal number, keeps the default and leaves a line in the program's log (Avertissements).
// Then, written only when it differs from its default:
//   CARDINAL:SessionsParCompte:<n>      authenticated sessions one account (a teacher) may hold at once, 0 to
//                                       9999 (default 20; 0: no limit); at that count the account's own
//                                       sessions unused since their login give way to its new one first, then
//                                       its least recently used one. A value out of range or not a number
//                                       keeps the default, with a line in the program's log.
// Then, written only when the file set it:
//   CARDINAL:ThreadsAppelsFonction:<n>  the worker threads that compose the answers of the function calls
//                                       (at most 256); absent: the number of processors the program may run
//                                       on (its affinity); 0: every call is
//                                       composed on the event loop's thread, one at a time
// Then, written only when not empty:
//   STRING:ProxysDeConfiance:<list>     the reverse proxies whose X-Forwarded-For names the client
//                                       (webserver/http/proxys_confiance.h): addresses or networks
//                                       separated by blanks or commas; this value is the rest of its item,
//                                       ":" included, so that IPv6 addresses can be written
//
// Every value has one rule, the same when the file is read (with or without a window) and when the value is
// typed in the settings frames; a value that breaks it is refused: the field keeps its default, and a line
// of the log (Avertissements) names the key and quotes the value (cut at 60 characters):
//   Port                      a number from 1 to 65535, in decimal without a leading zero, or a TCP service
//                             name the system knows ("http", "http-alt"), as the listener resolves it
//                             (PortValide, plateforme::PortReglage); a
//                             port refused at reading also stops publication (PortRefuse) rather than
//                             publish on another port than the file asked for
//   Booleans                  1, oui, true, vrai / 0, non, false, faux, in any case
//                             (plateforme::BooleenReglage); written 0 or 1
//   NomPageAccueil and the    at most 255 characters, not empty (but the home page's, whose empty name is
//   three space names         the site's root), made only of the characters a browser sends unchanged in
//                             one segment of a path: unaccented letters, digits and - . _ ~ ! $ & ' ( ) * +
//                             , = @ [ ] (":" and ";" too, but the file cannot hold them), with no "." first
//                             and no ".." (which a browser resolves or the server refuses as hidden or
//                             climbing); so a blank, " # % / \ < > ^ ` { | }, a control character or a
//                             character past ASCII is refused (a browser encodes or cuts them, and the name
//                             is CP1252 where a browser sends UTF-8). Such a name is reached as written and
//                             in any percent-encoded spelling (the HTTP data module compares the
//                             percent-decoded path with the name). Not a reserved word of the server
//                             (checked by the HTTP data module, which knows them), and no two spaces of one
//                             name (ASCII case ignored) as the four stand once the whole file is read: of two
//                             kept as written, the one on its default name keeps it, else the earlier one.
//                             A space whose name is refused, or that gives way, takes a name no other space
//                             holds, so that a name kept keeps its space (a published address never leads
//                             to another space): its default, else its default followed by the first number
//                             from 2 that is free ("enseignant2") (RegleNomsPages; VerifierNomPage for one
//                             name typed)
//   DelaiDePublication        30 to 300 seconds
//   ProxysDeConfiance         at most 65536 characters of addresses or networks
//   the limits below          as said there
// Enregistrer writes no value that the reading would refuse (such a field is written as its default), so a
// file the program wrote reads back whole, far below the 4 MiB that are read. The one exception: a port, a
// Boolean, a page name or DelaiDePublication that the reading refused (ValeursRefusees) is written back as
// the file held it (the rest of its item), in its place, while its field still holds the value standing in
// for it and the administrator did not set it (ReglageChoisi): a save of another value never replaces a
// hand-edited value by its default, and the next reading refuses it again with its line in the log. The save
// reads the file again first: a refused value corrected by hand since the reading is written as the file now
// holds it, one removed by hand is not written back (the administrator's edit of the file stays). A save
// writes only what this copy changed since it read the file or last wrote it: an item whose value it did not
// change, that the file now holds otherwise than this copy read it or wrote it, is written as the file holds
// it now (as this copy holds it where the file no longer has it), and so is an item this copy does not hold
// that the file has since, so that a value the administrator edited by hand meanwhile stays (it takes
// effect at the next start, as any hand edit); "Autopublication" is always 1. That
// second reading says nothing in the log (the reading at start said what does not read); a file that cannot
// be read then is written from this copy's values whole.
//
// Reading (Charger) takes no share lock (platform/streams/flux_fichier.h): the program replaces the file
// whole, never writes it in place, so no other opening, of any account that may read it, stops the reading.
// The file is reached through trusted links only and read only when it is a regular file
// (platform/files/lecture_fiable.h): another account's link (the program folder may be a service account's),
// a fifo, a socket or a device is refused at once, nothing of it read nor quoted. It joins the lines of the
// file into one (a missing file reads as the empty line): a line ends at LF, CR LF or a CR alone; blank lines
// and the blanks around a line are skipped; the first line holds the version text, and the items of each
// later line are read as if they followed on it, a line's end ending its last item when it has no ";" (an
// item written on a line of its own, as a hand-edited file has it, counts; Enregistrer writes them all back
// on the one line). The first ";"-separated piece (the version text) is not checked, unless it reads as an
// item (a file without the version text), which is then read as one; the items are the following pieces up to
// the first empty one. An item counts when its type and key equal the wanted ones exactly (case-sensitive);
// its value is the text up to the next ":" or the rest; the last item of a key wins. A Boolean or cardinal
// that is not a decimal number (or out of range) keeps its default. Any content reads without error. A value
// cannot hold ":" or ";". Only the first 4 MiB are read (up to their last line end). What is not read as
// written leaves one line in the program's log (Avertissements) for each reading: a piece that is no
// "<type>:<key>:<value>" item of the three types (the first three named, the others counted), text after an
// empty piece (said not read), a line without its final ";" whose last piece is read as an item (the first
// three named, the others counted; an unreadable piece or one after an empty piece has only its own line), a
// CR alone ending a line, a file without the version text, a file past that size, a file that holds no line
// (empty or blank: every value its default). Every text of the file a line of the log quotes (a piece, a
// refused value) is cut at 60 characters. The file's text is CP1252, as the program writes it; a file in
// UTF-8 (one that starts with the byte-order mark, or valid UTF-8 with a byte past ASCII) reads as the same
// text in CP1252, a character CP1252 lacks read as
// "?".
//
// A missing file reads as the empty line; a file that exists but cannot be read, or is refused as above,
// raises EFOpenError, naming the file and the reason (the link and its account, what the name holds).
// Writing (Enregistrer) replaces the file whole or not at all (plateforme::RemplacerFichier): a kill, a power
// cut or a full disk leaves the old file or the new one; a failure raises the file error (EFCreateError,
// EWriteError) and leaves the old file as it was. A link's target is written, the owner, group and mode are
// kept, a file the program may not write is refused, one in a folder it may not write is written in place
// (remplacement_fichier.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Why a page name is refused (VerifierNomPage). NonEnregistre: the name is valid but the settings file could
// not be written, so it was not taken (the settings frames' model).
enum class ERefusNomPage { Aucun, Vide, DejaUtilise, Reserve, CaractereInterdit, TropLong, NonEnregistre };

class Class_Parametre_serveur_http {
  public:
    // The file name in the program folder; the settings are loaded at once.
    static constexpr std::string_view kNomFichier = "parametreNet.txt";

    Class_Parametre_serveur_http();

    void Charger();
    void Enregistrer();
    // The line that Enregistrer writes (without its line end).
    std::string ComposerLigne() const;
    // The file's full path.
    std::string CheminFichier() const;

    std::string Ligne;  // the line as last read or written
    std::string Port = "80";
    bool CompressionHTTP = true;
    bool PreciserNomPageAccueil = false;
    bool PreciserNomEspaceEnseignants = false;
    bool PreciserNomEspaceEtudiants = false;
    bool PreciserNomEspaceInvites = false;
    std::string NomPageAccueil;
    std::string NomPageEnseignants = "enseignant";
    std::string NomPageEtudiants = "etudiant";
    std::string NomEspaceInvites = "invite";
    bool IntegrerLesKRNPourLesEnseignants = false;
    bool IntegrerLesKRNPourLesEtudiants = false;
    bool IntegrerLesKRNPourLesDiplomes = false;
    bool IntegrerLesKRNPourLesSalles = false;
    std::uint32_t DelaiDePublication = 30;
    // Limits against abuse (see above).
    std::uint32_t SessionsParAdresse = 1000;
    std::uint32_t OuverturesSessionParMinute = 600;
    std::uint32_t OuverturesSessionParMinutePrefixe = 1800;
    std::uint32_t DelaiOuvertureSession = 60;
    std::uint32_t EchecsMotDePasseParAdresse = 10;
    std::uint32_t EchecsMotDePasseParCompte = 5;
    std::uint32_t DelaiMaxEchecsMotDePasse = 60;
    std::uint32_t FenetreEchecsMotDePasse = 600;
    std::uint32_t BlocageEchecsMotDePasse = 600;
    std::uint32_t ConnexionsParAdresse = 256;
    std::uint32_t MemoireReponsesEnAttente = 256;
    std::uint32_t DisqueReponsesEnAttente = 4096;
    std::string ProxysDeConfiance;
    std::uint32_t SessionsParCompte = kSessionsParCompteDefaut;
    static constexpr std::uint32_t kSessionsParCompteDefaut = 20;
    static constexpr std::uint32_t kSessionsParCompteMax = 9999;  // every slot that can be given
    // The worker threads of the function calls as the file sets them; none: the number of processors.
    std::optional<std::uint32_t> ThreadsAppelsFonction;
    static constexpr std::uint32_t kThreadsAppelsMax = 256;
    // The number of workers to start: ThreadsAppelsFonction, else the number of processors (at least 1).
    std::uint32_t NombreThreadsAppels() const;
    std::string NomFichier = std::string(kNomFichier);
    // What the last Charger refused (a limit that may not be 0, a value that is not a number, a list of
    // proxies that does not read, the content that does not read as written, above), one line each, as
    // written to the program's log.
    std::vector<std::string> Avertissements;

    // True when Port is a port number from 1 to 65535 in decimal without a leading zero, or a TCP service
    // name the system knows (plateforme::PortReglage); else false with Erreur, the text that says what is
    // wrong and why (Windows-1252, as the program's messages; the port quoted as the log quotes the file, cut
    // at 60 characters). kLongueurPortMax: the longest text the window's entry takes.
    static bool PortValide(std::string_view Port, std::string& Erreur);
    static constexpr std::size_t kLongueurPortMax = 32;
    static constexpr std::string_view kPortDefaut = "80";
    // The port the last Charger refused (Port then holds the default); none when it took the file's. The
    // HTTP data module refuses to publish while it is set; a port typed in the window clears it.
    std::optional<std::string> PortRefuse;

    // A value the reading refused (Port, a Boolean, a page name, DelaiDePublication; a page name the HTTP
    // data module refuses as a reserved word too): its key, the file's own text of it (the rest of its
    // item) and the text Enregistrer would write for the value standing in for it. While the field still
    // writes as Remplacant, Enregistrer writes Texte instead (see above).
    struct TValeurRefusee {
        std::string Cle;
        std::string Texte;
        std::string Remplacant;
    };
    std::vector<TValeurRefusee> ValeursRefusees;
    // The administrator set the value of that key (typed or chosen, even the stand-in itself): saves write
    // it from now on, the file's refused text no longer.
    void ReglageChoisi(std::string_view Cle);

    // Page names: Espace 0 home page, 1 teachers, 2 students, 3 guests (NomPage). VerifierNomPage checks Nom
    // as the name of that space against the rule above, the other spaces' current names included (the names
    // in force once Nom is taken); the reserved words are the HTTP data module's to check.
    static constexpr std::size_t kLongueurNomMax = 255;
    std::string& NomPage(int Espace);
    const std::string& NomPage(int Espace) const;
    static std::string_view NomPageDefaut(int Espace);
    static std::string_view ClePage(int Espace);
    ERefusNomPage VerifierNomPage(int Espace, std::string_view Nom) const;
    // The same rule against the given names of the four spaces.
    static ERefusNomPage RegleNomPage(int Espace, std::string_view Nom,
                                      const std::array<std::string_view, 4>& Noms);
    // The refusal as the log says it (without the name).
    static std::string RaisonRefusNomPage(ERefusNomPage Refus);
    // The rule over the four names as they stand together (the reading once the whole file is read, the
    // writing, the HTTP data module with its reserved words): each name by RegleNomPage on its own and, when
    // Reserve is given, not a reserved word. Of two spaces kept under one name, the one not on its default
    // gives way (the later one when both chose theirs). Then each space refused or giving way takes a name
    // no other space holds: its default, else its default followed by the first number from 2 that is free
    // and not reserved. A name kept thus keeps its space, and the four differ. Answers each space's refusal
    // (Aucun: kept).
    static std::array<ERefusNomPage, 4> RegleNomsPages(std::array<std::string, 4>& Noms,
                                                       const std::function<bool(std::string_view)>& Reserve);
    // The same rule on the current names: each refused one is replaced, with a line in the log
    // (Avertissements) that quotes it and names the name kept.
    void VerifierNomsPages(const std::function<bool(std::string_view)>& Reserve);

    static constexpr std::uint32_t kDelaiMin = 30;
    static constexpr std::uint32_t kDelaiMax = 300;
    static constexpr std::uint32_t kDelaiDefaut = 30;
    static constexpr std::size_t kLongueurProxysMax = 65536;

    // Item readers over Ligne: the default when the key is absent or its value does not convert.
    std::string LireChaine(std::string_view Cle, std::string_view Defaut) const;
    bool LireBooleen(std::string_view Cle, bool Defaut) const;
    std::uint32_t LireCardinal(std::string_view Cle, std::uint32_t Defaut) const;
    // Item writers: append "<type>:<key>:<value>;" to the line.
    static void AjouterChaine(std::string& Ligne, std::string_view Cle, std::string_view Valeur);
    static void AjouterBooleen(std::string& Ligne, std::string_view Cle, bool Valeur);
    static void AjouterCardinal(std::string& Ligne, std::string_view Cle, std::uint32_t Valeur);

    // The limits against abuse: key, field and default.
    struct TLimite {
        const char* Cle;
        std::uint32_t Class_Parametre_serveur_http::*Champ;
        std::uint32_t Defaut;
        bool ZeroArrete;  // 0 turns the limit off; otherwise 0 is refused
    };
    static const std::vector<TLimite>& Limites();

  private:
    // The value of the last item of that type and key; false when there is none. Entier: the value is the
    // rest of the item (":" included), not the text up to its next ":".
    bool Chercher(std::string_view Type, std::string_view Cle, std::string_view& Valeur,
                  bool Entier = false) const;
    // Sets Ligne from the file: its lines joined into one, with a line in the log for what does not read.
    void LireFichier(const std::string& Chemin);
    // While Charger reads the values: for each "<type>:<key>" of the items of Ligne, the value of its last
    // item (the rest of the item), found in one pass over the line rather than one a key, so that a file of
    // 4 MiB is read at once. Empty outside Charger: the readers then go over Ligne.
    std::unordered_map<std::string_view, std::string_view> derniers_;
    bool indexe_ = false;
    void Avertir(std::string Texte);
    // A Boolean of the file by the one rule; a value that is no yes/no word keeps the default, with a line
    // in the log.
    bool BooleenLu(std::string_view Cle, bool Defaut);
    // The line in the log for a refused value: the key, the quoted value, the reason, the default kept.
    void RefuserValeur(std::string_view Cle, std::string_view Valeur, const std::string& Raison,
                       std::string_view Defaut);
    // Keeps the file's text of a refused value (ValeursRefusees); a key already kept keeps its first text.
    void GarderRefus(std::string_view Cle, std::string_view Texte, std::string Remplacant);
    // The line of this copy's values as it read the file or last wrote it (ComposerLigne then): a save writes
    // only the items that differ from it.
    std::string enregistre_;
    // The file's items as this copy read them (Ligne after Charger) or wrote them from its own values: an
    // item the file holds otherwise now was edited since.
    std::string lu_;
    // A reading that leaves nothing in the program's log (Enregistrer's look at the file).
    bool muet_ = false;
};
