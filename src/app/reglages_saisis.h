// TReglagesSaisis: the connection settings the person set at the window and where their saves went, so that
// the program's end can name to that person, by the label the window shows and the value, those that no
// settings file got.
//
// Noter(Saisie, Machine, Utilisateur): a save of a value the person set (the address, the port, the mode of
// the connection settings, by the label of its field in the connection frame, CP1252): the scopes whose save
// took it (written, or kept while another process holds the lock, which the end writes or drops). A later
// save of the same value (its key path and name, compared as the store compares them) replaces the earlier
// one's record; the value's first place in the order stays.
//
// NonEnregistres(Abandonnes): at the end, once the store's end is over (plateforme::TerminerReglages, its
// dropped values given): the values of which no scope has the last save, because each scope's save failed or
// was kept and then dropped; each as "<label> : <value>", or the label alone for a value without text (a
// choice), in the order the values were first set.
//
// Programme(): the program's record, filled by the client data module's saves and read at the end, after the
// module is gone. Vider: forgets every value (a test's new run). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/files/magasin_reglages.h"

class TReglagesSaisis {
  public:
    struct TSaisie {
        std::string Libelle;
        std::string Cle;
        std::string Nom;
        std::string Valeur;
    };

    void Noter(const TSaisie& Saisie, bool Machine, bool Utilisateur);
    std::vector<std::string> NonEnregistres(
        const std::vector<plateforme::TReglageAbandonne>& Abandonnes) const;
    void Vider() { notes_.clear(); }

    static TReglagesSaisis& Programme();

  private:
    struct TNote {
        TSaisie Saisie;
        std::string Chemin;  // the store's path of the value, its ASCII letters in lower case
        bool Machine = false;
        bool Utilisateur = false;
    };
    std::vector<TNote> notes_;
};
