// The user-interface services that the lower layers call: message boxes, self-closing messages, the global
// progress window, the wait windows, and the journal lines an administrator reads (JournaliserLigne: what
// was dropped or refused and why; never a box).
//
// The layers below the user interface cannot link it, so they call these services here, and the services
// pass every call to one replaceable implementation object (IServicesInterface). The program installs the
// desktop implementation when it has a window; until then, and whenever the program runs headless, the
// default implementation writes each message as a line on stderr and returns at once. Tests install the
// recording implementation (platform/interface_utilisateur_enregistreuse.h).
//
// Texts are in the program's ANSI code page (CP1252), as every program text.
//
// The default answer of a headless message box is the most cautious button of its set: "No" when the set
// holds it, else "No to all", else "Cancel", else "OK" (an information box, whose set may be empty, answers
// MR_Ok). A question asked headless is thus
// declined: nothing waits for a person who is not there, and nothing is overwritten or deleted on a guess.
//
// DefinirServicesInterface may be called from any thread; the calls themselves run on the thread that makes
// them (the layers below call them on the main thread only).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plateforme {

// Modal results of a message box.
enum : int {
    MR_Aucun = 0,
    MR_Ok = 1,
    MR_Annuler = 2,
    MR_Reessayer = 4,
    MR_Oui = 6,
    MR_Non = 7,
    MR_NonPourTous = 9,
    MR_OuiPourTous = 10,
};

// Buttons of a message box, as bits of a button set. The set {Ok} alone is the plain "Fermer" box; {Ok,
// Annuler} shows "Valider" and "Annuler". Bit 32 (BM_NonParDefaut) names no button: it makes the button that
// keeps things as they are ("Non", else "Annuler") the default one, which Enter presses, instead of "Oui";
// a question whose "Oui" deletes data asks with it.
enum : std::uint32_t {
    BM_Oui = 1,
    BM_Non = 2,
    BM_Annuler = 4,
    BM_Ok = 8,
    BM_Reessayer = 16,
    BM_NonParDefaut = 32,
    BM_OuiPourTous = 64,
    BM_NonPourTous = 128,
};

// Kinds of message box: 0 is an information box when the button set is exactly {Ok} and a confirmation
// otherwise; the client/server layer passes 1 with the empty button set. Other values show a generic box.
enum : int {
    GM_InformationOuConfirmation = 0,
    GM_Confirmation = 1,
    GM_Conseil = 2,
    GM_Information = 3,
    GM_Aide = 4,
    GM_Alerte = 5,
};

// One message box request, as the callers give it.
struct TDemandeMessage {
    int Afficher = 1;  // show flag: 0 asks for no box (the answer is then MR_Aucun without a display)
    std::string Texte;
    std::string Titre;
    int Genre = GM_Information;
    std::uint32_t Boutons = 0;
    void* ControleHeberge = nullptr;  // a control hosted in the box; none from the layers below
    bool Immediat = false;            // shown at once, without waiting for the idle loop
    // A question the program asks by itself, not at a user's command (AfficherQuestionSansCommande).
    bool SansCommande = false;
};

// Options of a gauge wait window, as bits of an option set (the window toolkit's wait-window options, in
// their order). A headless window takes them and shows nothing.
enum : std::uint32_t {
    PO_AvecInterruption = 1u << 0,        // the "&Interrompre" button (EstInterrompu tells a click)
    PO_Infinie = 1u << 1,                 // the animated indeterminate gauge instead of the progress gauge
    PO_PourcentageProgression = 1u << 2,  // the gauge shows a percentage
    PO_ChiffreProgression = 1u << 3,      // the gauge shows a number
    PO_AfficherRestant = 1u << 4,         // the number is the maximum - the value (unless PO_Decroissant)
    PO_Decroissant = 1u << 5,             // a countdown: the maximum also sets the value
    PO_InfoSecondaire = 1u << 6,          // the secondary line
    PO_ActualisationSurTimer = 1u << 7,   // the gauge refreshed at most twice a second
};

