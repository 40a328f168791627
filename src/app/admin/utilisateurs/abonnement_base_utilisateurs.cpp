#include "app/admin/utilisateurs/abonnement_base_utilisateurs.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The subscribers of one table of one base. A relay is never freed: a notification in progress may still
// call it (the base walks a copy of its notifiers); once unregistered it has nobody to call.
struct TRelaisBaseUtilisateurs {
    std::vector<TAbonnementBaseUtilisateurs*> Abonnes;
    bool Inscrit = false;

    static void Relayer(void* Proprietaire, std::uint8_t Genre, std::int32_t Numero, const std::uint8_t* Ligne) {
        auto* relais = static_cast<TRelaisBaseUtilisateurs*>(Proprietaire);
        // A subscriber may leave (or another join) while it is called: walk a copy and skip those gone.
        const std::vector<TAbonnementBaseUtilisateurs*> abonnes = relais->Abonnes;
        for (TAbonnementBaseUtilisateurs* a : abonnes) {
            if (std::find(relais->Abonnes.begin(), relais->Abonnes.end(), a) == relais->Abonnes.end()) continue;
            if (a->Rappel_) a->Rappel_(Genre, Numero, Ligne);
        }
    }
};

namespace {

using TCleRelais = std::pair<const TBaseUtilisateurs*, std::int32_t>;

TRelaisBaseUtilisateurs& RelaisDe(const TBaseUtilisateurs& Base, TTableUtilisateurs Table) {
    static std::map<TCleRelais, std::unique_ptr<TRelaisBaseUtilisateurs>> relais;
    auto& r = relais[{&Base, static_cast<std::int32_t>(Table)}];
    if (!r) r = std::make_unique<TRelaisBaseUtilisateurs>();
    return *r;
}

}  // namespace

TAbonnementBaseUtilisateurs::TAbonnementBaseUtilisateurs(TBaseUtilisateurs& Base, TTableUtilisateurs Table,
                                                         TRappel Rappel)
    : Base_(Base), Table_(Table), Rappel_(std::move(Rappel)) {
    TRelaisBaseUtilisateurs& relais = RelaisDe(Base_, Table_);
    if (!relais.Inscrit) {
        Base_.AjouterNotifier(Table_, &TRelaisBaseUtilisateurs::Relayer, &relais);
        relais.Inscrit = true;
    }
    relais.Abonnes.push_back(this);
}

TAbonnementBaseUtilisateurs::~TAbonnementBaseUtilisateurs() {
    TRelaisBaseUtilisateurs& relais = RelaisDe(Base_, Table_);
    auto& abonnes = relais.Abonnes;
    abonnes.erase(std::remove(abonnes.begin(), abonnes.end(), this), abonnes.end());
    if (abonnes.empty() && relais.Inscrit) {
        Base_.RetirerNotifier(Table_, &TRelaisBaseUtilisateurs::Relayer);
        relais.Inscrit = false;
    }
}
