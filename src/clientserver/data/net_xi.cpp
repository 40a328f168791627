/*
 * Implements TNetXi, a network table whose rows live in an Xi store reached through TableXi. Its
 * file is an all-0xFF header record of TailleArticle bytes, followed by fixed-size records whose
 * byte position is their article number. Reading converts each record into the current row through
 * a registered callback, stamps the position into the row's first 32-bit word and adds the row to
 * the store; all-0xFF records mark free places. Writing, verification and merges walk the store.
 * Modification orders, local changes and number translations move the store's current row and
 * restore it afterwards. When a read refuses records, a question is answered at once from a
 * setting when headless, or queued for RepondreQuestionsArticlesRefuses, which tracks nested
 * questions, newer reads and administrator presence through file-level statics.
 */
#include "clientserver/data/net_xi.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_fichier.h"
#include "clientserver/data/verification_article.h"
#include "foundation/results/puits_erreurs.h"
#include "foundation/serialization/codage_fixe.h"
#include "i18n/dictionnaire.h"
#include "platform/files/magasin_reglages.h"
#include "platform/interface_utilisateur.h"
#include "platform/text/texte_cp1252.h"

TV_DEFINIR_CLASSE(TNetXi, TCustomNetTable)

namespace {

// Why the store refused the last XiAjouter or XiModifier, naming the key when a unique key was found twice.
std::string RaisonRefusXi() {
    // XiStatut and XiCleViolee describe the last refused add or modify; -2 and -5 both report a
    // unique key clash and name its key number, and any other unlisted status is shown by its
    // value.
    switch (XiStatut) {
        case -1:
            return "table pleine";
        case -2:
        case -5:
            return "cl\xE9 unique " + std::to_string(XiCleViolee) + " d\xE9j\xE0 prise par un autre article";
        case -4:
            return "aucun article courant";
        default:
            return "refus " + std::to_string(XiStatut) + " de la table";
    }
}

// Rows keep the article number in bytes 0 to 3 and, when at least 8 bytes long, the identifier in
// bytes 4 to 7, both in the fixed encoding of codage_fixe.
uint32_t LireMot32(const uint8_t* p) {
    return DecoderFixe32(p);
}

void EcrireMot32(uint8_t* p, uint32_t v) {
    EncoderFixe32(p, v);
}

// An empty buffer counts as all 0xFF, since all_of over no element is true.
bool ToutFF(const std::vector<uint8_t>& B) {
    return std::all_of(B.begin(), B.end(), [](uint8_t o) { return o == 0xFF; });
}

int32_t TailleVerifiee(int32_t Taille) {
    // Sizes outside 1 to 262144 throw before the base table is built, because this check runs in
    // the constructor's initialiser list.
    if (Taille <= 0 || Taille > 262144) throw std::invalid_argument("TNetXi : taille d'article invalide");
    return Taille;
}

std::string Traduit(const char* Cle) {
    std::string texte;
    TraduireTexte(Cle, 0, texte);
    return texte;
}

bool SansEcran() {
    // Headless mode is told by the dynamic type of the platform's interface services, not by a
    // flag.
    return dynamic_cast<plateforme::TServicesInterfaceSansEcran*>(&plateforme::ServicesInterface()) !=
           nullptr;
}

// The answer of the setting AccepterArticlesRefuses (the program's one rule for yes/no settings; a value that
// is no yes/no word keeps Yes, said). Qui takes the setting's name, with Pourquoi after it when given.
bool ReponseDuReglage(const std::string& Pourquoi, std::string& Qui) {
    std::string refus;
    // The default passed is true. When the stored value is refused, refus carries the reason,
    // which is reported once under "Reglages" after conversion from CP1252 to UTF-8.
    const bool oui = plateforme::LireBooleenReglage(plateforme::EPorteeReglages::Machine, kCleReglagesReseau,
                                                    kReglageAccepterArticlesRefuses, true, refus);
    if (!refus.empty()) SignalerErreurUneFois("Reglages", plateforme::Cp1252VersUtf8(refus));
    Qui = kReglageAccepterArticlesRefuses;
    if (!Pourquoi.empty()) Qui += " : " + Pourquoi;
    return oui;
}

// The question on one journal line.
std::string SurUneLigne(const TQuestionArticlesRefuses& Question) {
    std::string ligne = Question.Texte;
    // Each CR LF pair is removed, not replaced by a space, so "a\r\nb" becomes "ab"; a lone CR or
    // LF stays.
    for (std::size_t p; (p = ligne.find("\r\n")) != std::string::npos;)
        ligne.erase(p, 2);
    return ligne;
}

// The question and its answer on one journal line; on No, the cause of the abandoned read.
bool NoterReponse(const TQuestionArticlesRefuses& Question, bool Oui, const std::string& Qui) {
    // The journal line reads "<question> -> Oui (<who>)" or "... -> Non (<who>)", where who is the
    // setting's name plus any reason.
    plateforme::JournaliserLigne(SurUneLigne(Question) + " -> " + (Oui ? "Oui" : "Non") + " (" + Qui + ")");
    // Said again where the read's failure is reported: the base is not published, and why.
    if (!Oui)
        CauseAbandonLecture() =
            "Des articles de la table " + Question.Etiquette +
            " ont \xE9t\xE9 refus\xE9s et la lecture n'a pas \xE9t\xE9 poursuivie (Non, " + Qui + ").";
    return Oui;
}

// An empty function means no check is installed, and AdministrateurPresent then counts an
// administrator as present.
std::function<bool()>& AdministrateurConnecte() {
    static std::function<bool()> connecte;
    return connecte;
}

bool AdministrateurPresent() {
    return !AdministrateurConnecte() || AdministrateurConnecte()();
}

TAttenteAdministrateur& AttenteAdministrateur() {
    // The wait stays empty until DefinirAttenteAdministrateur sets it;
    // RepondreQuestionsArticlesRefuses tests it before calling it.
    static TAttenteAdministrateur attente;
    return attente;
}

// Counts the base reads begun (DepasserQuestionsArticlesRefuses): a question taken before the count moved on
// belongs to a read a newer one overtook.
std::uint64_t& LecturesCommencees() {
    static std::uint64_t lectures = 0;
    return lectures;
}

// The boxes of RepondreQuestionsArticlesRefuses shown now (one per nested call).
int& QuestionsAffichees() {
    // The count is raised and lowered around each box by a scoped guard, so an exception leaving
    // the box still restores it.
    static int affichees = 0;
    return affichees;
}

constexpr const char* kAucunAdministrateur = "aucun administrateur connect\xE9";

// A question being asked now (its box shown, or its wait for an administrator running), one per nested call
// of RepondreQuestionsArticlesRefuses, the innermost last. Lecture: the count of reads begun when it was
// asked (another since makes it void). Decidee: answered meanwhile by ConclureQuestionsArticlesRefuses (the
// link lost), journaled then; Oui is that answer.
struct TQuestionEnCours {
    const TQuestionArticlesRefuses* Question = nullptr;
    std::uint64_t Lecture = 0;
    bool Decidee = false;
    bool Oui = false;
};

// The entries point at stack objects of RepondreQuestionsArticlesRefuses. Each is removed by a
// scoped guard declared after its object, so the list only holds questions that are still alive.
std::vector<TQuestionEnCours*>& QuestionsEnCours() {
    static std::vector<TQuestionEnCours*> enCours;
    return enCours;
}

}  // namespace

