/*
 * Network-aware tables and their articles. An article's stream form is its Ident, then its table
 * by reference. Reading it resolves that Ident through the table's unique Ident index into a row.
 * A table registers itself with the identification manager and the verifiables registry for its
 * whole lifetime. Its reference and declaration forms carry the network identifier, and the
 * declaration form also carries the article class name. TInfoDeclarationTableReseau uses that name
 * to match declarations to tables in ParametrerObjets. Objects read from a stream that are not the
 * live registered instance are released through LibererSiNonVivant.
 */
#include "clientserver/network/table_reseau.h"

#include "clientserver/network/format_objet_reseau.h"
#include "clientserver/network/gestionnaire_identification_reseau.h"
#include "dataengines/objectdb/tables/base.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/results/erreur.h"
#include "foundation/services/service_verification.h"

TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleReseau, TArticle, Publiee("Ident", TypePublieIdent, 0))
TV_DEFINIR_CLASSE_VIERGE(TTableReseau, TTable)
TV_DEFINIR_CLASSE_VIERGE(TTablePersistante, TTableReseau)
TV_DEFINIR_CLASSE_VIERGE(TInfoDeclarationTableReseau, TInfoDeclarationObjetReseau)
TV_DEFINIR_CLASSE(TVerifierTableReseau, TCustomVerifiable)

namespace {

// Throws EInvalidCast when there is no table or the field at iIdent is not a TChampIdent, so
// GetIdent and SetIdent raise on an article without a table.
TChampIdent& ColonneIdent(TCustomTable* Table) {
    auto* champ =
        Table != nullptr ? dynamic_cast<TChampIdent*>(Table->GetChamp(TArticleReseau::iIdent)) : nullptr;
    if (champ == nullptr) throw EInvalidCast();
    return *champ;
}

// Compares the Classe members rather than the descriptor pointers. A null ClasseFormat never
// matches, and Format must not be null.
bool EstFormat(TClasseFormat ClasseFormat, TClasseFormat Format) {
    return ClasseFormat != nullptr && ClasseFormat->Classe == Format->Classe;
}

}  // namespace

// An object is kept only when it is the very instance registered under its non-null identifier. A
// null identifier, an unregistered object, or a different object holding the same identifier all
// go to LibererObjetLu.
void detail::LibererSiNonVivant(TObject* Objet) {
    if (Objet == nullptr) return;
    IObjetReseau* objet = nullptr;
    if (Supports(Objet, objet)) {
        TypeIdentifiantReseau identifiant;
        objet->GetIdentifiant(identifiant);
        if (!EstIdentifiantNul(identifiant) &&
            TGestionnaireIdentificationReseau::Chercher(identifiant) == Objet)
            return;
    }
    LibererObjetLu(Objet);
}

// TArticleReseau

TypeIdent TArticleReseau::GetIdent() {
    return ColonneIdent(Table).LireValeur(IndiceArticle);
}

void TArticleReseau::SetIdent(TypeIdent Valeur) {
    ColonneIdent(Table).EcrireValeur(IndiceArticle, Valeur);
}

void TArticleReseau::DefinirIndex(TTable* Table_) {
    TArticle::DefinirIndex(Table_);
    // A unique key on Ident, found by its name kIndexParIdent in NumeroSelonIdent.
    Table_->AjouterIndexSelonChamps(kIndexParIdent, {TypeChampIndex{iIdent, false, 0}}, ruiCleUnique);
}

TResultat* TArticleReseau::Creer(TTable* Table_) {
    auto* table = dynamic_cast<TTableReseau*>(Table_);
    // Articles of other table classes, and articles created while the table is loading, get no new
    // Ident; loaded rows keep their stored one.
    if (table == nullptr || table->Etat == EI_EnChargement) return TArticle::Creer(Table_);
    // Trace: with DernierIdent at 7 the article gets Ident 8. A null result raises DernierIdent to
    // 8; any returned result leaves it at 7, so 8 is offered again next time.
    SetIdent(table->DernierIdent + 1);
    TResultat* resultat = TArticle::Creer(Table_);
    if (resultat == nullptr) ++table->DernierIdent;
    return resultat;
}

TResultat* TArticleReseau::Modifier(TArticle* Source) {
    // Both go through the *Selon variants with 1; the base versions ignore the number and call
    // TArticle directly.
    return ModifierSelon(1, Source);
}

TResultat* TArticleReseau::Supprimer() {
    return SupprimerSelon(1);
}

TResultat* TArticleReseau::ModifierSelon(int32_t, TArticle* Source) {
    return TArticle::Modifier(Source);
}

TResultat* TArticleReseau::SupprimerSelon(int32_t) {
    return TArticle::Supprimer();
}

