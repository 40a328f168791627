#include "i18n/dictionnaire.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dataengines/objectdb/columns/champ_object.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/columns/custom_champ.h"
#include "foundation/text/chaine_unicode.h"
#include "foundation/text/code_page_erreur.h"
#include "foundation/text/retour_chariot.h"
#include "foundation/trace/trace_module.h"
#include "foundation/trace/traceur_format.h"
#include "i18n/chargeurs.h"
#include "i18n/entites_html.h"
#include "i18n/noeud_texte_sgml.h"
#include "i18n/table_traductions.h"
#include "i18n/traduction.h"
#include "platform/text/chaine_ressource.h"
#include "platform/non_detruit.h"
#include "platform/text/texte_locale.h"

// The message of a text that is not a whole number.
TV_CHAINE_RESSOURCE(SInvalidInteger, "'%s' n'est pas une valeur entière correcte");

TV_DEFINIR_CLASSE(TDictionnaire, TObjetInterfacable)

namespace {

// The singleton, its use count and "released at shutdown", guarded by VerrouDictionnaire().
std::unique_ptr<TDictionnaire>& Dictionnaire() {
    // Never destroyed at exit: the dictionary is freed by FinaliserDictionnaire; one still in use when the
    // process ends is left to it rather than destroyed after the registries its tables use.
    static plateforme::TNonDetruit<std::unique_ptr<TDictionnaire>> dictionnaire;
    return *dictionnaire;
}
std::int32_t nombreUtilisations = 0;
bool libereALaFin = false;

// Position of Motif in Texte at or after the 1-based position Depart; 0 when absent.
std::size_t Pos(std::string_view Motif, std::string_view Texte, std::size_t Depart) {
    if (Depart == 0) Depart = 1;
    if (Depart > Texte.size()) return 0;
    const std::size_t trouve = Texte.find(Motif, Depart - 1);
    return trouve == std::string_view::npos ? 0 : trouve + 1;
}

// Characters Debut (1-based) to Fin (excluded) of Texte; empty when the range is empty or outside.
std::string_view Copie(std::string_view Texte, std::size_t Debut, std::size_t Fin) {
    if (Debut == 0 || Fin <= Debut || Debut > Texte.size()) return {};
    return Texte.substr(Debut - 1, Fin - Debut);
}

void RemplacerTout(std::string& Texte, std::string_view Ancien, std::string_view Nouveau) {
    std::string resultat;
    std::size_t suite = 0;
    for (std::size_t trouve = Texte.find(Ancien); trouve != std::string::npos;
         trouve = Texte.find(Ancien, suite)) {
        resultat.append(Texte, suite, trouve - suite).append(Nouveau);
        suite = trouve + Ancien.size();
    }
    resultat.append(Texte, suite, std::string::npos);
    Texte.swap(resultat);
}

// The four entities of the "CHAINES" texts, each replaced over the whole text, in this order.
std::string SansEntites(std::string Texte) {
    RemplacerTout(Texte, "&amp;", "&");
    RemplacerTout(Texte, "&lt;", "<");
    RemplacerTout(Texte, "&gt;", ">");
    RemplacerTout(Texte, "&quot;", "\"");
    return Texte;
}

// A decimal integer (optional sign, digits, nothing else, within 32 bits); raises EConvertError with the
// message of SInvalidInteger otherwise. Texte is CP1252.
std::int32_t EntierDepuisTexte(std::string_view Texte) {
    std::int32_t valeur = 0;
    std::string_view chiffres = Texte;
    if (!chiffres.empty() && chiffres.front() == '+') chiffres.remove_prefix(1);
    const char* fin = chiffres.data() + chiffres.size();
    const auto r = std::from_chars(chiffres.data(), fin, valeur);
    if (chiffres.empty() || r.ec != std::errc() || r.ptr != fin ||
        (chiffres.front() == '-' && Texte.front() == '+')) {
        // The message is itself a resource string: asked for while the dictionary is being built, it is read
        // from the string table (the re-entry guard is set).
        const std::string format =
            TChaineUnicode::AnsiVersUTF8(plateforme::ChargerChaineRessource(SInvalidInteger), 0);
        throw EConvertError(FormaterTexte(format, {TChaineUnicode::AnsiVersUTF8(Texte, 0)}));
    }
    return valeur;
}

// Takes a use of the dictionary for the lifetime of the object.
class TUtilisation {
  public:
    TUtilisation() : dictionnaire_(AcquerirDictionnaire()) {}
    ~TUtilisation() { LibererDictionnaire(); }
    TUtilisation(const TUtilisation&) = delete;
    TUtilisation& operator=(const TUtilisation&) = delete;
    TDictionnaire& operator*() const noexcept { return *dictionnaire_; }
    TDictionnaire* operator->() const noexcept { return dictionnaire_; }

