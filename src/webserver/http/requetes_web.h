// The URL keywords of the web service (publishing/service_web.h): TRequete items of a TListeRequetes collection.
//
// An item answers the path "/" + MotCle (compared without regard to ASCII case) for its method, through its
// OnComposePageHtml handler, which fills the answer text. Names are unique in the collection, compared in
// the locale's order without regard to case (platform/text/texte_locale.h): a new item is named "Requete %d"
// with the smallest number from 1 that no other item's name equals; renaming to a name another item holds
// raises ENomRequeteDuplique "Nom de Colonne dupliqué" and changes nothing; a keyword equal to the old name
// follows the new one. MotCle changes only when the new value differs without regard to case. At most one
// item is the default: setting Default on one clears it on the others. Enabled, Visible and Commentaire
// are shown in the design-time columns only; SurActivation and SurDesactivation are kept, never called.
// Each change of Name, MotCle, Default, Enabled, Visible or Commentaire calls the collection's
// SurModification with the item.
//
// Design-time columns: five, titled by the resource strings "Mot Clé", "Activé", "Défaut", "Méthode" and
// "Commentaire", whose cells are the keyword, "True" or "False", "*" for the default item, "GET" or "POST",
// and the comment.
//
// Main thread only. Items are owned by their collection and keep their address while they belong to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/chaine_ressource.h"

class THttpServer;
class THttpConnection;
class TListeRequetes;

TV_CHAINE_RESSOURCE(RequetesWeb_RS_ColonneMotCle, "Mot Clé");
TV_CHAINE_RESSOURCE(RequetesWeb_RS_ColonneActive, "Activé");
TV_CHAINE_RESSOURCE(RequetesWeb_RS_ColonneDefaut, "Défaut");
TV_CHAINE_RESSOURCE(RequetesWeb_RS_ColonneMethode, "Méthode");
TV_CHAINE_RESSOURCE(RequetesWeb_RS_ColonneCommentaire, "Commentaire");

enum class TTypeRequete : std::uint8_t { GET = 0, POST = 1 };

// Composes the answer text of a keyword: the server, the connection and the text to fill (empty on entry).
using TypePageHTML =
    std::function<void(THttpServer& Serveur, THttpConnection& Connexion, std::string& Texte)>;

class ENomRequeteDuplique : public std::runtime_error {
  public:
    ENomRequeteDuplique() : std::runtime_error("Nom de Colonne dupliqué") {}
};

class TRequete {
  public:
    const std::string& Name() const { return name_; }
    void SetName(const std::string& Valeur);
    const std::string& MotCle() const { return motCle_; }
    void SetMotCle(const std::string& Valeur);
    TTypeRequete TypeRequete = TTypeRequete::GET;
    TypePageHTML OnComposePageHtml;
    bool Default() const { return default_; }
    void SetDefault(bool Valeur);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Valeur);
    bool Visible() const { return visible_; }
    void SetVisible(bool Valeur);
    const std::string& Commentaire() const { return commentaire_; }
    void SetCommentaire(const std::string& Valeur);
    std::function<void()> SurActivation;
    std::function<void()> SurDesactivation;

    TListeRequetes& Collection() const { return *collection_; }
    // Copies everything but the collection (the name as SetName does).
    void Assign(const TRequete& Source);

  private:
    friend class TListeRequetes;
    explicit TRequete(TListeRequetes& Collection);
    void Changed();

    TListeRequetes* collection_;
    std::string name_;
    std::string motCle_;
    bool default_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    std::string commentaire_;
};

class TListeRequetes {
  public:
    TListeRequetes() = default;
    TListeRequetes(const TListeRequetes&) = delete;
    TListeRequetes& operator=(const TListeRequetes&) = delete;

    TRequete& Add();
    std::size_t Count() const { return items_.size(); }
    TRequete& Items(std::size_t Index) const { return *items_.at(Index); }
    void Delete(std::size_t Index);
    void Clear();
    // Makes this collection a copy of Source (items, names, handlers).
    void Assign(const TListeRequetes& Source);
    // The item whose name equals Nom (locale order, case ignored); nullptr when none.
    TRequete* Chercher(const std::string& Nom) const;

    static constexpr int kNombreColonnes = 5;
    static std::string TitreColonne(int Colonne);
    std::string TexteCellule(std::size_t Index, int Colonne) const;

    std::function<void(TRequete& Item)> SurModification;

  private:
    friend class TRequete;
    std::vector<std::unique_ptr<TRequete>> items_;
};
