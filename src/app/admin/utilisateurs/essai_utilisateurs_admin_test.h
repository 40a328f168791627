// Test support of the users and assignments frames: the message boxes recorded instead of shown (the
// confirmations answered with Reponse), and a stand-in of the database server that records every request
// (the administration frames' recording stand-in) and, unless told otherwise, applies it to the user base as
// the server's modification order would, so that the frames' lists follow it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/admin/essai_operations_admin_test.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "dataengines/xi/xi.h"
#include "ui/dialogs/messages/messages_krn.h"

namespace essai_utilisateurs {

// One recorded message box: the text, title, kind and buttons that the display procedure received.
struct TMessageEssai {
    std::string Texte, Titre;
    int Genre = 0, Boutons = 0;
};

// A function-local static, so every user of this header in one program shares one record; it is
// emptied each time a TMessagesEssai is built, not when one is destroyed.
inline std::vector<TMessageEssai>& MessagesEssai() {
    static std::vector<TMessageEssai> messages;
    return messages;
}
// The answer to a confirmation (6 Yes, 7 No).
inline int& ReponseQuestionEssai() {
    static int reponse = 6;
    return reponse;
}

// Takes the place of the display procedure. It records the box and shows nothing; kind 1 returns
// the preset answer (6 unless a test changed it) and every other kind returns 1. The unnamed
// parameters are ignored.
inline int EnregistrerMessageEssai(bool, const std::string& Texte, const std::string& Titre,
                                   std::uint8_t Genre, std::uint8_t Boutons, QWidget*, std::int32_t,
                                   std::int32_t, void*, bool) {
    MessagesEssai().push_back({Texte, Titre, Genre, Boutons});
    return Genre == 1 ? ReponseQuestionEssai() : 1;
}

// Installs the recorder for its lifetime, with the record emptied and the answer reset to 6, and
// puts the previous procedure back when destroyed.
class TMessagesEssai {
  public:
    TMessagesEssai() {
        MessagesEssai().clear();
        ReponseQuestionEssai() = 6;
        ProcedureAfficherMessage = &EnregistrerMessageEssai;
    }
    ~TMessagesEssai() { ProcedureAfficherMessage = Avant_; }
    TMessagesEssai(const TMessagesEssai&) = delete;
    TMessagesEssai& operator=(const TMessagesEssai&) = delete;

  private:
    // A default member initializer runs before the constructor body, so this keeps the procedure
    // that was installed before the recorder replaced it.
    TProcedureAfficherMessage Avant_ = ProcedureAfficherMessage;
};

// Each override first lets the base class record the request. Only when that returns true and
// Appliquer is set does it write the matching change into Base, so the base's notifications reach
// the frames as they would after a real server order.
class TServeurEssai : public essai_admin::TOperationsEnregistrees {
  public:
    explicit TServeurEssai(TBaseUtilisateurs& B) : Base(B) {}

    TBaseUtilisateurs& Base;
    // Apply the accepted requests to the user base (the server's modification orders).
    bool Appliquer = true;
    // The current rows when a deletion was asked: the user's code, the assignment's number.
    std::string CodeSupprime;
    std::int32_t AffectationSupprimee = 0;