  private:
    TDictionnaire* dictionnaire_;
};

// Bumped, under the dictionary's lock, whenever what a snapshot shows may have changed: a dictionary made or
// freed, its table changed. Readers compare it with the version of the snapshot they keep.
std::atomic<std::uint64_t> versionInstantanes{1};

}  // namespace

// The texts of a table of translations as the searches find them, immutable once made: by key (of equal
// keys, the one a search finds), and by resource string (likewise). Texts in code page 0 and in UTF-8.
class TInstantaneTraductions {
  public:
    struct Texte {
        bool Present = false;  // false: the article has no text object (the lookup answers the empty text)
        std::string Ansi;
        std::string Utf8;
    };

    explicit TInstantaneTraductions(TTableTraductions& Table) {
        std::string precedente;
        bool premiere = true;
        Table.Parcourir(IDX_TraductionParCle, [&](TTraduction& article) {
            std::string cle = article.GetCle();
            const bool nouvelle = premiere || plateforme::ComparerTexteLocaleMots(precedente, cle) != 0;
            premiere = false;
            if (nouvelle) {
                parCle_.push_back({plateforme::HacherTexteLocaleMots(cle), cle,
                                   static_cast<std::uint32_t>(textes_.size())});
                parOctets_.emplace(cle, static_cast<std::uint32_t>(textes_.size()));
                textes_.push_back(TexteDe(article));
            }
            precedente = std::move(cle);
        });
        std::sort(parCle_.begin(), parCle_.end(),
                  [](const Cle& a, const Cle& b) { return a.Hachage < b.Hachage; });
        Table.Parcourir(IDX_TraductionParIdRessource, [&](TTraduction& article) {
            const std::uint64_t cle = CleRessource(article.GetIdRessource(), article.GetModule());
            if (parRessource_.count(cle) == 0) {
                parRessource_.emplace(cle, static_cast<std::uint32_t>(textes_.size()));
                textes_.push_back(TexteDe(article));
            }
        });
    }

    // The text of the key, nullptr when no key is equal to it. A key asked as it was written is found by
    // its bytes; any other is looked for among the keys of the same locale hash.
    const Texte* ParCle(std::string_view Cle) const {
        if (const auto exacte = parOctets_.find(Cle); exacte != parOctets_.end())
            return &textes_[exacte->second];
        const std::uint64_t h = plateforme::HacherTexteLocaleMots(Cle);
        auto it = std::lower_bound(
            parCle_.begin(), parCle_.end(), h,
            [](const TInstantaneTraductions::Cle& c, std::uint64_t v) { return c.Hachage < v; });
        for (; it != parCle_.end() && it->Hachage == h; ++it)
            if (plateforme::ComparerTexteLocaleMots(it->Texte, Cle) == 0) return &textes_[it->Numero];
        return nullptr;
    }
    const Texte* ParRessource(std::int32_t IdRessource, std::uint32_t Module) const {
        const auto it = parRessource_.find(CleRessource(IdRessource, Module));
        return it == parRessource_.end() ? nullptr : &textes_[it->second];
    }

  private:
    struct Cle {
        std::uint64_t Hachage;
        std::string Texte;
        std::uint32_t Numero;
    };
    static std::uint64_t CleRessource(std::int32_t IdRessource, std::uint32_t Module) {
        return (std::uint64_t{static_cast<std::uint32_t>(IdRessource)} << 32) | Module;
    }
    static Texte TexteDe(TTraduction& Article) {
        TChaineUnicode* chaine = Article.GetChaineUnicode();
        if (chaine == nullptr) return {};
        return {true, chaine->GetTexte(0), chaine->GetUTF8()};
    }

    // Hashes the bytes of a key, looked up from a string_view without a copy.
    struct HachageOctets {
        using is_transparent = void;
        std::size_t operator()(std::string_view Texte) const noexcept {
            return std::hash<std::string_view>()(Texte);
        }
    };
    std::vector<Cle> parCle_;  // sorted by hash
    std::unordered_map<std::string, std::uint32_t, HachageOctets, std::equal_to<>> parOctets_;
    std::unordered_map<std::uint64_t, std::uint32_t> parRessource_;
    std::vector<Texte> textes_;
};

