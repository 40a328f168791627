// The recording implementation of the user-interface services, for the tests of every layer: each call is
// kept as an event, in order, and each message box answers the next result queued with RepondreProchain,
// else the default answer of a headless box (ReponseParDefaut).
//
// Use: declare a TInterfaceUtilisateurEnregistreuse in the test; it installs itself for its lifetime (and
// puts the previous implementation back at its end).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/interface_utilisateur.h"

namespace plateforme {

class TInterfaceUtilisateurEnregistreuse : public IServicesInterface {
  public:
    enum class EGenre {
        Message,              // AfficherMessage
        MessageAvecDelai,     // AfficherMessageAvecDelai
        Progression,          // ActualiserProgression
        ProgressionAffichee,  // AfficherProgression (Texte)
        ProgressionMasquee,   // MasquerProgression
        FenetreCreee,         // a wait window was created (Texte, Attente = its kind, Options)
        FenetreTexte,         // SetTexte / SetMessage
        FenetreValeurMax,     // SetValeurMax (Valeur)
        FenetreValeur,        // SetValeur (Valeur)
        FenetreAffichee,      // Afficher
        FenetreMasquee,       // Masquer
        FenetreActualisee,    // Actualiser
        FenetreImageEffacee,  // EffacerImage
        FenetreDetruite,      // the window was freed
        Journal,              // Journaliser (Texte)
    };

    struct TEvenement {
        EGenre Genre;
        std::string Texte;
        std::string Titre;
        int Type = 0;  // kind of message box
        std::uint32_t Boutons = 0;
        int Delai = 0;          // ms, for MessageAvecDelai
        int Valeur = 0;         // value (progress, gauge)
        int Maximum = 0;        // maximum (progress)
        bool Afficher = false;  // show flag (progress)
        int Fenetre = 0;        // number of the wait window (1, 2, ... in creation order)
        EGenreFenetreAttente Attente = EGenreFenetreAttente::Jauge;
        std::uint32_t Options = 0;  // the options of a created wait window (PO_ bits)
        int Reponse = 0;            // what a message box answered
        bool SansCommande = false;  // a question the program asked by itself
    };

    TInterfaceUtilisateurEnregistreuse() : remplacement_(*this) {}

    // The answer of the next message box (in queue order).
    void RepondreProchain(int Reponse) {
        std::lock_guard<std::mutex> v(verrou_);
        reponses_.push_back(Reponse);
    }

    std::vector<TEvenement> Evenements() const {
        std::lock_guard<std::mutex> v(verrou_);
        return evenements_;
    }
    // The texts of the message boxes (both kinds), in order.
    std::vector<std::string> Messages() const {
        std::lock_guard<std::mutex> v(verrou_);
        std::vector<std::string> m;
        for (const auto& e : evenements_)
            if (e.Genre == EGenre::Message || e.Genre == EGenre::MessageAvecDelai) m.push_back(e.Texte);
        return m;
    }
    // The journal lines, in order.
    std::vector<std::string> Journal() const {
        std::lock_guard<std::mutex> v(verrou_);
        std::vector<std::string> j;
        for (const auto& e : evenements_)
            if (e.Genre == EGenre::Journal) j.push_back(e.Texte);
        return j;
    }
    void Vider() {
        std::lock_guard<std::mutex> v(verrou_);
        evenements_.clear();
    }

    int AfficherMessage(const TDemandeMessage& Demande) override {
        return Message(EGenre::Message, Demande, 0);
    }
    int AfficherMessageAvecDelai(const TDemandeMessage& Demande, int DelaiMs) override {
        return Message(EGenre::MessageAvecDelai, Demande, DelaiMs);
    }
    void ActualiserProgression(const std::string& Texte, int Valeur, int Maximum, bool Afficher) override {
        TEvenement e{EGenre::Progression, Texte, {}};
        e.Valeur = Valeur;
        e.Maximum = Maximum;
        e.Afficher = Afficher;
        Ajouter(std::move(e));
    }
    void AfficherProgression(const std::string& Texte) override {
        Ajouter(TEvenement{EGenre::ProgressionAffichee, Texte, {}});
    }
    void MasquerProgression() override { Ajouter(TEvenement{EGenre::ProgressionMasquee, {}, {}}); }
    std::unique_ptr<IFenetreAttente> CreerFenetreAttente(EGenreFenetreAttente Genre, const std::string& Texte,
                                                         std::uint32_t Options = 0) override {
        int numero;
        {
            std::lock_guard<std::mutex> v(verrou_);
            numero = ++fenetres_;
        }
        TEvenement e{EGenre::FenetreCreee, Texte, {}};
        e.Fenetre = numero;
        e.Attente = Genre;
        e.Options = Options;
        Ajouter(std::move(e));
        return std::make_unique<Fenetre>(*this, numero);
    }

    void Journaliser(const std::string& Texte) override { Ajouter(TEvenement{EGenre::Journal, Texte, {}}); }

  private:
    class Fenetre : public IFenetreAttente {
      public:
        Fenetre(TInterfaceUtilisateurEnregistreuse& p, int n) : p_(p), n_(n) {}
        ~Fenetre() override { p_.Noter(EGenre::FenetreDetruite, n_); }
        void SetTexte(const std::string& Texte) override { p_.Noter(EGenre::FenetreTexte, n_, 0, Texte); }
        void SetValeurMax(int V) override { p_.Noter(EGenre::FenetreValeurMax, n_, V); }
        void SetValeur(int V) override { p_.Noter(EGenre::FenetreValeur, n_, V); }
        void Afficher() override { p_.Noter(EGenre::FenetreAffichee, n_); }
        void Masquer() override { p_.Noter(EGenre::FenetreMasquee, n_); }
        void Actualiser() override { p_.Noter(EGenre::FenetreActualisee, n_); }
        void EffacerImage() override { p_.Noter(EGenre::FenetreImageEffacee, n_); }

      private:
        TInterfaceUtilisateurEnregistreuse& p_;
        int n_;
    };

    int Message(EGenre genre, const TDemandeMessage& d, int delai) {
        int reponse;
        {
            std::lock_guard<std::mutex> v(verrou_);
            if (reponses_.empty()) {
                reponse = ReponseParDefaut(d.Boutons);
            } else {
                reponse = reponses_.front();
                reponses_.pop_front();
            }
        }
        TEvenement e{genre, d.Texte, d.Titre};
        e.Type = d.Genre;
        e.Boutons = d.Boutons;
        e.SansCommande = d.SansCommande;
        e.Delai = delai;
        e.Reponse = reponse;
        Ajouter(std::move(e));
        return reponse;
    }
    void Noter(EGenre genre, int fenetre, int valeur = 0, std::string texte = {}) {
        TEvenement e{genre, std::move(texte), {}};
        e.Fenetre = fenetre;
        e.Valeur = valeur;
        Ajouter(std::move(e));
    }
    void Ajouter(TEvenement e) {
        std::lock_guard<std::mutex> v(verrou_);
        evenements_.push_back(std::move(e));
    }

    mutable std::mutex verrou_;
    std::vector<TEvenement> evenements_;
    std::deque<int> reponses_;
    int fenetres_ = 0;
    TRemplacementServicesInterface remplacement_;
};

}  // namespace plateforme