TNetXi::TNetXi(TNetBase* Owner_, TypeTableXi* TableXi_, int32_t TailleArticle_, const std::string& Nom_,
               const std::string& Extension, bool, bool NumerotationAutomatique_, IControleBase* Control_)
    : TCustomNetTable(Owner_, TailleVerifiee(TailleArticle_), Nom_, Extension, false, Control_),
      TableXi(TableXi_),
      NumerotationAutomatique(NumerotationAutomatique_) {}

TNetXi::~TNetXi() {
    // Only the saved copy is owned here; the live table behind TableXi is destroyed by
    // DetruireTable or RestaurerTable.
    if (TableSauvee != nullptr) XiDetruireTable(TableSauvee);
}

uint32_t TNetXi::TailleLigne() {
    // The row size is cached per table handle: the Xi info is asked again only when Table()
    // returns a different table, and a null table gives 0.
    if (Table() != TableMesuree_) {
        TableMesuree_ = Table();
        TailleLigne_ = TableMesuree_ != nullptr
                           ? static_cast<uint32_t>(detail::XiInfos(TableMesuree_).TailleArticle)
                           : 0;
    }
    return TailleLigne_;
}

uint32_t TNetXi::IdentifiantLigne() {
    // A row shorter than 8 bytes has no identifier word, so 0 is returned.
    return TailleLigne() >= 8 ? LireMot32(Ligne() + 4) : 0;
}

// Reading.

TErreur* TNetXi::LireEntete(IFormatter* Formatter) {
    // This skips the all-0xFF header record, so content starts at byte TailleArticle.
    Formatter->SetPosition(TailleArticle);
    return nullptr;
}

TErreur* TNetXi::LireContenu(IFormatter* Formatter) {
    // In a merge, existing rows are kept but each has its article number set to 0 first. Rows the
    // file brings back get their new position, and the others keep 0.
    const bool fusion = Owner != nullptr && Owner->AEtat(EB_Fusion);
    if (Table() == nullptr) return TErreur::Creer("TNetXi.LireContenu : " + Nom + " : table Xi absente");
    if (fusion) {
        bool present = XiPremier(Table(), 0);
        // The walk stops when XiPremier or XiSuivant reports no row, or when XiStatut falls below
        // 1.
        while (present && XiStatut >= 1) {
            EcrireMot32(Ligne(), 0);
            XiModifier(Table());
            present = XiSuivant(Table(), 0);
        }
    } else {
        // The free places of a previous content are not those of this one.
        PlacesLibres->Vider();
    }
    TErreur* erreurs = nullptr;
    // The count restarts for each content read. Only the first kJournalArticlesRefusesMax refusals
    // get their own journal line, but every refusal is chained into erreurs.
    NombreArticlesRefuses = 0;
    // The label is the file's extension when there is one, and the table's name otherwise.
    const std::string etiquette =
        File != nullptr && !File->GetExtension().empty() ? File->GetExtension() : Nom;
    while (!ArretLecture()) {
        TErreur* erreur = nullptr;
        // The position is taken before the read, so the journal names the record's starting byte.
        const int32_t position = Formatter->GetPosition();
        const bool suite = LireArticle(Formatter, erreur);
        if (erreur != nullptr) {
            if (++NombreArticlesRefuses <= kJournalArticlesRefusesMax)
                plateforme::JournaliserLigne("Article refus\xE9 : table " + etiquette + ", article " +
                                             std::to_string(position) + " : " +
                                             TErreur::TexteAvecCauses(erreur));
            TErreur::AjouterA(erreur, erreurs, "LireDonnee " + Nom + " : Erreur chargement");
        }
        // LireArticle returns false only at the end of input or when the read stops; a refused
        // record lets the loop go on.
        if (!suite) break;
    }
    if (erreurs != nullptr) {
        plateforme::JournaliserLigne(std::to_string(NombreArticlesRefuses) +
                                     " article(s) refus\xE9(s) : table " + etiquette);
        // The question is assembled from translated pieces; its "\r\n" is what SurUneLigne strips
        // for the journal.
        const std::string texte =
            Traduit("netxiP") + " " + etiquette + " " + Traduit("netxid") + " \r\n" + Traduit("netxiV");
        if (SansEcran()) {
            // Headless: the setting answers at once, and a No stops the read here.
            std::string qui;
            // With no screen, the setting answers now. A No throws EAbandonLecture carrying the
            // cause that NoterReponse has just set.
            if (!NoterReponse({texte, etiquette}, ReponseDuReglage({}, qui), qui))
                throw EAbandonLecture(CauseAbandonLecture());
        } else {
            // With a window, nobody is asked while the tables' lock is held: the read goes on without the
            // records, and the question waits for the end of the read (RepondreQuestionsArticlesRefuses).
            QuestionsArticlesRefuses().push_back({texte, etiquette});
        }
    }
    // The chained errors are returned in both modes; with a window, the queued question is asked
    // after the read.
    return erreurs;
}

