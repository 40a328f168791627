/*
 * Passes every user-interface call from the lower layers to one implementation object chosen at
 * run time. An atomic pointer holds the installed implementation, and when it is null a
 * process-wide headless instance serves instead. The headless instance writes each message as a
 * UTF-8 line, either to the sink set by DefinirSortieMessages or to stderr, and answers with
 * ReponseParDefaut; its progress calls and wait windows do nothing. Journal lines follow the same
 * pattern, with their own sink and mutex. The free functions look up ServicesInterface() on each
 * call, while the wait-window classes bind their window once, when they are constructed.
 */
#include "platform/interface_utilisateur.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/text/texte_cp1252.h"

namespace plateforme {

namespace {

// A function-local static is initialised on first use, so even a call made from another static
// initialiser finds it ready; null selects the headless instance.
std::atomic<IServicesInterface*>& Installee() {
    static std::atomic<IServicesInterface*> installee{nullptr};
    return installee;
}

IServicesInterface& SansEcran() {
    // Stateless: one instance for the whole process, never destroyed (it may serve during exit).
    static auto* sansEcran = new TServicesInterfaceSansEcran;
    return *sansEcran;
}

std::mutex verrouSortieMessages;
// The sink is allocated on the heap and never freed, so messages written during static destruction
// still find it.
std::function<void(const std::string&)>& SortieMessages() {
    static auto* sortie = new std::function<void(const std::string&)>;
    return *sortie;
}

void EcrireMessage(const char* genre, const TDemandeMessage& d) {
    const std::string titre = Cp1252VersUtf8(d.Titre);
    const std::string texte = Cp1252VersUtf8(d.Texte);
    // The sink is copied under the lock and called outside it, so a sink that calls
    // DefinirSortieMessages does not deadlock on this mutex.
    std::function<void(const std::string&)> sortie;
    {
        std::lock_guard garde(verrouSortieMessages);
        sortie = SortieMessages();
    }
    if (sortie) {
        // Appended piece by piece: a chain of operator+ on temporaries makes g++ 12 warn (-Wrestrict) of an
        // overlap that cannot happen.
        std::string ligne = "[";
        ligne += genre;
        ligne += "] ";
        ligne += titre;
        // The separator is written only when there is a title: title "Base" and text "Refus" give
        // "[message] Base : Refus", while an empty title gives "[message] Refus".
        if (!titre.empty()) ligne += " : ";
        ligne += texte;
        sortie(ligne);
        return;
    }
    std::fprintf(stderr, "[%s] %s%s%s\n", genre, titre.c_str(), titre.empty() ? "" : " : ", texte.c_str());
}

}  // namespace

void DefinirSortieMessages(std::function<void(const std::string& Ligne)> Sortie) {
    std::lock_guard garde(verrouSortieMessages);
    SortieMessages() = std::move(Sortie);
}

// The checks run from the most cautious answer down: Oui|Non (3) gives MR_Non, Oui|Annuler (5)
// gives MR_Annuler, Oui|Reessayer (17) gives MR_Reessayer, and Oui alone (1) gives MR_Oui.
int ReponseParDefaut(std::uint32_t Boutons) noexcept {
    if (Boutons & BM_Non) return MR_Non;
    if (Boutons & BM_NonPourTous) return MR_NonPourTous;
    if (Boutons & BM_Annuler) return MR_Annuler;
    // A set holding none of Oui, OuiPourTous or Reessayer (for example 0, or BM_NonParDefaut
    // alone) answers MR_Ok, as does any set that holds BM_Ok and no refusal bit.
    if ((Boutons & (BM_Oui | BM_OuiPourTous | BM_Reessayer)) == 0 || (Boutons & BM_Ok)) return MR_Ok;
    if (Boutons & BM_Reessayer) return MR_Reessayer;
    if (Boutons & BM_OuiPourTous) return MR_OuiPourTous;
    return MR_Oui;
}

namespace {
std::mutex verrouSortieJournal;
std::function<void(const std::string&)>& SortieJournal() {
    static auto* sortie = new std::function<void(const std::string&)>;
    return *sortie;
}
}  // namespace

void DefinirSortieJournal(std::function<void(const std::string& Texte)> Sortie) {
    std::lock_guard garde(verrouSortieJournal);
    SortieJournal() = std::move(Sortie);
}

void IServicesInterface::Journaliser(const std::string& Texte) {
    std::function<void(const std::string&)> sortie;
    {
        std::lock_guard garde(verrouSortieJournal);
        sortie = SortieJournal();
    }
    if (sortie) {
        sortie(Texte);
        return;
    }
    // Text that DejaUtf8 accepts is kept as it is, and any other text is converted from CP1252, so
    // the stderr line is UTF-8 in both cases.
    const std::string ligne = "[journal] " + (DejaUtf8(Texte) ? Texte : Cp1252VersUtf8(Texte)) + "\n";
    std::fwrite(ligne.data(), 1, ligne.size(), stderr);
    std::fflush(stderr);
}

void JournaliserLigne(const std::string& Texte) {
    ServicesInterface().Journaliser(Texte);
}

int TServicesInterfaceSansEcran::AfficherMessage(const TDemandeMessage& Demande) {
    // A request with Afficher set to 0 writes nothing and answers MR_Aucun, whatever its buttons.
    if (Demande.Afficher == 0) return MR_Aucun;
    EcrireMessage("message", Demande);
    return ReponseParDefaut(Demande.Boutons);
}

// The Afficher flag is not checked here, and the answer is always MR_Aucun, as if the box had
// closed itself.
int TServicesInterfaceSansEcran::AfficherMessageAvecDelai(const TDemandeMessage& Demande, int) {
    EcrireMessage("message", Demande);
    return MR_Aucun;
}

void TServicesInterfaceSansEcran::ActualiserProgression(const std::string&, int, int, bool) {}
void TServicesInterfaceSansEcran::AfficherProgression(const std::string&) {}
void TServicesInterfaceSansEcran::MasquerProgression() {}

namespace {
// Every method does nothing, and EstInterrompu keeps the base answer false, so a loop that waits
// for an interruption never ends because of this window.
class FenetreMuette : public IFenetreAttente {
  public:
    void SetTexte(const std::string&) override {}
    void SetValeurMax(int) override {}
    void SetValeur(int) override {}
    void Afficher() override {}
    void Masquer() override {}
    void Actualiser() override {}
    void EffacerImage() override {}
};
}  // namespace

std::unique_ptr<IFenetreAttente> TServicesInterfaceSansEcran::CreerFenetreAttente(EGenreFenetreAttente,
                                                                                  const std::string&,
                                                                                  std::uint32_t) {
    return std::make_unique<FenetreMuette>();
}

IServicesInterface& ServicesInterface() {
    // The acquire load pairs with the acq_rel exchange, so an implementation built before it was
    // installed is seen fully built.
    IServicesInterface* s = Installee().load(std::memory_order_acquire);
    return s != nullptr ? *s : SansEcran();
}

IServicesInterface* DefinirServicesInterface(IServicesInterface* Services) {
    // Answers the previous pointer, which may be nullptr; TRemplacementServicesInterface hands it
    // back later, which restores the headless instance.
    return Installee().exchange(Services, std::memory_order_acq_rel);
}

namespace {
// The request of the message functions below: the text, caption, kind and buttons of the box, shown at once
// (Immediat) or in turn; the other fields keep their defaults.
TDemandeMessage DemandeBoite(const std::string& Texte, const std::string& Titre, int Genre,
                             std::uint32_t Boutons, bool Immediat) {
    TDemandeMessage d;
    d.Texte = Texte;
    d.Titre = Titre;
    d.Genre = Genre;
    d.Boutons = Boutons;
    d.Immediat = Immediat;
    return d;
}
}  // namespace

int AfficherMessage(int Afficher, const std::string& Texte, const std::string& Titre, int Genre,
                    std::uint32_t Boutons, void* ControleHeberge, int, int, int, bool Immediat) {
    // Only Afficher and ControleHeberge are added to the common request; the three unnamed int
    // arguments are dropped.
    TDemandeMessage d = DemandeBoite(Texte, Titre, Genre, Boutons, Immediat);
    d.Afficher = Afficher;
    d.ControleHeberge = ControleHeberge;
    return ServicesInterface().AfficherMessage(d);
}

int AfficherQuestionSansCommande(const std::string& Texte, const std::string& Titre, int Genre,
                                 std::uint32_t Boutons) {
    // Immediat is always true for this call, whatever the caller wants.
    TDemandeMessage d = DemandeBoite(Texte, Titre, Genre, Boutons, true);
    d.SansCommande = true;
    return ServicesInterface().AfficherMessage(d);
}

int AfficherMessageAvecDelai(const std::string& Texte, const std::string& Titre, int DelaiMs, int Genre,
                             std::uint32_t Boutons, int, bool Immediat) {
    return ServicesInterface().AfficherMessageAvecDelai(DemandeBoite(Texte, Titre, Genre, Boutons, Immediat),
                                                        DelaiMs);
}

void ActualiserProgression(const std::string& Texte, int Valeur, int Maximum, bool Afficher) {
    ServicesInterface().ActualiserProgression(Texte, Valeur, Maximum, Afficher);
}

void AfficherProgression(const std::string& Texte) {
    ServicesInterface().AfficherProgression(Texte);
}

void MasquerProgression() {
    ServicesInterface().MasquerProgression();
}

// The window comes from the implementation installed at construction, and a later installation
// does not change it; the owner and skin arguments are ignored.
TKSCustomPatience::TKSCustomPatience(void*, const void*, std::uint32_t Options, const std::string& Texte)
    : fenetre_(ServicesInterface().CreerFenetreAttente(EGenreFenetreAttente::Jauge, Texte, Options)) {}

TKSCustomPatience::~TKSCustomPatience() = default;

// The value is kept here so that ValeurMax() answers without asking the window, which has no
// getter.
void TKSCustomPatience::SetValeurMax(int ValeurMax) {
    valeurMax_ = ValeurMax;
    fenetre_->SetValeurMax(ValeurMax);
}

void TKSCustomPatience::SetValeur(int Valeur) {
    valeur_ = Valeur;
    fenetre_->SetValeur(Valeur);
}

void TKSCustomPatience::SetTexte(const std::string& Texte) {
    fenetre_->SetTexte(Texte);
}

void TKSCustomPatience::Afficher() {
    fenetre_->Afficher();
}

void TKSCustomPatience::Masquer() {
    fenetre_->Masquer();
}

bool TKSCustomPatience::EstInterrompu() const {
    return fenetre_->EstInterrompu();
}

// Always the Message kind, with no options, and the owner argument is ignored.
TPatience2::TPatience2(const std::string& Message, void*)
    : fenetre_(ServicesInterface().CreerFenetreAttente(EGenreFenetreAttente::Message, Message)) {}

TPatience2::~TPatience2() = default;

void TPatience2::SetMessage(const std::string& Message) {
    fenetre_->SetTexte(Message);
}

void TPatience2::Afficher() {
    fenetre_->Afficher();
}

void TPatience2::Actualiser() {
    fenetre_->Actualiser();
}

void TPatience2::Masquer() {
    fenetre_->Masquer();
}

void TPatience2::EffacerImage() {
    fenetre_->EffacerImage();
}

}  // namespace plateforme
