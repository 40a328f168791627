/*
 * Holds the program's one factory in a slot allocated once and never freed, and supplies the
 * default factory's composition root. That root asks Creer for four kinds in a fixed order, keeps
 * only the objects actually made, and frees them in the reverse order.
 */
#include "app/fabrique_fiches.h"

#include <vector>

namespace {

std::unique_ptr<TFabriqueFiches>& Fabrique() {
    // The slot is allocated and never deleted, so it is not destroyed at exit and stays usable
    // during static destruction.
    static std::unique_ptr<TFabriqueFiches>* fabrique = new std::unique_ptr<TFabriqueFiches>;
    return *fabrique;
}

// The objects of the kinds a factory makes one by one, freed in the reverse order of their creation.
class TModulesParGenre : public TModulesProgramme {
  public:
    explicit TModulesParGenre(TFabriqueFiches& Fabrique) {
        for (TypeFiche genre :
             {TypeFiche::ServeurHttp, TypeFiche::Globales, TypeFiche::NetClient, TypeFiche::ClientNouveau})
            if (std::unique_ptr<TObject> objet = Fabrique.Creer(genre)) objets_.push_back(std::move(objet));
        machine_ = Fabrique.MachineEtats();
    }
    ~TModulesParGenre() override {
        // Elements of a std::vector are destroyed in no guaranteed order. Popping from the back
        // frees whichever objects exist from the last created to the first, so ClientNouveau goes
        // before NetClient.
        while (!objets_.empty())
            objets_.pop_back();
    }
    TSurRepos MachineEtats() override { return machine_; }

  private:
    TSurRepos machine_;
    std::vector<std::unique_ptr<TObject>> objets_;
};

}  // namespace

std::unique_ptr<TModulesProgramme> TFabriqueFiches::CreerModules(TApplicationServeurHttp& /*Application*/) {
    return std::make_unique<TModulesParGenre>(*this);
}

TFabriqueFiches& FabriqueFiches() {
    // Makes the default factory on first use, and again after DefinirFabriqueFiches(nullptr) has
    // emptied the slot.
    if (Fabrique() == nullptr) Fabrique() = std::make_unique<TFabriqueFiches>();
    return *Fabrique();
}

void DefinirFabriqueFiches(std::unique_ptr<TFabriqueFiches> Nouvelle) {
    Fabrique() = std::move(Nouvelle);
}
