// TNetXi: a network table whose rows live in one table of the Xi record store (dataengines/xi/xi.h).
//
// TableXi is the address of the table unit's own variable holding the Xi table (the current-row buffer);
// rows are reached only through it, so it may still be nil at declaration. The first 32-bit word of every
// row holds its article number (the unit defines a key on it for ProcArticleExiste), the second its
// identifier (DernierIdentifiant keeps the largest met, compared unsigned).
//
// Content format (the whole table file, little-endian, no count, no trailer): record 0 is TailleArticle
// bytes 0xFF; the record at offset k x TailleArticle is article k x TailleArticle; a record of all 0xFF is
// a free place. Reading inserts one row per non-free record in file order (a trailing partial record is
// ignored); writing writes record 0, then every row in Xi key-0 order, renumbering each row to its offset.
//
// Conversions: TProcConvertion(Source, Destination, Numero (always 0), Genre): true on success; reading
// passes Genre 0, writing and verifying 1, an order its own kind.
//
// Read errors: rows that fail are skipped and gathered under "LireDonnee %s : Erreur chargement"; each
// writes a journal line "Article refusÃ© : table <tag>, article <number> : <reason>" (the first
// kJournalArticlesRefusesMax of a table; the tag is the file's extension, else the table's name), and the
// table's count (NombreArticlesRefuses) goes to the journal as "<count> article(s) refusÃ©(s) : table <tag>".
// Whether to go on is then decided. Headless, at once: the setting "AccepterArticlesRefuses" under
// "Software\Ombrelys\Reseau" answers (default 1 = Yes). With a window, nobody is asked during the read (it
// runs under the tables' lock, which every call of the web site waits for): the read goes on without the
// records, and the question is noted (QuestionsArticlesRefuses, net_base.h) for
// RepondreQuestionsArticlesRefuses, which the caller runs once the read is over and the lock released. The
// question and its answer go to the journal ("<question> -> Oui|Non (<who answered>)"). No: the cause (the
// table, the answer) is left in CauseAbandonLecture (net_base.h); headless, EAbandonLecture aborts the base
// read.
//
// Writing: a row that fails to convert stops the table's write, and the error is answered by Ecrire (the
// file's write and TNetBase::Ecrire pass it on): a table file is never silently truncated.
//
// Orders (AppliquerModification): see the cpp. A creation whose insert is refused (duplicate unique key,
// table full) leaves the table as it was, is answered as an error "TNetXi.AppliquerModification : %s :
// crÃ©ation de l'article %d refusÃ©e" (the order's applier writes it to the journal).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/data/custom_net_donnee.h"
#include "dataengines/xi/liste_numeros.h"
#include "dataengines/xi/xi.h"

class TVerificationArticle;

using TProcConvertion = bool (*)(const void* Source, void* Destination, uint32_t Numero,
                                 TypeGenreModif Genre);
using TProcApresChargement = bool (*)();
using TProcApresLectureArticle = void (*)(const void* NetRecord, void* Ligne);
using TProcModification = void (*)(const void* NetRecord, void* Ligne, TypeGenreModif Genre);
using TProcSignalement = void (*)(TypeGenreModif Genre, int32_t NumeroDonnee);
using TProcArticleExiste = bool (*)(uint32_t NumeroArticle);
using TProcDivers = void (*)();

class TInfoNetXi : public TInfoCustomNetTable {
  public:
    bool NumerotationAutomatique = false;
    uint32_t DernierIdentifiant = 0;
};

class TNetXi : public TCustomNetTable {
    TV_DECLARER_CLASSE(TNetXi)

    TNetXi(TNetBase* Owner_, TypeTableXi* TableXi_, int32_t TailleArticle_, const std::string& Nom_,
           const std::string& Extension, bool Inutilise, bool NumerotationAutomatique_,
           IControleBase* Control_);
    ~TNetXi() override;

    TErreur* LireEntete(IFormatter* Formatter) override;
    TErreur* LireContenu(IFormatter* Formatter) override;
    TErreur* EcrireEntete(IFormatter* Formatter) override;
    TErreur* EcrireContenu(IFormatter* Formatter) override;
    TErreur* VerifierEntete(IFormatter* Formatter) override;
    TErreur* VerifierContenu(IFormatter* Formatter) override;
    TErreur* VerifierArticles(TOptionsVerification* Options) override;