    // A new user gets the highest number in the table plus one; with users 1 to 5 it is 6.
    bool CreerUtilisateur(std::string_view Code) override {
        const bool r = TOperationsEnregistrees::CreerUtilisateur(Code);
        if (r && Appliquer) {
            TUtilisateur u;
            u.Numero = Suivant(TTableUtilisateurs::Utilisateurs);
            u.Code = std::string(Code);
            Base.CreerLigneUtilisateur(u);
        }
        return r;
    }
    bool ModifierUtilisateur(const TUtilisateur& U) override {
        const bool r = TOperationsEnregistrees::ModifierUtilisateur(U);
        if (r && Appliquer) Base.ModifierLigneUtilisateur(U);
        return r;
    }
    bool SupprimerUtilisateur() override {
        // The code is read before the deletion, while the row is still current; it is empty when
        // the table has no current row.
        CodeSupprime =
            XiNumeroCourant(Base.Utilisateurs()) != 0 ? Base.LireUtilisateur().Code : std::string();
        const bool r = TOperationsEnregistrees::SupprimerUtilisateur();
        if (r && Appliquer) Base.SupprimerLigneUtilisateur();
        return r;
    }
    bool SupprimerUtilisateur(std::int32_t N) override {
        // The code is empty when row N cannot be read. The row is then removed through a deletion
        // order rather than a direct row deletion.
        const std::uint8_t* l = Base.UtilisateurLu(N);
        CodeSupprime = l != nullptr ? Base.LireUtilisateur(l).Code : std::string();
        const bool r = TOperationsEnregistrees::SupprimerUtilisateur(N);
        if (r && Appliquer) AppliquerSuppression(TTableUtilisateurs::Utilisateurs, N);
        return r;
    }
    bool AffecterUtilisateurProfilServeur(std::int32_t U, std::int32_t P, std::int32_t S) override {
        const bool r = TOperationsEnregistrees::AffecterUtilisateurProfilServeur(U, P, S);
        if (r && Appliquer) {
            // The row starts zeroed. An existing assignment of user U on server profile S keeps
            // its number, read from the table's current row after the search, and is modified.
            // Otherwise it gets the next number and is created. Recu is set to 1 in both cases.
            std::uint8_t l[kTailleAffectation] = {};
            const bool existe = Base.ChercherAffectationUtilisateur(U, S);
            octets_le::EcrireI32(
                l + champs_affectation::Numero,
                existe ? octets_le::LireI32(Base.Affectations()) : Suivant(TTableUtilisateurs::Affectations));
            octets_le::EcrireI32(l + champs_affectation::ProfilServeur, S);
            octets_le::EcrireI32(l + champs_affectation::ProfilUtilisateur, P);
            octets_le::EcrireI32(l + champs_affectation::Utilisateur, U);
            l[champs_affectation::Recu] = 1;
            if (existe)
                Base.ModifierLigneAffectation(l);
            else
                Base.CreerLigneAffectation(l);
        }
        return r;
    }
    bool SupprimerAffectationUtilisateur() override {
        // The number is the first 32-bit field of the current assignment row, or 0 when there is
        // none.
        AffectationSupprimee =
            XiNumeroCourant(Base.Affectations()) != 0 ? octets_le::LireI32(Base.Affectations()) : 0;
        const bool r = TOperationsEnregistrees::SupprimerAffectationUtilisateur();
        if (r && Appliquer) Base.SupprimerLigneAffectation();
        return r;
    }

    bool SupprimerAffectationUtilisateur(std::int32_t N) override {
        // N is kept only when row N can be read; otherwise 0.
        AffectationSupprimee = Base.LigneLue(TTableUtilisateurs::Affectations, N) != nullptr ? N : 0;
        const bool r = TOperationsEnregistrees::SupprimerAffectationUtilisateur(N);
        if (r && Appliquer) AppliquerSuppression(TTableUtilisateurs::Affectations, N);
        return r;
    }

    // The operations asked, in order.
    std::vector<std::string> Operations() const {
        // Lists the name of each recorded request in the order the requests were made.
        std::vector<std::string> o;
        for (const auto& r : Requetes)
            o.push_back(r.Operation);
        return o;
    }

  private:
    // The server's deletion order for row N of the table.
    void AppliquerSuppression(TTableUtilisateurs Table, std::int32_t N) {
        // Nine bytes: the change kind in byte 0, then the table at offset 1 and the row number at
        // offset 5, each a little-endian 32-bit value.
        std::uint8_t ordre[9] = {kChangementSuppression};
        octets_le::EcrireI32(ordre + 1, static_cast<std::int32_t>(Table));
        octets_le::EcrireI32(ordre + 5, N);
        Base.AppliquerOrdreModifUtilisateur(ordre, sizeof ordre);
    }
    std::int32_t Suivant(TTableUtilisateurs Table) {
        // Takes the largest first 32-bit field over the rows and adds one, so an empty table gives
        // 1.
        std::int32_t n = 0;
        Base.Parcourir(Table, [&](const std::uint8_t* l) {
            n = std::max(n, octets_le::LireI32(l));
            return false;
        });
        return n + 1;
    }
};

}  // namespace essai_utilisateurs
