#include "i18n/table_traductions.h"

#include <stdexcept>

#include "dataengines/objectdb/columns/champ_object.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/text/chaine_unicode.h"
#include "i18n/noeud_texte_sgml.h"

TV_DEFINIR_CLASSE(TTableTraductions, TTable)

TTableTraductions::TTableTraductions() : TTable(TTraduction::Classe(), 1024, true, nullptr) {
    // A checked write of an existing article keeps the previous values in a row of the class's transient
    // table. That table is kept out of collection, so that it is never handed to one thread's garbage
    // collector while the dictionary writes through it from another thread.
    if (TTableDeTransitoires* transitoires =
            TGestionnaireTablesTransitoires::TablePourClasse(TTraduction::Classe()))
        transitoires->Collectable().SetCollecteActive(false);

    Modeles_ = std::make_unique<TTable>(TTraduction::Classe(), 1024, false, nullptr);
    int32_t ligne = kAucunArticle;
    if (!Modeles_->NouvelArticle(ligne))
        throw std::logic_error("TTableTraductions: no row for the search model");
    Modele_.reset(static_cast<TTraduction*>(
        TArticle::CreerHandle(TTraduction::Classe(), Modeles_.get(), nullptr, ligne + 1, GA_Persistant)));
}

TTableTraductions::~TTableTraductions() {
    auto* chaines = static_cast<TChampObject*>(GetChamp(TTraduction::iChaineUnicode));
    auto* noeuds = static_cast<TChampObject*>(GetChamp(TTraduction::iNoeudTexteSgml));
    for (int32_t i = 0, vus = 0; vus < GetNombre() && i < kAucunArticle; ++i) {
        if (!ArticleExiste(i)) continue;
        ++vus;
        delete chaines->LireValeur(i);
        chaines->EcrireValeur(i, nullptr);
        delete noeuds->LireValeur(i);
        noeuds->EcrireValeur(i, nullptr);
    }
    Modele_.reset();
    Modeles_.reset();
}

TTraduction& TTableTraductions::ModeleVierge() {
    Modele_->Table = Modeles_.get();
    Modele_->IndiceArticle = 0;
    Modele_->PositionIndex = 0;
    Modele_->Etat = EI_Valide;
    return *Modele_;
}

bool TTableTraductions::Chercher(std::int32_t NumeroIndex, TTraduction*& Article) {
    Article = nullptr;
    int32_t resultat = 2;
    const int32_t rang = ChercherSelonIndex(Modele_.get(), NumeroIndex, resultat);
    if (resultat == 2 || rang == kAucunArticle) return false;
    const int32_t numero = ArticleAuRang(rang, NumeroIndex);
    if (numero == kAucunArticle) return false;
    Modele_->Table = this;
    Modele_->IndiceArticle = numero - 1;
    Modele_->PositionIndex = rang;
    Article = Modele_.get();
    return resultat == 0;
}

void TTableTraductions::Parcourir(std::int32_t NumeroIndex,
                                  const std::function<void(TTraduction&)>& Visiteur) {
    for (int32_t rang = 1; rang <= GetNombre(); ++rang) {
        const int32_t numero = ArticleAuRang(rang, NumeroIndex);
        if (numero == kAucunArticle) break;
        Modele_->Table = this;
        Modele_->IndiceArticle = numero - 1;
        Modele_->PositionIndex = rang;
        Visiteur(*Modele_);
    }
}

bool TTableTraductions::ChercherParCle(const std::string& Cle, TTraduction*& Article) {
    ModeleVierge().SetCle(Cle);
    return Chercher(IDX_TraductionParCle, Article);
}

bool TTableTraductions::ChercherParRessource(std::int32_t IdRessource, std::uint32_t Module,
                                             TTraduction*& Article) {
    TTraduction& modele = ModeleVierge();
    modele.SetIdRessource(IdRessource);
    modele.SetModule(Module);
    return Chercher(IDX_TraductionParIdRessource, Article);
}

std::int32_t TTableTraductions::Ajouter(const std::string& Cle, std::int32_t IdRessource,
                                        std::uint32_t Module, std::unique_ptr<TChaineUnicode>& Chaine) {
    TTraduction& modele = ModeleVierge();
    modele.SetCle(Cle);
    modele.SetIdRessource(IdRessource);
    modele.SetModule(Module);
    modele.SetChaineUnicode(Chaine.get());
    modele.SetNoeudTexteSgml(nullptr);
    const int32_t numero = AjouterArticle(&modele);
    // The model's own row never keeps a text it does not own.
    ModeleVierge().SetChaineUnicode(nullptr);
    if (numero != kAucunArticle) Chaine.release();
    return numero;
}

bool TTableTraductions::ModifierRessource(std::int32_t Numero, std::int32_t IdRessource,
                                          std::uint32_t Module) {
    if (!ArticleExiste(Numero - 1)) return false;
    TTraduction& modele = ModeleVierge();
    Modeles_->AssignerArticleDepuis(this, Numero - 1, modele.IndiceArticle);
    modele.SetIdRessource(IdRessource);
    modele.SetModule(Module);
    const bool ok = AssignerNumero(Numero, &modele);
    TTraduction& vierge = ModeleVierge();
    vierge.SetChaineUnicode(nullptr);
    vierge.SetNoeudTexteSgml(nullptr);
    return ok;
}