    // Walks the rows on CleFusion and asks the other table of the merge to compare each; the first answer
    // goes under "Erreur pendant la fusion" in Traitement's result and stops the walk.
    TErreur* TraiterFusion(TObject* Parametre, TTraitementArticles* Traitement) override;
    void AvantModification(const uint8_t* NetRecord, uint8_t* Ligne, TypeGenreModif Genre) override;
    void ApresModification(const uint8_t* NetRecord, uint8_t* Ligne, TypeGenreModif Genre) override;
    void Signaler1(TypeGenreModif Genre) override;
    void Signaler2(TypeGenreModif Genre) override;
    TErreur* FaireApresChargementFichier() override;
    std::unique_ptr<TInfoCustomNetTable> CreerInfos() override;
    void SauverInfos(TInfoCustomNetTable* Info) override;
    void RestaurerInfos(TInfoCustomNetTable* Info) override;
    uint32_t NombreArticles() override;
    TErreur* AppliquerModification(TypeOrdreModification Ordre) override;
    void ApresModificationArticle(TypeGenreModif Genre) override;
    void ApresModificationArticleNumero(TypeGenreModif Genre, uint32_t Numero) override;
    virtual TErreur* DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne, TypeGenreModif Genre);
    virtual TErreur* SerialiserArticle(const uint8_t* Ligne, uint8_t* NetRecord, TypeGenreModif Genre);
    void SauverPosition() override;
    void RestaurerPosition() override;
    TErreur* SauverTable() override;
    TErreur* RestaurerTable(bool GarderCopie) override;
    TErreur* LibererTableSauvee() override;
    void Vider() override { DetruireTable(); }
    void DetruireTable() override;
    void ApresLectureArticle(const uint8_t* NetRecord, uint8_t* Ligne) override;

    virtual TErreur* Creer();
    virtual TErreur* Modifier();
    virtual TErreur* Detruire();
    virtual bool ArticleExiste(uint32_t NumeroArticle);
    virtual bool LocaliserArticle(uint32_t Numero);

    // Number translations; each saves the current row first and restores it at the end.
    bool TraduireNumero(uint32_t Valeur, uint32_t& Numero);                        // by locator -> article
    bool ArticleVersIdentifiant(uint32_t Article, uint32_t& Identifiant);          // by article -> 2nd word
    bool EnregistrementVersArticle(uint32_t Enregistrement, uint32_t& Article);    // by record -> article
    bool ArticleVersEnregistrement(uint32_t Article, uint32_t& Enregistrement);    // by article -> record
    bool EnregistrementVersIdentifiant(uint32_t Enregistrement, uint32_t& Ident);  // by record -> 2nd word
    bool ValeurVersEnregistrement(uint32_t Valeur, uint32_t& Enregistrement);      // by locator -> record
    // Lists of the record store: the numbers found (missing ones are left out).
    void ArticlesVersEnregistrements(const TypeListeNumeros& Source, TypeListeNumeros& Cible);
    void EnregistrementsVersArticles(const TypeListeNumeros& Source, TypeListeNumeros& Cible);
    void ValeursVersEnregistrements(const TypeListeNumeros& Source, TypeListeNumeros& Cible);
    void EnregistrementsVersIdentifiants(const TypeListeNumeros& Source, TypeListeNumeros& Cible);
    // Arrays: false when one value is missing.
    bool ValeursVersEnregistrements(const std::vector<uint32_t>& Source, std::vector<uint32_t>& Cible);
    bool EnregistrementsVersIdentifiants(const std::vector<uint32_t>& Source, std::vector<uint32_t>& Cible);

    void AjouterVerification(std::unique_ptr<TVerificationArticle> Verification);
    TErreur* EcrireArticle(IFormatter* Formatter);
    // Reads one record; false when the reading of the content stops (a short read, the read-stop flag).
    bool LireArticle(IFormatter* Formatter, TErreur*& Erreur);
    TErreur* ApresLecture() override;

    // The current row (the Xi buffer), nullptr without a table.
    uint8_t* Ligne() const { return TableXi != nullptr ? static_cast<uint8_t*>(*TableXi) : nullptr; }
    TypeTableXi Table() const { return TableXi != nullptr ? *TableXi : nullptr; }

    TypeTableXi* TableXi;
    TProcConvertion ProcConvertionNetXiToXi = nullptr;
    TProcConvertion ProcConvertionXiToNetXi = nullptr;
    TProcApresChargement ProcApresChargement = nullptr;
    TProcApresLectureArticle ProcApresLectureArticle = nullptr;
    TProcModification ProcAvantModification = nullptr;
    TProcModification ProcApresModification = nullptr;
    TProcSignalement ProcSignalement1 = nullptr;
    TProcSignalement ProcSignalement2 = nullptr;
    TProcArticleExiste ProcArticleExiste = nullptr;
    TProcArticleExiste ProcLocaliserArticle = nullptr;
    bool NumerotationAutomatique;
    uint32_t DernierIdentifiant = 0;
    // Article numbers changed while partial sending is on (sorted, no duplicates).
    std::unique_ptr<std::vector<uint32_t>> NumerosModifies;
    // Article numbers still to verify; absent until a verification builds it.
    std::unique_ptr<std::vector<uint32_t>> NumerosAVerifier;
    std::vector<std::unique_ptr<TVerificationArticle>> VerificationsArticles;
    TypeTableXi TableSauvee = nullptr;
    int32_t CleFusion = 0;
    // The records refused by the last read of the content (conversion or insertion failed).
    uint32_t NombreArticlesRefuses = 0;

  private:
    void NoterModifie(uint32_t Numero);
    // The Xi record size of the current table (measured once per table) and the row's second word.
    uint32_t TailleLigne();
    uint32_t IdentifiantLigne();

    TypeTableXi TableMesuree_ = nullptr;
    uint32_t TailleLigne_ = 0;
};