bool TNetXi::LireArticle(IFormatter* Formatter, TErreur*& Erreur) {
    const int32_t position = Formatter->GetPosition();
    // Exactly TailleArticle bytes are read. A short read ends the content without error, so a
    // trailing partial record is dropped.
    Formatter->Lire(Buffer.data(), TailleArticle);
    if (Formatter->GetLectureIncomplete()) return false;
    if (ToutFF(Buffer)) {
        // A free place is recorded by its byte position in a sorted list.
        PlacesLibres->AjouterTrie(static_cast<uint32_t>(position));
        return true;
    }
    uint8_t* ligne = Ligne();
    // A record that fails conversion is skipped, but true is returned so the rest of the file is
    // still read.
    if (TErreur* e = DeserialiserArticle(Buffer.data(), ligne, GM_Creation)) {
        TErreur::AjouterA(e, Erreur, "LireArticle " + Nom + " : Erreur de convertion");
        return true;
    }
    if (ArretLecture()) return false;
    // The highest identifier seen is kept even when the add below fails.
    DernierIdentifiant = std::max(DernierIdentifiant, IdentifiantLigne());
    // The article number is the record's byte offset. With TailleArticle 100, the header fills
    // bytes 0 to 99 and the records start at 100, 200, 300.
    EcrireMot32(ligne, static_cast<uint32_t>(position));
    if (!XiAjouter(Table())) {
        // In a merge, a unique key clash finds the stored row with that key and gives it the new
        // position, so the record is matched instead of duplicated. The stored fields of that row
        // stay as they were.
        if (Owner != nullptr && Owner->AEtat(EB_Fusion) && XiCleViolee > 0) {
            XiChercherParCle(Table(), XiCleViolee);
            if (XiStatut == 1) {
                EcrireMot32(Ligne(), static_cast<uint32_t>(position));
                XiModifier(Table());
            }
        } else {
            const std::string texte = "LireArticle " + Nom + " : article " + std::to_string(position) +
                                      " non cr\xE9\xE9 : " + RaisonRefusXi();
            TErreur::AjouterA(TErreur::Creer(texte), Erreur,
                              "LireArticle " + Nom +
                                  " : Erreur de cr\xE9"
                                  "ation");
        }
    }
    // The after-read hook runs for every converted record, whether it was added, matched or
    // refused.
    ApresLectureArticle(Buffer.data(), Ligne());
    return true;
}

// Writing.

TErreur* TNetXi::EcrireEntete(IFormatter* Formatter) {
    Formatter->SetPosition(0);
    // The header is TailleArticle bytes of 0xFF at offset 0, which is what LireEntete skips and
    // VerifierEntete checks.
    std::vector<uint8_t> vide(static_cast<size_t>(TailleArticle), 0xFF);
    if (Formatter->Ecrire(vide.data(), TailleArticle) != TailleArticle)
        return TErreur::Creer("TNetXi.EcrireEntete : " + Nom + " : écriture incomplète");
    return nullptr;
}

TErreur* TNetXi::EcrireArticle(IFormatter* Formatter) {
    // Zeroing the buffer writes bytes the conversion leaves untouched as 0; VerifierContenu zeroes
    // its copy the same way before comparing.
    std::fill(Buffer.begin(), Buffer.end(), 0);
    const int32_t position = Formatter->GetPosition();
    // The caller gathers the error into the write's result.
    if (TErreur* e = SerialiserArticle(Ligne(), Buffer.data(), GM_Modification)) return e;
    // The row is stored with the write position as its number before the bytes go out, so a full
    // write renumbers rows to their new places, even when the write then comes up short.
    EcrireMot32(Ligne(), static_cast<uint32_t>(position));
    XiModifier(Table());
    if (Formatter->Ecrire(Buffer.data(), TailleArticle) != TailleArticle)
        return TErreur::Creer("TNetXi.EcrireArticle : " + Nom + " : écriture incomplète");
    return nullptr;
}

namespace {

// The article visitor of a table's write: keeps going after a success, gathers cancellations, stops on any
// other error.
struct TEcrireArticle {
    TNetXi* Table;
    IFormatter* Formatter;
    TErreur* Resultat = nullptr;
    bool Annulations = false;

    // Returning true stops the walk. Cancellations are gathered under one TErreurAnnulation
    // created on the first of them. Any other error becomes the result, replacing what was
    // gathered.
    bool Traiter() {
        TErreur* e = Table->EcrireArticle(Formatter);
        if (e == nullptr) return false;
        if (e->EstAnnulation()) {
            if (!Annulations) {
                Resultat = TErreurAnnulation::Creer("Au moins un article a été ignoré.");
                Annulations = true;
            }
            Resultat->Ajouter(e);
            return false;
        }
        Resultat = e;
        return true;
    }
    // This is the plain-function trampoline XiParcourir needs; Donnee is the visitor.
    static bool Action(void* Donnee) { return static_cast<TEcrireArticle*>(Donnee)->Traiter(); }
};

}  // namespace

TErreur* TNetXi::EcrireContenu(IFormatter* Formatter) {
    if (Table() == nullptr) return nullptr;
    TEcrireArticle visiteur{this, Formatter};
    // A full send walks every row. A partial send writes only NumerosModifies, kept ascending by
    // NoterModifie, and skips numbers that cannot be located. With no list, nothing is written.
    if (!GetEnvoiPartiel()) {
        XiParcourir(Table(), 0, &TEcrireArticle::Action, &visiteur, nullptr, nullptr, true);
    } else if (NumerosModifies) {
        // LocaliserArticle moves the current row, so the position is saved and restored around the
        // loop.
        SauverPosition();
        for (uint32_t n : *NumerosModifies)
            if (LocaliserArticle(n) && visiteur.Traiter()) break;
        RestaurerPosition();
    }
    return visiteur.Resultat;
}

// Verifying a file against the memory rows.

TErreur* TNetXi::VerifierEntete(IFormatter* Formatter) {
    // The first record must be read whole and be all 0xFF.
    Formatter->SetPosition(0);
    Formatter->Lire(Buffer.data(), TailleArticle);
    if (Formatter->GetLectureIncomplete())
        return TErreur::Creer(std::string(ClassName()) +
                              ".VerifierEntete : Fin de fichier atteinte prématurément");
    if (!ToutFF(Buffer))
        return TErreur::Creer(std::string(ClassName()) +
                              ".VerifierEntete : Erreur sur vérification de l'article vide");
    return nullptr;
}