// A wait window made by the implementation: a text, a gauge with its maximum and value, an optional image.
class IFenetreAttente {
  public:
    virtual ~IFenetreAttente() = default;
    virtual void SetTexte(const std::string& Texte) = 0;
    virtual void SetValeurMax(int ValeurMax) = 0;
    virtual void SetValeur(int Valeur) = 0;
    virtual void Afficher() = 0;    // shows it and repaints at once
    virtual void Masquer() = 0;     // hides it
    virtual void Actualiser() = 0;  // repaints at once
    virtual void EffacerImage() = 0;
    // True once the user asked to stop (the window's "&Interrompre" button); false without one.
    virtual bool EstInterrompu() const { return false; }
};

// The two kinds of wait window.
enum class EGenreFenetreAttente {
    Jauge,    // TKSCustomPatience / TKSSkinPatience: a gauge and a text
    Message,  // TPatience2: a borderless window with a message label and an image
};

// The implementation object.
class IServicesInterface {
  public:
    virtual ~IServicesInterface() = default;
    // Answers the modal result.
    virtual int AfficherMessage(const TDemandeMessage& Demande) = 0;
    // A box that closes itself after DelaiMs; answers the modal result (MR_Aucun when it closed itself).
    virtual int AfficherMessageAvecDelai(const TDemandeMessage& Demande, int DelaiMs) = 0;
    virtual void ActualiserProgression(const std::string& Texte, int Valeur, int Maximum, bool Afficher) = 0;
    // Shows the global progress window with Texte; hides it.
    virtual void AfficherProgression(const std::string& Texte) = 0;
    virtual void MasquerProgression() = 0;
    // Options: PO_ bits, for the kind Jauge (the kind Message has none).
    virtual std::unique_ptr<IFenetreAttente> CreerFenetreAttente(EGenreFenetreAttente Genre,
                                                                 const std::string& Texte,
                                                                 std::uint32_t Options = 0) = 0;
    // One journal line (no box, no answer). By default: to the journal's output (DefinirSortieJournal), else
    // the line "[journal] <text>" on stderr.
    virtual void Journaliser(const std::string& Texte);
};

// The answer of a headless box for a button set (see the header comment).
int ReponseParDefaut(std::uint32_t Boutons) noexcept;

// The headless implementation: each message is a line on stderr, progress and wait windows write nothing.
class TServicesInterfaceSansEcran : public IServicesInterface {
  public:
    int AfficherMessage(const TDemandeMessage& Demande) override;
    int AfficherMessageAvecDelai(const TDemandeMessage& Demande, int DelaiMs) override;
    void ActualiserProgression(const std::string& Texte, int Valeur, int Maximum, bool Afficher) override;
    void AfficherProgression(const std::string& Texte) override;
    void MasquerProgression() override;
    std::unique_ptr<IFenetreAttente> CreerFenetreAttente(EGenreFenetreAttente Genre, const std::string& Texte,
                                                         std::uint32_t Options = 0) override;
};

// The implementation in use (the headless one until another is set). Never null.
IServicesInterface& ServicesInterface();

// Installs an implementation (not owned: it must outlive its installation; nullptr puts back the headless
// one) and answers the one it replaces.
IServicesInterface* DefinirServicesInterface(IServicesInterface* Services);

// Installs an implementation for a scope and puts the previous one back when it ends.
class TRemplacementServicesInterface {
  public:
    explicit TRemplacementServicesInterface(IServicesInterface& Services)
        : precedent_(DefinirServicesInterface(&Services)) {}
    ~TRemplacementServicesInterface() { DefinirServicesInterface(precedent_); }
    TRemplacementServicesInterface(const TRemplacementServicesInterface&) = delete;
    TRemplacementServicesInterface& operator=(const TRemplacementServicesInterface&) = delete;

  private:
    IServicesInterface* precedent_;
};

