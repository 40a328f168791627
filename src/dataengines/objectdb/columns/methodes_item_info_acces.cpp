#include "dataengines/objectdb/columns/methodes_item_info_acces.h"

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/liste_articles.h"
#include "foundation/containers/arrays/array_stream.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/text/comparaison_ascii.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfItemInfoAcces, TCustomArray)
TV_DEFINIR_CLASSE(TInfosAcces, TArrayOfItemInfoAcces)

TypeItemInfoAcces TMethodesItemInfoAcces::ValeurVide() noexcept {
    return TypeItemInfoAcces{TArticle::Classe(), kAucunArticle, nullptr};
}

std::unique_ptr<TArrayOfItemInfoAcces> TMethodesItemInfoAcces::CreerArray(int32_t ElementsParPage,
                                                                          bool Dynamique,
                                                                          bool LibererElements,
                                                                          bool Temporaire) {
    return std::make_unique<TArrayOfItemInfoAcces>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

int8_t TMethodesItemInfoAcces::Comparer(const Type& A, const Type& B, std::intptr_t, std::intptr_t) {
    const std::string a(A.ClasseArticle ? A.ClasseArticle->NomClasse : ""),
        b(B.ClasseArticle ? B.ClasseArticle->NomClasse : "");
    const int r = ComparerSansCasseAscii(a, b);
    if (r != 0) return r < 0 ? -1 : 1;
    const auto na = static_cast<uint32_t>(A.NumeroChamp), nb = static_cast<uint32_t>(B.NumeroChamp);
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

std::string TMethodesItemInfoAcces::Tracer(const Type& Valeur, bool, TCustomTraceur* Traceur) {
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->OuvrirBloc("Element", TexteType);
    Traceur->SetNiveau(Traceur->Niveau() + 1);
    texte += Traceur->TracerValeur(
        "ClasseArticle", Valeur.ClasseArticle ? std::string(Valeur.ClasseArticle->NomClasse) : "NIL");
    texte += Traceur->TracerValeur("NumeroChamp", std::to_string(Valeur.NumeroChamp));
    Traceur->SetNiveau(Traceur->Niveau() - 1);
    return texte + Traceur->FermerBloc("Element");
}

void TMethodesItemInfoAcces::Ecrire(const Type& Valeur, IFormatter* Formatter, TClasseFormat) {
    Formatter->EcrireChaine(Valeur.ClasseArticle ? std::string(Valeur.ClasseArticle->NomClasse)
                                                 : std::string());
    Formatter->EcrireEntier(Valeur.NumeroChamp);
}

TypeItemInfoAcces TMethodesItemInfoAcces::Lire(IFormatter* Formatter, TClasseFormat) {
    std::string nom;
    Formatter->LireChaine(nom);
    TypeItemInfoAcces item;
    if (Formatter->LireEntier(item.NumeroChamp) != 4)
        detail::ErreurLectureArray("élément TypeItemInfoAcces tronqué");
    item.ClasseArticle = TGestionnaireNomsDeClasse::Trouver(nom);
    return item;
}

void TInfosAcces::GarderFiltres() {
    const int32_t total = GetNombreTotalElements();
    for (int32_t p = 0; p < total; ++p) {
        if (EstPlaceLibre(p)) continue;
        TypeItemInfoAcces item = LirePlace(p);
        if (item.Filtre != nullptr) item.Filtre->RendrePermanent();
    }
}

TInfosAcces::~TInfosAcces() {
    const int32_t total = GetNombreTotalElements();
    for (int32_t p = 0; p < total; ++p) {
        if (EstPlaceLibre(p)) continue;
        TypeItemInfoAcces item = LirePlace(p);
        delete item.Filtre;
    }
}