TErreur* TNetXi::VerifierContenu(IFormatter* Formatter) {
    const uint32_t nombre = XiNombreArticles(Table());
    // Slots are indexed by row rank 1 to nombre, and slot 0 is unused; true marks a row not yet
    // matched by a file record.
    std::vector<bool> restants(nombre + 1, true);
    uint32_t nombreRestants = nombre;
    std::vector<uint8_t> second(static_cast<size_t>(TailleArticle));
    TErreur* erreur = nullptr;
    int32_t position = Formatter->GetPosition();
    // This reads ahead: Buffer holds the record at position, and the loop reads the next one at
    // its bottom.
    Formatter->Lire(Buffer.data(), TailleArticle);
    SauverPosition();
    while (!ArretLecture() && !Formatter->GetLectureIncomplete()) {
        if (!ToutFF(Buffer)) {
            std::fill(second.begin(), second.end(), 0);
            // The comparison serialises the row that is current after ArticleExiste, and so relies
            // on that call making the article current.
            if (!ArticleExiste(static_cast<uint32_t>(position)))
                erreur = TErreur::Creer("L'article n'existe plus en mémoire");
            else if (SerialiserArticle(Ligne(), second.data(), GM_Modification) != nullptr)
                erreur = TErreur::Creer("SerialiserArticle en défaut");
            else if (second != Buffer)
                erreur = TErreur::Creer("Articles différents");
            else {
                const uint32_t rang = XiRangCourant(Table(), 0);
                // Each rank is counted once, so a row matched twice cannot hide a missing one;
                // ranks outside 1 to nombre are ignored.
                if (rang >= 1 && rang <= nombre && restants[rang]) {
                    restants[rang] = false;
                    --nombreRestants;
                }
            }
        } else if (ArticleExiste(static_cast<uint32_t>(position))) {
            erreur = TErreur::Creer("L'article n'existe plus dans le fichier");
        }
        if (erreur != nullptr) break;
        position = Formatter->GetPosition();
        Formatter->Lire(Buffer.data(), TailleArticle);
    }
    RestaurerPosition();
    if (erreur != nullptr) {
        // The position attached is that of the record that failed.
        erreur->Ajouter(TErreur::Creer("Donnee = " + Nom + "; Position = " + std::to_string(position)));
        return erreur;
    }
    // Every memory row must have been matched: 5 rows with 4 matching records leaves 1, which
    // gives this error.
    if (nombreRestants > 0) return TErreur::Creer("PB nombre articles");
    return nullptr;
}

TErreur* TNetXi::VerifierArticles(TOptionsVerification* Options) {
    if (Options == nullptr || !Verifications().GetVerificationActive()) return nullptr;
    // The options run are those the settings allow for the scope, combined by * with those asked;
    // when none remain, nothing is checked.
    const TypeOptionsVerification permises = Verifications().GetOptions(Options->Portee) * Options->Options;
    if (permises.Vide()) return nullptr;
    TOptionsVerificationTable options(this, Options->Portee, permises);
    // The first call lists the numbers of all rows in store order. Later changes keep the list up
    // to date through ApresModificationArticleNumero.
    if (!NumerosAVerifier) {
        NumerosAVerifier = std::make_unique<std::vector<uint32_t>>();
        if (Table() != nullptr) {
            SauverPosition();
            for (bool ok = XiPremier(Table(), 0); ok; ok = XiSuivant(Table(), 0))
                NumerosAVerifier->push_back(LireMot32(Ligne()));
            RestaurerPosition();
        }
    }
    TErreur* resultat = nullptr;
    // A copy is walked, so edits to NumerosAVerifier made during the checks do not disturb the
    // loop.
    const std::vector<uint32_t> numeros = *NumerosAVerifier;
    SauverPosition();
    for (uint32_t n : numeros) {
        if (!ArticleExiste(n)) continue;
        // With no verification registered, Resultat is set false, which stops at the first
        // existing article.
        if (VerificationsArticles.empty()) {
            options.Resultat = false;
        } else {
            for (auto& v : VerificationsArticles) {
                if (TErreur* e = v->Verifier(&options))
                    TErreur::AjouterA(e, resultat, "Erreur Verification Articles : " + Nom);
                // The first verification that clears Resultat or sets Arret ends this article's
                // checks, and the outer loop then stops too.
                if (!options.Resultat || options.Arret) break;
            }
        }
        if (!options.Resultat || options.Arret) break;
    }
    RestaurerPosition();
    // The global scope drops the list so the next call rebuilds it from the store; other scopes
    // keep an empty list that only later changes refill.
    if (Options->Portee == OV_Globale)
        NumerosAVerifier.reset();
    else
        NumerosAVerifier->clear();
    return resultat;
}

void TNetXi::AjouterVerification(std::unique_ptr<TVerificationArticle> Verification) {
    VerificationsArticles.push_back(std::move(Verification));
}

// Merges.

TErreur* TNetXi::TraiterFusion(TObject* Parametre, TTraitementArticles* Traitement) {
    TCustomNetTable::TraiterFusion(Parametre, Traitement);
    // The other table is whichever of the pair this table is not.
    TCustomNetTable* autre = Traitement->Table1 == this ? Traitement->Table2 : Traitement->Table1;
    if (autre == nullptr || Table() == nullptr) return nullptr;
    struct Fusion {
        TNetXi* Table;
        TCustomNetTable* Autre;
        TTraitementArticles* Traitement;
        // The rows are walked in the order of key CleFusion and each is compared by the other
        // table. The first error is chained into Traitement->Resultat and stops the walk.
        static bool Action(void* D) {
            auto* f = static_cast<Fusion*>(D);
            TErreur* e = f->Autre->ComparerFusion(f->Table->Ligne(), f->Traitement);
            if (e == nullptr) return false;
            TErreur::AjouterA(e, f->Traitement->Resultat, "Erreur pendant la fusion");
            return true;
        }
    } fusion{this, autre, Traitement};
    const bool arrete = XiParcourir(Table(), CleFusion, &Fusion::Action, &fusion, nullptr, nullptr, true);
    // The result is returned only when the walk was stopped by an error.
    return arrete ? Traitement->Resultat : nullptr;
}

// Hooks.