namespace {

// The snapshot of the current dictionary for the calling thread, without the lock while nothing changed;
// nullptr when there is no dictionary to read (none made yet, or freed after shutdown): the caller then takes
// the ordinary way, which makes one.
const TInstantaneTraductions* InstantaneDuFil() {
    struct TCache {
        std::uint64_t Version = 0;
        std::shared_ptr<const TInstantaneTraductions> Instantane;
    };
    thread_local TCache cache;
    if (cache.Version == versionInstantanes.load(std::memory_order_acquire)) return cache.Instantane.get();
    std::lock_guard verrou(VerrouDictionnaire());
    cache.Version = versionInstantanes.load(std::memory_order_relaxed);
    cache.Instantane.reset();
    if (Dictionnaire()) cache.Instantane = Dictionnaire()->Instantane();
    return cache.Instantane.get();
}

// Whether the snapshot answers a lookup in this code page: it holds the texts in code page 0, which is
// CP1252, so an explicit 1252 gets the same bytes (and leaves the entry's own code page alone).
bool PageDuInstantane(std::int32_t CodePage) {
    return CodePage == 0 || CodePage == 1252;
}

}  // namespace

std::shared_ptr<const TInstantaneTraductions> TDictionnaire::Instantane() {
    std::lock_guard verrou(VerrouDictionnaire());
    if (!Instantane_) Instantane_ = std::make_shared<const TInstantaneTraductions>(*Table_);
    return Instantane_;
}

void TDictionnaire::InvaliderInstantane() {
    std::lock_guard verrou(VerrouDictionnaire());
    Instantane_.reset();
    versionInstantanes.fetch_add(1, std::memory_order_release);
}

TDictionnaire::TDictionnaire() {
    TCustomChamp::EnregistrerClasse(TChampString::Classe());
    TCustomChamp::EnregistrerClasse(TChampInteger::Classe());
    TCustomChamp::EnregistrerClasse(TChampCardinal::Classe());
    TCustomChamp::EnregistrerClasse(TChampObject::Classe());

    Entites_ = std::make_unique<TEntitesHtml>();
    Table_ = std::make_unique<TTableTraductions>();

    DemarrerTraduction(TSortieTrace());

    InstanceRessources_ = plateforme::FindResourceHInstance(plateforme::HInstance());

    LireChaines(InstanceRessources_, *Table_);
    LierRessources(*Table_);

    TChangementDeLangue::EnregistrerNotifiable(this);
    InvaliderInstantane();
}

TDictionnaire::~TDictionnaire() {
    InvaliderInstantane();
    TChangementDeLangue::RetirerNotifiable(this);
    Table_.reset();
    TableEnAttente_.reset();
    Entites_.reset();
}

bool TDictionnaire::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<INotifiableChangementDeLangue>(this, iid, out) ||
           TObjetInterfacable::GetInterface(iid, out);
}

TChaineUnicode* TDictionnaire::ChercherParCle(const std::string& Cle) {
    std::lock_guard verrou(VerrouDictionnaire());
    TTraduction* article = nullptr;
    if (!Table_->ChercherParCle(Cle, article)) return nullptr;
    return article->GetChaineUnicode();
}

TChaineUnicode* TDictionnaire::ChercherParRessource(std::int32_t IdRessource,
                                                    plateforme::THandleModule Module) {
    std::lock_guard verrou(VerrouDictionnaire());
    TTraduction* article = nullptr;
    if (!Table_->ChercherParRessource(IdRessource, Module, article)) return nullptr;
    return article->GetChaineUnicode();
}

TNoeudTexteSgml* TDictionnaire::ChercherNoeudSgml(const std::string& Cle) {
    std::lock_guard verrou(VerrouDictionnaire());
    TTraduction* article = nullptr;
    if (!Table_->ChercherParCle(Cle, article)) return nullptr;
    TNoeudTexteSgml* noeud = article->GetNoeudTexteSgml();
    if (noeud == nullptr) {
        auto nouveau = std::make_unique<TNoeudTexteSgml>(*Entites_, false);
        if (TChaineUnicode* chaine = article->GetChaineUnicode()) nouveau->AffecterUtf8(chaine->GetUTF8());
        // The node is not indexed: it is written straight into the found article's column, which the table
        // then owns.
        noeud = nouveau.release();
        article->SetNoeudTexteSgml(noeud);
    }
    return noeud;
}