TCustomTable* TArticleReseau::TableDesignee() {
    if (!EstValide() || Table == nullptr || IndiceArticle == kAucunArticle) return nullptr;
    // A transient article designates the origin table that the table of transients records for its
    // row. A persistent one designates its own table, but only while the row exists.
    if (Genre == GA_Transitoire) {
        TCustomTable* origine = static_cast<TTableDeTransitoires*>(Table)->TableOrigine(IndiceArticle);
        return origine;
    }
    return Table->ArticleExiste(IndiceArticle) ? Table : nullptr;
}

void TArticleReseau::Ecrire(IFormatter* Formatter, TClasseFormat) {
    TCustomTable* table = TableDesignee();
    // Writes Ident 0 for an invalid article or one without a row. The table is written by
    // reference and may be null.
    Formatter->EcrireCardinal(EstValide() && Table != nullptr && IndiceArticle != kAucunArticle ? GetIdent()
                                                                                                : 0);
    Formatter->EcrireObjet(table, TFSObjetParReference::ClasseFormat());
}

void TArticleReseau::Lire(IFormatter* Formatter, TClasseFormat) {
    TypeIdent valeur = 0;
    Formatter->LireCardinal(valeur);
    TObject* objet = Formatter->LireObjet(nullptr);
    auto* table = dynamic_cast<TTableReseau*>(objet);
    // The row number is looked up before LibererSiNonVivant may release the read object.
    const int32_t numero = table != nullptr ? table->NumeroSelonIdent(valeur) : kAucunArticle;
    detail::LibererSiNonVivant(objet);
    // Whatever is read, the article ends up persistent and valid, and without a table when the
    // object was not a TTableReseau or the Ident was not found.
    Genre = GA_Persistant;
    Etat = EI_Valide;
    if (numero == kAucunArticle) {
        Table = nullptr;
        IndiceArticle = kAucunArticle;
        return;
    }
    Table = table;
    // NumeroSelonIdent counts one above the row index: number 5 gives IndiceArticle 4.
    IndiceArticle = numero - 1;
}

bool TArticleReseau::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<ISerializable>(this, iid, out) || TArticle::GetInterface(iid, out);
}

// TTableReseau

TTableReseau::TTableReseau(TClass ClasseArticle_, int32_t TaillePage, TBase* Base_)
    : TTable(ClasseArticle_, TaillePage, true, Base_),
      Connecteurs(std::make_unique<TArrayOfIConnecteurDeDonnee>(32, true, false, false)) {
    // Registering makes the table findable by identifier, for example by LibererSiNonVivant. The
    // destructor undoes both registrations before Connecteurs is freed.
    TGestionnaireIdentificationReseau::Enregistrer(this);
    Verifiable_ = std::make_unique<TVerifierTableReseau>(this);
    TSingletonVerifiables::Ajouter(static_cast<IVerifiable*>(Verifiable_.get()));
}

TTableReseau::~TTableReseau() {
    if (Verifiable_) {
        TSingletonVerifiables::Retirer(static_cast<IVerifiable*>(Verifiable_.get()));
        Verifiable_.reset();
    }
    TGestionnaireIdentificationReseau::Retirer(this);
    Connecteurs.reset();
}

TErreur* TVerifierTableReseau::Verifier(TOptionsVerification* Options) {
    // Reports nothing when verification is off, options are missing, a stop was requested, or
    // there is no table. Otherwise the table's own error and the inherited checks are gathered
    // under "<ClassName>.Verifier".
    if (!GetVerificationActive() || Options == nullptr || Options->Arret || Table == nullptr) return nullptr;
    TErreur* resultat = nullptr;
    const std::string titre = std::string(Table->ClassName()) + ".Verifier";
    TResultat* table = Table->Verifier(Options->Portee);
    if (table != nullptr && table->EstErreur()) TErreur::AjouterA(table, resultat, titre);
    if (TErreur* herite = TCustomVerifiable::Verifier(Options)) TErreur::AjouterA(herite, resultat, titre);
    return resultat;
}

int32_t TTableReseau::NumeroSelonIdent(TypeIdent Valeur) {
    int32_t numeroIndex = -1;
    for (int32_t i = 0; i < NombreIndex(); ++i)
        if (GetIndex(i)->Nom == TArticleReseau::kIndexParIdent) numeroIndex = i;
    if (numeroIndex < 0 || ClasseArticle == nullptr) return kAucunArticle;
    auto* modele =
        dynamic_cast<TArticleReseau*>(TArticle::NouveauTransitoire(ClasseArticle, nullptr, kAucunArticle));
    if (modele == nullptr) return kAucunArticle;
    modele->SetIdent(Valeur);
    int32_t statut = 2;
    const int32_t rang = ChercherSelonIndex(modele, numeroIndex, statut);
    modele->LibererTransitoire();
    // Any status other than 0, or a missing rank, means not found. ArticleAuRang turns the rank
    // within the index into an article number.
    if (statut != 0 || rang == kAucunArticle) return kAucunArticle;
    return ArticleAuRang(rang, numeroIndex);
}