void TNetXi::AvantModification(const uint8_t* NetRecord, uint8_t* Ligne_, TypeGenreModif Genre) {
    TCustomNetTable::AvantModification(NetRecord, Ligne_, Genre);
    // The base hook runs first, then the unit's callback.
    if (ProcAvantModification != nullptr) ProcAvantModification(NetRecord, Ligne_, Genre);
}

void TNetXi::ApresModification(const uint8_t* NetRecord, uint8_t* Ligne_, TypeGenreModif Genre) {
    TCustomNetTable::ApresModification(NetRecord, Ligne_, Genre);
    if (ProcApresModification != nullptr) ProcApresModification(NetRecord, Ligne_, Genre);
}

void TNetXi::Signaler1(TypeGenreModif Genre) {
    // Both signal callbacks receive NumeroDonnee, the number DeclarerNetXi returned to the unit.
    if (ProcSignalement1 != nullptr) ProcSignalement1(Genre, NumeroDonnee);
}

void TNetXi::Signaler2(TypeGenreModif Genre) {
    if (ProcSignalement2 != nullptr) ProcSignalement2(Genre, NumeroDonnee);
}

TErreur* TNetXi::FaireApresChargementFichier() {
    TCustomNetTable::FaireApresChargementFichier();
    // A callback returning true is reported as an error naming the extension or the table.
    if (ProcApresChargement != nullptr && ProcApresChargement())
        return TErreur::Creer("TNetXi.FaireApresChargementFichier : " +
                              (File != nullptr ? File->GetExtension() : Nom) + " : erreur");
    return nullptr;
}

TErreur* TNetXi::ApresLecture() {
    TErreur* e = TCustomNetTable::ApresLecture();
    // The loading hook runs only when this table is the file's only data object and the base is
    // not reading from a stream. An error from ApresLecture takes precedence over the hook's.
    if (File != nullptr && File->NombreDonnees() == 1 && Owner != nullptr && !Owner->AEtat(EB_LectureFlux)) {
        TErreur* f = FaireApresChargementFichier();
        if (e == nullptr) e = f;
    }
    return e;
}

std::unique_ptr<TInfoCustomNetTable> TNetXi::CreerInfos() {
    return std::make_unique<TInfoNetXi>();
}

void TNetXi::SauverInfos(TInfoCustomNetTable* Info) {
    // Only a TInfoNetXi carries these fields; other info types are ignored, as they are in
    // RestaurerInfos.
    if (auto* i = dynamic_cast<TInfoNetXi*>(Info)) {
        i->NumerotationAutomatique = NumerotationAutomatique;
        i->DernierIdentifiant = DernierIdentifiant;
    }
}

void TNetXi::RestaurerInfos(TInfoCustomNetTable* Info) {
    if (auto* i = dynamic_cast<TInfoNetXi*>(Info)) {
        NumerotationAutomatique = i->NumerotationAutomatique;
        DernierIdentifiant = i->DernierIdentifiant;
    }
}

uint32_t TNetXi::NombreArticles() {
    return XiNombreArticles(Table());
}

// Orders.

TErreur* TNetXi::AppliquerModification(TypeOrdreModification Ordre) {
    if (Table() == nullptr)
        return TErreur::Creer("TNetXi.AppliquerModification : " + Nom + " : table Xi absente");
    const TypeGenreModif genre = Ordre.Genre;
    if (genre != GM_Suppression) {
        std::fill(Buffer.begin(), Buffer.end(), 0);
        // At most kTailleMaxArticleOrdre bytes are copied from the order, and the rest of Buffer
        // stays zero.
        std::memcpy(Buffer.data(), Ordre.Article,
                    static_cast<size_t>(std::min(TailleArticle, kTailleMaxArticleOrdre)));
    }
    const uint32_t n = static_cast<uint32_t>(Ordre.NumeroArticle);
    SauverPosition();
    // Modifying or deleting an article that does not exist is dropped without error. For other
    // orders, Ligne() below is the row left current by ArticleExiste.
    if (genre != GM_Creation && !ArticleExiste(n)) {
        RestaurerPosition();
        return nullptr;
    }
    AvantModification(Buffer.data(), Ligne(), genre);
    TErreur* resultat = nullptr;
    const std::string titre = Traduit("netmodifP") + " " + Traduit("netmodifd");
    switch (genre) {
        case GM_Creation:
            // A creation takes its number off the free places before conversion, even when the
            // creation then fails.
            PlacesLibres->RetirerTrie(n);
            if (TErreur* e = DeserialiserArticle(Buffer.data(), Ligne(), GM_Creation)) {
                TErreur::AjouterA(e, resultat, titre);
            } else {
                // The row takes its number from the order, not from a file position.
                EcrireMot32(Ligne(), n);
                const uint32_t ident = IdentifiantLigne();
                if (XiAjouter(Table())) {
                    DernierIdentifiant = std::max(DernierIdentifiant, ident);
                    NoterModifie(n);
                } else {
                    const std::string texte = "TNetXi.AppliquerModification : " + Nom +
                                              " : cr\xE9"
                                              "ation de l'article " +
                                              std::to_string(n) +
                                              " refus\xE9"
                                              "e : " +
                                              RaisonRefusXi();
                    TErreur::AjouterA(TErreur::Creer(texte), resultat, titre);
                }
            }
            break;
        case GM_Modification:
            if (TErreur* e = DeserialiserArticle(Buffer.data(), Ligne(), GM_Modification)) {
                TErreur::AjouterA(e, resultat, titre);
            } else {
                // The identifier is noted before the store accepts the change.
                DernierIdentifiant = std::max(DernierIdentifiant, IdentifiantLigne());
                EcrireMot32(Ligne(), n);
                if (XiModifier(Table())) {
                    NoterModifie(n);
                } else {
                    // The stored record stays as it was (a unique key of another article, for one).
                    const std::string texte = "TNetXi.AppliquerModification : " + Nom +
                                              " : modification de l'article " + std::to_string(n) +
                                              " refus\xE9"
                                              "e : " +
                                              RaisonRefusXi();
                    TErreur::AjouterA(TErreur::Creer(texte), resultat, titre);
                }
            }
            break;
        case GM_Suppression:
            // A deletion returns the number to the free places and removes the current row.
            PlacesLibres->AjouterTrie(n);
            XiSupprimer(Table());
            break;
        default:
            break;
    }
    // The after-hook runs for every kind of order, even when the change was refused.
    ApresModification(Buffer.data(), Ligne(), genre);
    RestaurerPosition();
    return resultat;
}

