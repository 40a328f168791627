// TAbonnementBaseUtilisateurs: a subscription to the change notifications of one table of a user base, for
// as long as the object lives. The user base removes a notifier by its callback alone, so two subscribers
// that registered the same callback could remove one another's entry; every subscription of this unit goes
// through one relay per base and table, registered with the base while it has subscribers, which calls its
// subscribers in the order they subscribed (kind, row number, the table's current row or nullptr for a
// deletion). A subscriber that leaves during a notification is not called afterwards. The base must outlive
// its subscriptions. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "clientserver/userbase/base_utilisateurs.h"

class TAbonnementBaseUtilisateurs {
  public:
    using TRappel = std::function<void(std::uint8_t Genre, std::int32_t Numero, const std::uint8_t* Ligne)>;

    TAbonnementBaseUtilisateurs(TBaseUtilisateurs& Base, TTableUtilisateurs Table, TRappel Rappel);
    ~TAbonnementBaseUtilisateurs();
    TAbonnementBaseUtilisateurs(const TAbonnementBaseUtilisateurs&) = delete;
    TAbonnementBaseUtilisateurs& operator=(const TAbonnementBaseUtilisateurs&) = delete;

  private:
    friend struct TRelaisBaseUtilisateurs;
    TBaseUtilisateurs& Base_;
    TTableUtilisateurs Table_;
    TRappel Rappel_;
};