void TTableReseau::DeclarerObjets(TDeclarationObjetsReseau* Declarations) {
    if (Declarations != nullptr) Declarations->Ajouter(std::make_unique<TInfoDeclarationTableReseau>(this));
}

void TTableReseau::ParametrerObjets(TDeclarationObjetsReseau* Declarations) {
    if (Declarations == nullptr || ClasseArticle == nullptr) return;
    const std::string_view nomClasse = ClasseArticle->NomClasse;
    for (int32_t i = 0; i < Declarations->Nombre(); ++i) {
        auto* declaration = dynamic_cast<TInfoDeclarationTableReseau*>(Declarations->Declaration(i));
        // Only the first declaration whose article class name matches is used. Extracting it means
        // the next table of the same class takes the following declaration.
        if (declaration == nullptr || declaration->NomClasseArticle != nomClasse) continue;
        std::unique_ptr<TCustomInfoDeclaration> extraite = Declarations->Extraire(i);
        extraite->Appliquer(this);
        return;
    }
}

void TTableReseau::EcrireReference(IFormatter* Formatter) {
    EcrireIdentifiantReseau(*Formatter, Identifiant);
}

void TTableReseau::LireReference(IFormatter* Formatter) {
    LireIdentifiantReseau(*Formatter, Identifiant);
}

void TTableReseau::EcrireDeclaration(IFormatter* Formatter) {
    EcrireIdentifiantReseau(*Formatter, Identifiant);
    // The name is empty when there is no article class; LireDeclaration resolves it again through
    // the class-name manager.
    Formatter->EcrireChaine(ClasseArticle != nullptr ? std::string(ClasseArticle->NomClasse) : std::string());
}

void TTableReseau::LireDeclaration(IFormatter* Formatter) {
    LireIdentifiantReseau(*Formatter, Identifiant);
    std::string nom;
    Formatter->LireChaine(nom);
    ClasseArticle = TGestionnaireNomsDeClasse::Trouver(nom);
}

void TTableReseau::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    // The format class writes its own part first. For the reference and declaration formats that
    // is all. With any other class, or with nullptr, the Base follows with the same format class.
    if (ClasseFormat != nullptr) ClasseFormat->Ecrire(this, Formatter);
    if (EstFormat(ClasseFormat, TFSObjetParReference::ClasseFormat()) ||
        EstFormat(ClasseFormat, TFSDeclarationObjet::ClasseFormat()))
        return;
    Formatter->EcrireObjet(Base, ClasseFormat);
}

void TTableReseau::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    // Reset before reading, so only a declaration read replaces it with the class named in the
    // stream.
    ClasseArticle = TArticle::Classe();
    if (ClasseFormat != nullptr) ClasseFormat->Lire(this, Formatter);
    if (EstFormat(ClasseFormat, TFSObjetParReference::ClasseFormat()) ||
        EstFormat(ClasseFormat, TFSDeclarationObjet::ClasseFormat()))
        return;
    // The Base that is read is not kept by the table; it is released unless it is a live
    // registered object.
    detail::LibererSiNonVivant(Formatter->LireObjet(ClasseFormat));
}

bool TTableReseau::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IDeclarationReseau>(this, iid, out) ||
           OffrirInterface<IReferenceReseau>(this, iid, out) ||
           OffrirInterface<IObjetReseau>(this, iid, out) || OffrirInterface<ISerializable>(this, iid, out) ||
           TTable::GetInterface(iid, out);
}

// TInfoDeclarationTableReseau

TInfoDeclarationTableReseau::TInfoDeclarationTableReseau(TObject* Table_)
    : TInfoDeclarationObjetReseau(TConstructionVierge{}) {
    // The qualified call runs this class's Create, which also fills NomClasseArticle. The name
    // stays empty when the object is not a table or has no article class.
    TInfoDeclarationTableReseau::Create(Table_);
}

void TInfoDeclarationTableReseau::Create(TObject* Objet) {
    TInfoDeclarationObjetReseau::Create(Objet);
    auto* table = dynamic_cast<TCustomTable*>(Objet);
    NomClasseArticle = table != nullptr && table->GetClasseArticle() != nullptr
                           ? std::string(table->GetClasseArticle()->NomClasse)
                           : std::string();
}

void TInfoDeclarationTableReseau::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TInfoDeclarationObjetReseau::Ecrire(Formatter, ClasseFormat);
    // The article class name follows the base fields; Lire reads them back in the same order.
    Formatter->EcrireChaine(NomClasseArticle);
}

void TInfoDeclarationTableReseau::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TInfoDeclarationObjetReseau::Lire(Formatter, ClasseFormat);
    Formatter->LireChaine(NomClasseArticle);
}

void InitialiserModuleTableReseau() {
    // Registers the article, both table classes and the declaration by name.
    EnregistrerClasse(TArticleReseau::Classe());
    EnregistrerClasse(TTableReseau::Classe());
    EnregistrerClasse(TTablePersistante::Classe());
    EnregistrerClasse(TInfoDeclarationTableReseau::Classe());
}