void TNetXi::NoterModifie(uint32_t Numero) {
    // Numbers are tracked only for partial sends. The list stays sorted without duplicates:
    // inserting 7 into {3, 9} gives {3, 7, 9}, and inserting 9 again changes nothing.
    if (!GetEnvoiPartiel()) return;
    if (!NumerosModifies) NumerosModifies = std::make_unique<std::vector<uint32_t>>();
    auto it = std::lower_bound(NumerosModifies->begin(), NumerosModifies->end(), Numero);
    if (it == NumerosModifies->end() || *it != Numero) NumerosModifies->insert(it, Numero);
}

void TNetXi::ApresModificationArticle(TypeGenreModif Genre) {
    // A null row gives number 0, which skips the list updates but still signals.
    ApresModificationArticleNumero(Genre, Ligne() != nullptr ? LireMot32(Ligne()) : 0);
}

void TNetXi::ApresModificationArticleNumero(TypeGenreModif Genre, uint32_t numero) {
    // A deletion removes the number from the verification list, and any other change appends it
    // when it is missing.
    if (numero > 0 && NumerosAVerifier) {
        auto& l = *NumerosAVerifier;
        auto it = std::find(l.begin(), l.end(), numero);
        if (Genre == GM_Suppression) {
            if (it != l.end()) l.erase(it);
        } else if (it == l.end()) {
            l.push_back(numero);
        }
    }
    if (numero > 0 && Genre != GM_Suppression) NoterModifie(numero);
    // Signals are sent unless the control asks for none.
    if (Control == nullptr || !Control->GetSansSignalement()) {
        Signaler1(Genre);
        Signaler2(Genre);
    }
}

TErreur* TNetXi::DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne_, TypeGenreModif Genre) {
    // A missing conversion callback is reported as an error rather than called.
    if (ProcConvertionNetXiToXi == nullptr)
        return TErreur::Creer("TNetXi.DeserialiserArticle : ProcConvertionNetXiToXi non assigné");
    if (!ProcConvertionNetXiToXi(NetRecord, Ligne_, 0, Genre))
        return TErreur::Creer("TNetXi.DeserialiserArticle : " + Nom + " : erreur de conversion");
    return nullptr;
}

TErreur* TNetXi::SerialiserArticle(const uint8_t* Ligne_, uint8_t* NetRecord, TypeGenreModif Genre) {
    if (ProcConvertionXiToNetXi == nullptr)
        return TErreur::Creer(Nom + " TNetXi.SerialiserArticle : ProcConvertionXiToNetXi non assigné");
    if (!ProcConvertionXiToNetXi(Ligne_, NetRecord, 0, Genre))
        return TErreur::Creer("TNetXi.SerialiserArticle : " + Nom + " : erreur de conversion");
    return nullptr;
}

void TNetXi::SauverPosition() {
    XiSauverPointeur(Table());
}
void TNetXi::RestaurerPosition() {
    XiRestaurerPointeur(Table());
}

TErreur* TNetXi::SauverTable() {
    TCustomNetTable::SauverTable();
    XiDupliquerTable(Table(), TableSauvee);
    return nullptr;
}

TErreur* TNetXi::RestaurerTable(bool GarderCopie) {
    if (TErreur* e = TCustomNetTable::RestaurerTable(GarderCopie)) return e;
    if (TableXi == nullptr) return nullptr;
    // The live table is destroyed first. GarderCopie duplicates the saved copy so it can serve
    // another restore; otherwise ownership moves to TableXi and TableSauvee is cleared, so the
    // destructor does not destroy it too.
    if (*TableXi != nullptr) XiDetruireTable(*TableXi);
    *TableXi = nullptr;
    if (GarderCopie) {
        XiDupliquerTable(TableSauvee, *TableXi);
    } else {
        *TableXi = TableSauvee;
        TableSauvee = nullptr;
    }
    return nullptr;
}

TErreur* TNetXi::LibererTableSauvee() {
    TErreur* e = TCustomNetTable::LibererTableSauvee();
    if (TableSauvee != nullptr) XiDetruireTable(TableSauvee);
    TableSauvee = nullptr;
    return e;
}

void TNetXi::DetruireTable() {
    if (TableXi != nullptr && *TableXi != nullptr) {
        XiDetruireTable(*TableXi);
        *TableXi = nullptr;
    }
    // The identifier counter restarts with the table.
    DernierIdentifiant = 0;
}

void TNetXi::ApresLectureArticle(const uint8_t* NetRecord, uint8_t* Ligne_) {
    TCustomNetTable::ApresLectureArticle(NetRecord, Ligne_);
    if (ProcApresLectureArticle != nullptr) ProcApresLectureArticle(NetRecord, Ligne_);
}

// Local changes of the current row.

TErreur* TNetXi::Creer() {
    if (Table() == nullptr) return TErreur::Creer("TNetXi.Creer impossible");
    // Automatic numbering writes DernierIdentifiant + 1 into the identifier word before the add:
    // after 41 the new row gets 42. The counter advances only when the add succeeds.
    if (NumerotationAutomatique && TailleLigne() >= 8) EcrireMot32(Ligne() + 4, DernierIdentifiant + 1);
    const uint32_t ident = IdentifiantLigne();
    if (!XiAjouter(Table())) return TErreur::Creer("TNetXi.Creer impossible");
    if (NumerotationAutomatique)
        ++DernierIdentifiant;
    else
        DernierIdentifiant = std::max(DernierIdentifiant, ident);
    // The added row is read again by its record number, so Ligne() holds the row as stored.
    XiLireNumero(Table(), XiNumeroCourant(Table()));
    ApresModificationArticle(GM_Creation);
    if (Owner != nullptr) Owner->NoterModificationSession();
    return nullptr;
}

TErreur* TNetXi::Modifier() {
    if (Table() == nullptr || !XiModifier(Table())) return TErreur::Creer("TNetXi.Modifier impossible");
    DernierIdentifiant = std::max(DernierIdentifiant, IdentifiantLigne());
    ApresModificationArticle(GM_Modification);
    if (Owner != nullptr) Owner->NoterModificationSession();
    return nullptr;
}