void TDictionnaire::LireChaines(plateforme::THandleModule Instance, TTableTraductions& Table) {
    std::lock_guard verrou(VerrouDictionnaire());
    const std::optional<std::string> ressource = plateforme::TrouverRessource(Instance, "RCDATA", "CHAINES");
    if (!ressource) return;
    if (&Table == Table_.get()) InvaliderInstantane();
    const std::string_view texte = *ressource;
    constexpr std::string_view ouverture = "cle=\"";
    constexpr std::string_view fermeture = "\">";
    constexpr std::string_view finEntree = "</chaine>";
    std::size_t position = 1;
    for (;;) {
        const std::size_t marqueur = Pos(ouverture, texte, position);
        if (marqueur == 0) break;
        const std::size_t debutCle = marqueur + ouverture.size();
        const std::size_t finCle = Pos(fermeture, texte, debutCle);
        if (finCle == 0) break;
        const std::size_t debutTexte = finCle + fermeture.size();
        const std::size_t finTexte = Pos(finEntree, texte, debutTexte);
        if (finTexte == 0) break;
        position = finTexte + finEntree.size();

        const std::string cle =
            TChaineUnicode::UTF8VersAnsi(SansEntites(std::string(Copie(texte, debutCle, finCle))), 1252);
        auto chaine = std::make_unique<TChaineUnicode>();
        chaine->SetUTF8(SansEntites(ConvertirRetoursChariot(Copie(texte, debutTexte, finTexte), RC_CRLF)));
        Table.Ajouter(cle, 0, 0, chaine);
    }
}

void TDictionnaire::LierRessources(TTableTraductions& Table) {
    std::lock_guard verrou(VerrouDictionnaire());
    for (const plateforme::TModuleCharge& module : plateforme::ModulesCharges()) {
        const std::string drc = plateforme::TrouverRessource(module.Instance, "RCDATA", "DRC").value_or("");
        LireDrc(Table, drc, module.Instance);
    }
}

void TDictionnaire::LireDrc(TTableTraductions& Table, std::string_view Texte,
                            plateforme::THandleModule Module) {
    std::lock_guard verrou(VerrouDictionnaire());
    if (&Table == Table_.get()) InvaliderInstantane();
    constexpr std::string_view define = "#define ";
    std::size_t position = 1;
    std::size_t positionDefaut = 1;
    for (;;) {
        const std::size_t trouve = Pos(define, Texte, position);
        if (trouve == 0) break;
        const std::size_t debutNom = trouve + define.size();
        const std::size_t blanc = Pos(" ", Texte, debutNom);
        if (blanc == 0) break;
        const std::string nom(Copie(Texte, debutNom, blanc));
        const std::int32_t identifiant = EntierDepuisTexte(Copie(Texte, blanc + 1, blanc + 6));
        position = blanc + 7;

        TTraduction* article = nullptr;
        if (Table.ChercherParCle(nom, article)) {
            Table.ModifierRessource(article->IndiceArticle + 1, identifiant, Module);
        } else {
            auto chaine = std::make_unique<TChaineUnicode>();
            chaine->SetTexte(0, LireTexteDrc(nom, Texte, positionDefaut));
            Table.Ajouter(nom, identifiant, Module, chaine);
        }
    }
}

std::string TDictionnaire::LireTexteDrc(std::string_view Nom, std::string_view Texte, std::size_t& Position) {
    std::string motif;
    motif.append("\t").append(Nom).append(",\t\"");
    Position = Pos(motif, Texte, Position) + motif.size();

    std::string resultat;
    for (;;) {
        const std::size_t barre = Pos("\\", Texte, Position);
        const std::size_t guillemet = Pos("\"", Texte, Position);
        if (barre == 0 || guillemet < barre) break;
        resultat.append(Copie(Texte, Position, barre));
        // The quote lies after the backslash, so the escaped character exists.
        const char echappe = Texte[barre];
        resultat.push_back(echappe == 'r' ? '\r' : echappe == 'n' ? '\n' : echappe);
        Position = barre + 2;
    }
    const std::size_t guillemet = Pos("\"", Texte, Position);
    resultat.append(Copie(Texte, Position, guillemet));
    Position = guillemet + 1;
    return ConvertirRetoursChariot(resultat, RC_CRLF);
}

bool TDictionnaire::PreparerChangement(plateforme::THandleModule Module) {
    std::lock_guard verrou(VerrouDictionnaire());
    auto table = std::make_unique<TTableTraductions>();
    LireChaines(Module, *table);
    if (table->GetNombre() == 0) return false;
    LierRessources(*table);
    TableEnAttente_ = std::move(table);
    InstanceEnAttente_ = Module;
    return true;
}

void TDictionnaire::AppliquerChangement(plateforme::THandleModule) {
    std::lock_guard verrou(VerrouDictionnaire());
    // Applying without a prepared table would leave the dictionary without texts.
    if (!TableEnAttente_) return;
    Table_ = std::move(TableEnAttente_);
    InstanceRessources_ = InstanceEnAttente_;
    InstanceEnAttente_ = 0;
    InvaliderInstantane();
}