// The refused records of one table written one by one to the journal; the rest are only counted.
inline constexpr uint32_t kJournalArticlesRefusesMax = 20;

// The setting that answers the question on refused records when no one can be asked.
inline constexpr const char* kCleReglagesReseau = "Software\\Ombrelys\\Reseau";
inline constexpr const char* kReglageAccepterArticlesRefuses = "AccepterArticlesRefuses";

// The questions noted by the last read with a window, asked now (the caller holds no lock), one by one in
// the order of the tables, the progress window hidden first. Each is shown as the program's own question
// (AfficherQuestionSansCommande: a confirmation with "Oui" and "Non") when an administrator is connected
// (the predicate of DefinirAdministrateurConnecte; always without one); otherwise the setting answers at
// once, journaled "(AccepterArticlesRefuses : aucun administrateur connecté)", unless it answers No while a
// wait for an administrator is installed (DefinirAttenteAdministrateur): the question then waits for one,
// and is shown once one is connected; a wait that ends otherwise leaves the setting's No. Only "Oui" or
// "Non" answers a box shown. A box closed as the window locks (the inactivity lock) is asked again as on a
// locked window: the setting's Yes answers, its No waits for an administrator. A box closed otherwise with
// an administrator still at the window (Escape, the program ending) is answered by the setting, journaled
// "(AccepterArticlesRefuses : question fermée sans réponse)". The link lost while a question shows or waits
// (ConclureQuestionsArticlesRefuses) answers it by the setting at once, journaled "(AccepterArticlesRefuses :
// aucun administrateur connecté)", its box or wait ending with it. The first No ends the asking: false,
// CauseAbandonLecture set (the caller abandons the base as for a read that failed); true when every answer
// is Yes or nothing was noted. A newer base read begun while a question waits
// (DepasserQuestionsArticlesRefuses) makes the questions of this one void: whatever closed the box or ended
// the wait, nothing is journaled nor decided, and the answer is true (the newer read settles the base).
// Clears the questions; a call nested in a box's wait (another base read meanwhile) asks its own
// questions.
bool RepondreQuestionsArticlesRefuses();
// Whether an administrator is connected to the window (unlocked, its user allowed to administer); nothing
// asked nor shown by the call. Installed by the window for its life; empty removes it.
void DefinirAdministrateurConnecte(std::function<bool()> Connecte);
// The wait for an administrator: it answers true once one is connected (the question is then shown), false
// when it ended without one (the link lost, the program ending, nothing to wait for); it ends too once
// Depassee answers true (a newer read began, or the question was decided meanwhile: the link lost).
// Installed by the window for its life; empty removes it (headless: nothing waits).
using TAttenteAdministrateur = std::function<bool(const std::function<bool()>& Depassee)>;
void DefinirAttenteAdministrateur(TAttenteAdministrateur Attente);
// Said by the wait for an administrator once it does wait (not when it ends at once): the journal line
// "<question> -> en attente d'un administrateur" of the question it waits for.
void JournaliserAttenteAdministrateur();
// The link to the server lost: each question shown or waiting for an administrator now is answered by its
// setting at once and journaled (see above); its box or wait then ends without another answer. True when
// one was answered so.
bool ConclureQuestionsArticlesRefuses();
// A base read begins: the questions still asked about an older one are void (see above). The client data
// module calls it before each base read, and closes the box of one still shown
// (QuestionArticlesRefusesAffichee: a box of RepondreQuestionsArticlesRefuses is shown now).
void DepasserQuestionsArticlesRefuses();
bool QuestionArticlesRefusesAffichee();

// Declares a plain TNetXi in the base of index 0 (NetBaseZero); answers its table number. Arguments 1, 13 and
// 16 are accepted and not used. REQUIRES: a base of index 0 is set, TailleArticle > 0.
int32_t DeclarerNetXi(void* Inutilise1, TypeTableXi* TableXi, int32_t TailleArticle, const std::string& Tag,
                      TProcConvertion NetXiToXi, TProcConvertion XiToNetXi,
                      TProcApresChargement ApresChargement, TProcApresLectureArticle ApresLectureArticle,
                      TProcModification AvantModification, TProcModification ApresModification,
                      TProcSignalement Signalement1, TProcSignalement Signalement2, TProcDivers Inutilise13,
                      TProcArticleExiste ArticleExiste, TProcArticleExiste LocaliserArticle,
                      void* Inutilise16);

// ApresModificationArticle(Genre) of table NumeroTable of the base of index 0 (no bound check).
void NoterModificationTable(TypeGenreModif Genre, int32_t NumeroTable);
// The same for the row of network number Numero (ApresModificationArticleNumero).
void NoterModificationTable(TypeGenreModif Genre, int32_t NumeroTable, uint32_t Numero);