TErreur* TNetXi::Detruire() {
    if (Table() == nullptr || XiNumeroCourant(Table()) == 0)
        return TErreur::Creer("TNetXi.Detruire impossible");
    // Hooks run before the deletion while the row is still current, so the number reported is that
    // of the deleted row.
    ApresModificationArticle(GM_Suppression);
    if (!XiSupprimer(Table())) return TErreur::Creer("TNetXi.Detruire impossible");
    if (Owner != nullptr) Owner->NoterModificationSession();
    return nullptr;
}

bool TNetXi::ArticleExiste(uint32_t NumeroArticle) {
    return ProcArticleExiste != nullptr && ProcArticleExiste(NumeroArticle);
}

bool TNetXi::LocaliserArticle(uint32_t Numero) {
    return ProcLocaliserArticle != nullptr && ProcLocaliserArticle(Numero);
}

// Number translations.

namespace {
// Keeps the current row of a table for a scope (as SauverPosition then RestaurerPosition).
struct TPositionSauvee {
    TCurseurXiGarde Garde;
    // The guard restores the current row at the end of the scope, early returns included.
    explicit TPositionSauvee(TNetXi* t) : Garde(t->Table()) {}
};
}  // namespace

// Valeur is located through LocaliserArticle, and Numero is the article number of the row it
// reaches.
bool TNetXi::TraduireNumero(uint32_t Valeur, uint32_t& Numero) {
    TPositionSauvee p(this);
    if (!LocaliserArticle(Valeur)) return false;
    Numero = LireMot32(Ligne());
    return true;
}

bool TNetXi::ArticleVersIdentifiant(uint32_t Article, uint32_t& Identifiant) {
    TPositionSauvee p(this);
    if (!ArticleExiste(Article)) return false;
    Identifiant = IdentifiantLigne();
    return true;
}

bool TNetXi::EnregistrementVersArticle(uint32_t Enregistrement, uint32_t& Article) {
    TPositionSauvee p(this);
    if (!XiLireNumero(Table(), Enregistrement)) return false;
    Article = LireMot32(Ligne());
    return true;
}

bool TNetXi::ArticleVersEnregistrement(uint32_t Article, uint32_t& Enregistrement) {
    TPositionSauvee p(this);
    if (!ArticleExiste(Article)) return false;
    Enregistrement = XiNumeroCourant(Table());
    return true;
}

bool TNetXi::EnregistrementVersIdentifiant(uint32_t Enregistrement, uint32_t& Ident) {
    TPositionSauvee p(this);
    if (!XiLireNumero(Table(), Enregistrement)) return false;
    Ident = IdentifiantLigne();
    return true;
}

bool TNetXi::ValeurVersEnregistrement(uint32_t Valeur, uint32_t& Enregistrement) {
    TPositionSauvee p(this);
    if (!LocaliserArticle(Valeur)) return false;
    Enregistrement = XiNumeroCourant(Table());
    return true;
}

namespace {

using TConversionNumero = bool (TNetXi::*)(uint32_t, uint32_t&);

// Each number of Source converted by Convertir into Cible; the numbers without a conversion are left out.
void ConvertirListe(TNetXi& Table, TConversionNumero Convertir, const TypeListeNumeros& Source,
                    TypeListeNumeros& Cible) {
    for (uint32_t i = 0; i < Source.Nombre; ++i) {
        uint32_t r = 0;
        // Numbers without a conversion are skipped, so Cible can end up shorter than Source.
        if ((Table.*Convertir)(Source.Elements[i], r)) ListeNumerosAjouter(r, Cible);
    }
}

// Every number of Source converted by Convertir into Cible (emptied first); False at the first number without
// a conversion.
bool ConvertirTout(TNetXi& Table, TConversionNumero Convertir, const std::vector<uint32_t>& Source,
                   std::vector<uint32_t>& Cible) {
    Cible.clear();
    for (uint32_t v : Source) {
        uint32_t r = 0;
        // On false, Cible holds the conversions made before the failing number.
        if (!(Table.*Convertir)(v, r)) return false;
        Cible.push_back(r);
    }
    return true;
}

}  // namespace

void TNetXi::ArticlesVersEnregistrements(const TypeListeNumeros& Source, TypeListeNumeros& Cible) {
    ConvertirListe(*this, &TNetXi::ArticleVersEnregistrement, Source, Cible);
}

void TNetXi::EnregistrementsVersArticles(const TypeListeNumeros& Source, TypeListeNumeros& Cible) {
    ConvertirListe(*this, &TNetXi::EnregistrementVersArticle, Source, Cible);
}

void TNetXi::ValeursVersEnregistrements(const TypeListeNumeros& Source, TypeListeNumeros& Cible) {
    ConvertirListe(*this, &TNetXi::ValeurVersEnregistrement, Source, Cible);
}

void TNetXi::EnregistrementsVersIdentifiants(const TypeListeNumeros& Source, TypeListeNumeros& Cible) {
    ConvertirListe(*this, &TNetXi::EnregistrementVersIdentifiant, Source, Cible);
}

bool TNetXi::ValeursVersEnregistrements(const std::vector<uint32_t>& Source, std::vector<uint32_t>& Cible) {
    return ConvertirTout(*this, &TNetXi::ValeurVersEnregistrement, Source, Cible);
}

bool TNetXi::EnregistrementsVersIdentifiants(const std::vector<uint32_t>& Source,
                                             std::vector<uint32_t>& Cible) {
    return ConvertirTout(*this, &TNetXi::EnregistrementVersIdentifiant, Source, Cible);
}

// Entry points of the table units.

int32_t DeclarerNetXi(void*, TypeTableXi* TableXi, int32_t TailleArticle, const std::string& Tag,
                      TProcConvertion NetXiToXi, TProcConvertion XiToNetXi,
                      TProcApresChargement ApresChargement, TProcApresLectureArticle ApresLectureArticle,
                      TProcModification AvantModification, TProcModification ApresModification,
                      TProcSignalement Signalement1, TProcSignalement Signalement2, TProcDivers,
                      TProcArticleExiste ArticleExiste, TProcArticleExiste LocaliserArticle, void*) {
    TNetBase* base = NetBaseZero();
    if (base == nullptr) throw std::logic_error("DeclarerNetXi : aucune base d'indice 0");
    TNetXi* t =
        base->AjouterNetXi<TNetXi>(TableXi, TailleArticle, Tag, Tag, LocaliserArticle != nullptr, false);
    t->ProcConvertionNetXiToXi = NetXiToXi;
    t->ProcConvertionXiToNetXi = XiToNetXi;
    t->ProcApresChargement = ApresChargement;
    t->ProcApresLectureArticle = ApresLectureArticle;
    t->ProcAvantModification = AvantModification;
    t->ProcApresModification = ApresModification;
    t->ProcSignalement1 = Signalement1;
    t->ProcSignalement2 = Signalement2;
    t->ProcArticleExiste = ArticleExiste;
    t->ProcLocaliserArticle = LocaliserArticle;
    // The returned number is the table index that later goes to NoterModificationTable.
    return t->NumeroDonnee;
}