void TraduireTexte(std::string_view Cle, std::int32_t CodePage, std::string& Texte) {
    if (PageDuInstantane(CodePage)) {
        if (const TInstantaneTraductions* instantane = InstantaneDuFil()) {
            const TInstantaneTraductions::Texte* texte = instantane->ParCle(Cle);
            Texte = texte != nullptr ? texte->Ansi : std::string();
            return;
        }
    }
    TUtilisation dictionnaire;
    std::lock_guard verrou(VerrouDictionnaire());
    TChaineUnicode* chaine = dictionnaire->ChercherParCle(std::string(Cle));
    Texte = chaine != nullptr ? chaine->GetTexte(CodePage) : std::string();
}

void Traduire(std::string_view Cle, std::string& Texte) {
    TraduireTexte(Cle, 0, Texte);
}

void TraduireTexteSgml(std::string_view Cle, std::int32_t CodePage, std::string& Texte) {
    TUtilisation dictionnaire;
    std::lock_guard verrou(VerrouDictionnaire());
    TNoeudTexteSgml* noeud = dictionnaire->ChercherNoeudSgml(std::string(Cle));
    Texte = noeud != nullptr ? noeud->GetTexte(CodePage) : std::string();
}

void TraduireRessource(std::int32_t IdRessource, plateforme::THandleModule Module, std::int32_t CodePage,
                       std::string& Texte) {
    if (PageDuInstantane(CodePage)) {
        if (const TInstantaneTraductions* instantane = InstantaneDuFil()) {
            const TInstantaneTraductions::Texte* texte = instantane->ParRessource(IdRessource, Module);
            Texte = texte != nullptr ? texte->Ansi : std::string();
            return;
        }
    }
    TUtilisation dictionnaire;
    std::lock_guard verrou(VerrouDictionnaire());
    TChaineUnicode* chaine = dictionnaire->ChercherParRessource(IdRessource, Module);
    Texte = chaine != nullptr ? chaine->GetTexte(CodePage) : std::string();
}

void TraduireRessourceUtf8(std::int32_t IdRessource, plateforme::THandleModule Module, std::string& Texte) {
    if (const TInstantaneTraductions* instantane = InstantaneDuFil()) {
        const TInstantaneTraductions::Texte* texte = instantane->ParRessource(IdRessource, Module);
        Texte = texte != nullptr ? texte->Utf8 : std::string();
        return;
    }
    TUtilisation dictionnaire;
    std::lock_guard verrou(VerrouDictionnaire());
    TChaineUnicode* chaine = dictionnaire->ChercherParRessource(IdRessource, Module);
    Texte = chaine != nullptr ? chaine->GetUTF8() : std::string();
}

bool ModuleDeRessourcesCharge() {
    TUtilisation dictionnaire;
    std::lock_guard verrou(VerrouDictionnaire());
    TChaineUnicode* premiere = dictionnaire->ChercherParRessource(65535, plateforme::HInstance());
    if (premiere == nullptr || premiere->GetUTF8().empty()) return false;
    return dictionnaire->ChercherParRessource(0, 0) != nullptr;
}

TDictionnaire* AcquerirDictionnaire() {
    std::lock_guard verrou(VerrouDictionnaire());
    std::unique_ptr<TDictionnaire>& dictionnaire = Dictionnaire();
    if (!dictionnaire) {
        TGardeRessource garde;
        dictionnaire = std::make_unique<TDictionnaire>();
    }
    ++nombreUtilisations;
    return dictionnaire.get();
}

void LibererDictionnaire() {
    std::lock_guard verrou(VerrouDictionnaire());
    --nombreUtilisations;
    if (nombreUtilisations == 0 && libereALaFin) Dictionnaire().reset();
}

void FinaliserDictionnaire() {
    std::lock_guard verrou(VerrouDictionnaire());
    libereALaFin = true;
    if (nombreUtilisations == 0) Dictionnaire().reset();
}

void OublierDictionnaire() {
    std::lock_guard verrou(VerrouDictionnaire());
    libereALaFin = false;
    if (nombreUtilisations == 0) Dictionnaire().reset();
}

std::recursive_mutex& VerrouDictionnaire() {
    static plateforme::TNonDetruit<std::recursive_mutex> verrou;
    return *verrou;
}

void InitialiserModuleTraduction() {
    InstallerChargeurs();
    TracerModule(TexteInitialisationModule("Traduction"));
    std::string ignore;
    TraduireRessourceUtf8(0, 0, ignore);
}

void FinaliserModuleTraduction() {
    TracerModule(TexteFinalisationModule("Traduction"));
    FinaliserDictionnaire();
}