// One line of the program's journal, through the implementation in use (CP1252 text, or UTF-8 when it is
// valid UTF-8 with a byte past ASCII).
void JournaliserLigne(const std::string& Texte);

// Where the default implementation's journal lines go (the program's error sink, installed at start):
// nullptr puts back the line "[journal] <text>" on stderr. Thread-safe.
void DefinirSortieJournal(std::function<void(const std::string& Texte)> Sortie);

// Where the headless implementation's message lines go ("[message] <title> : <text>", UTF-8, without the
// line end): the program's log, which caps the lines an outage repeats; nullptr puts back stderr.
// Thread-safe.
void DefinirSortieMessages(std::function<void(const std::string& Ligne)> Sortie);

// The calls of the layers below. Arguments in the callers' order; the three further arguments of
// AfficherMessage and the one of AfficherMessageAvecDelai are always passed as zero and are not used.
int AfficherMessage(int Afficher, const std::string& Texte, const std::string& Titre, int Genre,
                    std::uint32_t Boutons, void* ControleHeberge = nullptr, int Inutilise1 = 0,
                    int Inutilise2 = 0, int Inutilise3 = 0, bool Immediat = false);
int AfficherMessageAvecDelai(const std::string& Texte, const std::string& Titre, int DelaiMs, int Genre,
                             std::uint32_t Boutons, int Inutilise = 0, bool Immediat = false);
// A question the program asks by itself, not at a user's command (on a base received, after a login it made
// itself, at the server's order, from a timer): shown at once, the caller waiting for the answer, and marked
// (SansCommande). The caller asks it only when a person can answer, and never while it holds a lock others
// wait for. Answers the modal result; MR_Aucun (or MR_Annuler) when its box closed without an answer (the
// inactivity lock, the link lost, the program ending).
int AfficherQuestionSansCommande(const std::string& Texte, const std::string& Titre, int Genre,
                                 std::uint32_t Boutons);
// Updates the global wait window's text, value and maximum; Afficher creates and shows it when missing.
void ActualiserProgression(const std::string& Texte, int Valeur, int Maximum, bool Afficher);
// Shows the global progress window with Texte (nothing headless); hides it.
void AfficherProgression(const std::string& Texte);
void MasquerProgression();

// A wait window with a gauge and a text. The owner and the skin data are those of the desktop window; the
// layers below pass none. Options (PO_ bits) go to the implementation's window as they are. The caller frees
// it.
class TKSCustomPatience {
  public:
    TKSCustomPatience(void* Proprietaire, const void* DonneesSkin, std::uint32_t Options,
                      const std::string& Texte);
    virtual ~TKSCustomPatience();
    TKSCustomPatience(const TKSCustomPatience&) = delete;
    TKSCustomPatience& operator=(const TKSCustomPatience&) = delete;

    void SetValeurMax(int ValeurMax);
    void SetValeur(int Valeur);
    void SetTexte(const std::string& Texte);
    void Afficher();
    void Masquer();
    bool EstInterrompu() const;
    int ValeurMax() const { return valeurMax_; }
    int Valeur() const { return valeur_; }

  private:
    std::unique_ptr<IFenetreAttente> fenetre_;
    int valeurMax_ = 0;
    int valeur_ = 0;
};

// The skinned wait window, the form in which TKSCustomPatience is created.
class TKSSkinPatience : public TKSCustomPatience {
  public:
    using TKSCustomPatience::TKSCustomPatience;
};

// A borderless wait window with a message label and an image, created with the application as owner.
class TPatience2 {
  public:
    explicit TPatience2(const std::string& Message, void* Proprietaire = nullptr);
    ~TPatience2();
    TPatience2(const TPatience2&) = delete;
    TPatience2& operator=(const TPatience2&) = delete;

    void SetMessage(const std::string& Message);
    void Afficher();
    void Actualiser();  // repaints at once
    void Masquer();
    void EffacerImage();

  private:
    std::unique_ptr<IFenetreAttente> fenetre_;
};

}  // namespace plateforme