void NoterModificationTable(TypeGenreModif Genre, int32_t NumeroTable) {
    NetBaseZero()->GetDonnee(NumeroTable)->ApresModificationArticle(Genre);
}

void NoterModificationTable(TypeGenreModif Genre, int32_t NumeroTable, uint32_t Numero) {
    NetBaseZero()->GetDonnee(NumeroTable)->ApresModificationArticleNumero(Genre, Numero);
}

void DefinirAdministrateurConnecte(std::function<bool()> Connecte) {
    AdministrateurConnecte() = std::move(Connecte);
}

void DefinirAttenteAdministrateur(TAttenteAdministrateur Attente) {
    AttenteAdministrateur() = std::move(Attente);
}

void DepasserQuestionsArticlesRefuses() {
    // The bump makes every pending question void: RepondreQuestionsArticlesRefuses returns true at
    // its next check, and ConclureQuestionsArticlesRefuses skips those questions.
    ++LecturesCommencees();
}

bool QuestionArticlesRefusesAffichee() {
    return QuestionsAffichees() > 0;
}

bool ConclureQuestionsArticlesRefuses() {
    bool conclue = false;
    for (TQuestionEnCours* q : QuestionsEnCours()) {
        // A question a newer read made void decides nothing.
        if (q->Decidee || q->Lecture != LecturesCommencees()) continue;
        std::string qui;
        // The setting answers for nobody connected, and the answer is journaled here. Repondre
        // sees Decidee and does not journal it again.
        q->Oui = NoterReponse(*q->Question, ReponseDuReglage(kAucunAdministrateur, qui), qui);
        q->Decidee = true;
        conclue = true;
    }
    return conclue;
}

void JournaliserAttenteAdministrateur() {
    // Only the innermost question is named.
    if (!QuestionsEnCours().empty())
        plateforme::JournaliserLigne(SurUneLigne(*QuestionsEnCours().back()->Question) +
                                     " -> en attente d'un administrateur");
}

bool RepondreQuestionsArticlesRefuses() {
    // The queue is taken and emptied at once, so questions queued while the boxes are up wait for
    // the next call.
    const std::vector<TQuestionArticlesRefuses> questions = std::exchange(QuestionsArticlesRefuses(), {});
    if (questions.empty()) return true;
    // No wait window stays over the question.
    plateforme::MasquerProgression();
    // A newer read begun while a question waits settles the base itself: this one decides nothing.
    const std::uint64_t lecture = LecturesCommencees();
    const std::function<bool()> depassee = [lecture] { return LecturesCommencees() != lecture; };
    for (const TQuestionArticlesRefuses& q : questions) {
        TQuestionEnCours enCours{&q, lecture};
        struct TPile {
            TQuestionEnCours& Q;
            // The constructor pushes and the destructor erases, so the list matches the nesting of
            // calls even when a call returns early.
            explicit TPile(TQuestionEnCours& Q_) : Q(Q_) { QuestionsEnCours().push_back(&Q); }
            ~TPile() { std::erase(QuestionsEnCours(), &Q); }
        } pile(enCours);
        // The wait for an administrator ends with a newer read and with the question decided meanwhile.
        const std::function<bool()> finAttente = [&] { return depassee() || enCours.Decidee; };
        std::string qui;
        bool oui = false;
        for (;;) {
            if (!AdministrateurPresent()) {
                // With nobody present, the setting answers, and a Yes ends the question at once.
                oui = ReponseDuReglage(kAucunAdministrateur, qui);
                // A No would leave the base unpublished with nobody able to say otherwise: the question
                // waits for an administrator when a window can bring one.
                if (oui || !AttenteAdministrateur()) break;
                // The wait runs until finAttente holds; its result tells whether an administrator
                // came.
                const bool venu = AttenteAdministrateur()(finAttente);
                if (depassee()) return true;
                // When nobody came, the setting's No stands. When the question was decided
                // meanwhile, that answer is taken below.
                if (!venu || enCours.Decidee) break;
            }
            // A confirmation with "Oui" and "Non" (an information box would show only "Fermer").
            const int reponse = [&q] {
                struct TAffichee {
                    TAffichee() { ++QuestionsAffichees(); }
                    ~TAffichee() { --QuestionsAffichees(); }
                } affichee;
                return plateforme::AfficherQuestionSansCommande(q.Texte, "", plateforme::GM_Confirmation,
                                                                plateforme::BM_Oui | plateforme::BM_Non);
            }();
            if (depassee()) return true;
            if (enCours.Decidee) break;
            // Only the Oui and Non buttons count as an answer from the box.
            if (reponse == plateforme::MR_Oui || reponse == plateforme::MR_Non) {
                oui = reponse == plateforme::MR_Oui;
                qui = "r\xE9ponse \xE0 la question";
                break;
            }
            // Closed without a button with the administrator still at the window (Escape, the program
            // ending): nobody answered, the setting does.
            if (AdministrateurPresent()) {
                oui = ReponseDuReglage(
                    "question ferm\xE9"
                    "e sans r\xE9ponse",
                    qui);
                break;
            }
            // Closed as the window locked (the inactivity lock): asked again as on a locked window.
        }
        // An answer decided meanwhile was already journaled, so it is only honoured here: a No
        // returns false.
        if (enCours.Decidee) {
            if (!enCours.Oui) return false;
            continue;
        }
        // Each answer is journaled. The first No returns false and leaves later questions unasked;
        // when every answer is Yes, the result is true.
        if (!NoterReponse(q, oui, qui)) return false;
    }
    return true;
}
