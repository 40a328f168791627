/*
 * Tests the network declarations and the three network object formats by comparing binary
 * formatter output with bytes built by hand through the essai helpers, then reading them back
 * through Lecteur, which raises on short reads. TObjetContenuEssai is the network object under
 * test: its ordinary constructor enters it in the identification registry, its destructor
 * withdraws it, its reference is its 16-byte identifier and its content one Int32. The fixture
 * adds, once per suite, the registration of that class by name, so that LireObjet can resolve the
 * class name it finds in a stream.
 */
#include "clientserver/network/declaration_objets_reseau.h"

#include <gtest/gtest.h>

#include <memory>

#include "clientserver/network/essai_reseau_test.h"
#include "clientserver/network/format_objet_reseau.h"
#include "clientserver/network/gestionnaire_identification_reseau.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/results/erreur.h"
#include "platform/streams/flux_erreurs.h"

using namespace essai;

namespace {

// A network object that reads and writes its identifier as its reference, and an Int32 as its content.
class TObjetContenuEssai : public TCustomSerializable, public IObjetReseau, public IContenuReseau {
    TV_DECLARER_CLASSE(TObjetContenuEssai)
    TObjetContenuEssai() { TGestionnaireIdentificationReseau::Enregistrer(this); }
    // The blank constructor does not register, so the blank instance that the by-reference format
    // creates while reading never enters the registry.
    explicit TObjetContenuEssai(TConstructionVierge v) : TCustomSerializable(v) {}
    // Retirer only clears the registry entry when it still designates this object, then nulls Id.
    ~TObjetContenuEssai() override { TGestionnaireIdentificationReseau::Retirer(this); }
    void SetIdentifiant(const TypeIdentifiantReseau& v) override { Id = v; }
    void GetIdentifiant(TypeIdentifiantReseau& v) override { v = Id; }
    void DeclarerObjets(TDeclarationObjetsReseau*) override {}
    void ParametrerObjets(TDeclarationObjetsReseau*) override {}
    // With a null format class nothing is written, because the object has no form of its own.
    void Ecrire(IFormatter* f, TClasseFormat c) override {
        if (c != nullptr) c->Ecrire(this, f);
    }
    void Lire(IFormatter* f, TClasseFormat c) override {
        if (c != nullptr) c->Lire(this, f);
    }
    // The reference is the raw identifier, with no length prefix, as the by-reference test checks
    // byte for byte.
    void EcrireReference(IFormatter* f) override { EcrireIdentifiantReseau(*f, Id); }
    void LireReference(IFormatter* f) override { LireIdentifiantReseau(*f, Id); }
    void EcrireContenu(IFormatter* f) override { f->EcrireEntier(Valeur); }
    void LireContenu(IFormatter* f) override { f->LireEntier(Valeur); }
    // IReferenceReseau is offered for TFSObjetParReference, and IContenuReseau for
    // TFSContenuObjet, which first writes the reference and then asks for the content.
    bool GetInterface(const TGUID& iid, void** out) override {
        return OffrirInterface<IObjetReseau>(this, iid, out) ||
               OffrirInterface<IContenuReseau>(this, iid, out) ||
               OffrirInterface<IReferenceReseau>(this, iid, out) ||
               TCustomSerializable::GetInterface(iid, out);
    }
    TypeIdentifiantReseau Id{};
    int32_t Valeur = 0;
};
// A class defined with a blank constructor, which detail::CreerVierge needs to create it from a
// stream.
TV_DEFINIR_CLASSE_VIERGE(TObjetContenuEssai, TCustomSerializable)

class Declarations : public EssaiReseau {
  protected:
    static void SetUpTestSuite() {
        EssaiReseau::SetUpTestSuite();
        EnregistrerClasse(TObjetContenuEssai::Classe());
    }
};

// The class name is a string: a 4-byte length of 18 followed by 18 bytes. The identifier then adds
// 16 bytes, so the declaration takes 38 bytes.
TEST_F(Declarations, ADeclarationIsTheClassNameThenSixteenBytes) {
    TObjetContenuEssai objet;
    TInfoDeclarationObjetReseau declaration(&objet);
    EXPECT_EQ(declaration.NomClasse, "TObjetContenuEssai");
    EXPECT_EQ(declaration.Identifiant, objet.Id);
    TBinaryFormatter f(nullptr, nullptr, false);
    declaration.Ecrire(&f, nullptr);
    EXPECT_EQ(Contenu(f), Chaine("TObjetContenuEssai") + Identifiant(objet.Id));

    // An object that is not a network object is described with the null identifier.
    TObject simple;
    // TObject does not answer IObjetReseau, so only the class name carries information.
    TInfoDeclarationObjetReseau autre(&simple);
    EXPECT_TRUE(EstIdentifiantNul(autre.Identifiant));
    EXPECT_EQ(autre.NomClasse, "TObject");
}

// Appliquer withdraws the object under its old identifier, sets the declared one and registers it
// again, so the old identifier no longer finds it.
TEST_F(Declarations, ApplyingMovesTheObjectToTheDeclaredIdentifier) {
    TObjetContenuEssai objet;
    const TypeIdentifiantReseau ancien = objet.Id;
    TInfoDeclarationObjetReseau declaration(static_cast<TObject*>(nullptr));
    declaration.Identifiant = NouvelIdentifiantReseau();
    declaration.Appliquer(&objet);
    EXPECT_EQ(objet.Id, declaration.Identifiant);
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(declaration.Identifiant), &objet);
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(ancien), nullptr);
    // A null declared identifier gives a fresh one.
    declaration.Identifiant = IdentifiantReseauNul;
    // Enregistrer sees the null identifier and draws a new one before registering.
    declaration.Appliquer(&objet);
    EXPECT_FALSE(EstIdentifiantNul(objet.Id));
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(objet.Id), &objet);
}

TEST_F(Declarations, ExtractingHandsTheDeclarationOverAndPastTheEndGivesNothing) {
    TObjetContenuEssai a, b;
    TDeclarationObjetsReseau liste;
    liste.Ajouter(std::make_unique<TInfoDeclarationObjetReseau>(&a));
    liste.Ajouter(std::make_unique<TInfoDeclarationObjetReseau>(&b));
    ASSERT_EQ(liste.Nombre(), 2);
    // Index 2 equals Nombre and -1 is negative: both are out of range and leave the count
    // unchanged.
    EXPECT_EQ(liste.Extraire(2), nullptr);
    EXPECT_EQ(liste.Extraire(-1), nullptr);
    EXPECT_EQ(liste.Nombre(), 2);
    // Taking index 0 out shifts b down to index 0, as the check on b.Id shows.
    std::unique_ptr<TCustomInfoDeclaration> premiere = liste.Extraire(0);
    ASSERT_NE(premiere, nullptr);
    EXPECT_EQ(static_cast<TInfoDeclarationObjetReseau*>(premiere.get())->Identifiant, a.Id);
    ASSERT_EQ(liste.Nombre(), 1);
    EXPECT_EQ(static_cast<TInfoDeclarationObjetReseau*>(liste.Declaration(0))->Identifiant, b.Id);
    // The last one out of a list: the list keeps nothing and the caller owns it.
    std::unique_ptr<TCustomInfoDeclaration> seconde = liste.Extraire(0);
    ASSERT_NE(seconde, nullptr);
    EXPECT_EQ(liste.Nombre(), 0);
}

TEST_F(Declarations, AListSurvivesBothFormattersInEveryForm) {
    TObjetContenuEssai a, b;
    TDeclarationObjetsReseau liste;
    liste.Ajouter(std::make_unique<TInfoDeclarationObjetReseau>(&a));
    liste.Ajouter(std::make_unique<TInfoDeclarationObjetReseau>(&b));
    // The null format runs the list's own Ecrire/Lire, and TFSDeclarationObjet runs
    // EcrireDeclaration/LireDeclaration. Both write the same bytes, so each must read back to two
    // declarations in order.
    for (TClasseFormat format : {static_cast<TClasseFormat>(nullptr), TFSDeclarationObjet::ClasseFormat()}) {
        TBinaryFormatterWithSize f(nullptr, nullptr, false);
        f.EcrireObjet(&liste, format);
        auto lecteur = Lecteur<TBinaryFormatterWithSize>(Contenu(f));
        // The class name in the stream makes LireObjet create a new list, which is owned here
        // through the unique_ptr.
        std::unique_ptr<TObject> objet(lecteur->LireObjet(nullptr));
        auto* lue = dynamic_cast<TDeclarationObjetsReseau*>(objet.get());
        ASSERT_NE(lue, nullptr);
        ASSERT_EQ(lue->Nombre(), 2);
        auto* premiere = dynamic_cast<TInfoDeclarationObjetReseau*>(lue->Declaration(0));
        auto* seconde = dynamic_cast<TInfoDeclarationObjetReseau*>(lue->Declaration(1));
        ASSERT_NE(premiere, nullptr);
        ASSERT_NE(seconde, nullptr);
        EXPECT_EQ(premiere->Identifiant, a.Id);
        EXPECT_EQ(seconde->Identifiant, b.Id);
        EXPECT_EQ(seconde->NomClasse, "TObjetContenuEssai");
        // Position equal to size means that reading consumed exactly what was written, with no
        // byte left over.
        EXPECT_EQ(lecteur->GetPosition(), lecteur->GetTaille());
        // Extraction from a list read back leaves the rest to the list.
        EXPECT_NE(lue->Extraire(1), nullptr);
        EXPECT_EQ(lue->Nombre(), 1);
    }
}

TEST_F(Declarations, AnElementThatIsNotADeclarationIsAReadError) {
    TArrayOfTObject tableau(32, true, true, false);
    tableau.Ajouter(TErreur::Creer("intrus"));
    static_cast<TErreur*>(tableau.Lire(0))->RendrePermanent();
    const Octets donnees =
        Chaine("TDeclarationObjetsReseau") + Chaine("NIL") + EcrireObjet(&tableau, nullptr);
    auto lecteur = Lecteur(donnees);
    EXPECT_THROW(lecteur->LireObjet(nullptr), plateforme::EReadError);
    // An array that leaves its element to its reader: freed with it (the leak checker watches).
    std::unique_ptr<TErreur> element(TErreur::Creer("élément"));
    element->RendrePermanent();
    auto* interne = new TArrayOfTObject(32, true, false, false);
    interne->Ajouter(element.get());
    TArrayOfTObject imbrique(32, true, true, false);
    // Here the element of the outer array is itself an array, which is not a declaration either,
    // so the read fails for the same reason.
    imbrique.Ajouter(interne);
    EXPECT_THROW(Lecteur(Chaine("TDeclarationObjetsReseau") + Chaine("NIL") + EcrireObjet(&imbrique, nullptr))
                     ->LireObjet(nullptr),
                 plateforme::EReadError);
    // Something other than an array in place of the list.
    TErreur* erreur = TErreur::Creer("pas une liste");
    auto autre = Lecteur(Chaine("TDeclarationObjetsReseau") + Chaine("NIL") + EcrireObjet(erreur, nullptr));
    // The list expects a TArrayOfTObject, and a TErreur in its place raises during Lire.
    EXPECT_THROW(autre->LireObjet(nullptr), plateforme::EReadError);
}

TEST_F(Declarations, ABlankListAddsNothingAndCountsZero) {
    // A blank list has no array until it is read.
    TDeclarationObjetsReseau vierge{TConstructionVierge{}};
    // Ajouter takes the unique_ptr by value, so the dropped declaration is destroyed with the
    // argument.
    vierge.Ajouter(std::make_unique<TInfoDeclarationObjetReseau>(static_cast<TObject*>(nullptr)));
    EXPECT_EQ(vierge.Nombre(), 0);
    // 0 is not below a Nombre of 0, so nothing comes out.
    EXPECT_EQ(vierge.Extraire(0), nullptr);
}

using Formats = Declarations;

TEST_F(Formats, ByReferenceReadsTheLiveObjectOrNothing) {
    TObjetContenuEssai objet;
    const Octets donnees = EcrireObjet(&objet, TFSObjetParReference::ClasseFormat());
    EXPECT_EQ(donnees, Chaine("TObjetContenuEssai") + Chaine("TFSObjetParReference") + Identifiant(objet.Id));
    auto lecteur = Lecteur(donnees);
    // The pointer answered is the live object itself. It is not owned, so it is not wrapped for
    // deletion.
    EXPECT_EQ(lecteur->LireObjet(nullptr), &objet);

    const Octets inconnu = Chaine("TObjetContenuEssai") + Chaine("TFSObjetParReference") +
                           Identifiant(NouvelIdentifiantReseau());
    // A freshly drawn identifier is registered for no object, so the lookup finds nothing and the
    // answer is nullptr rather than an error.
    EXPECT_EQ(Lecteur(inconnu)->LireObjet(nullptr), nullptr);
}

TEST_F(Formats, ContentIsReadIntoTheLiveObject) {
    TObjetContenuEssai objet;
    objet.Valeur = 42;
    const Octets donnees = EcrireObjet(&objet, TFSContenuObjet::ClasseFormat());
    EXPECT_EQ(donnees,
              Chaine("TObjetContenuEssai") + Chaine("TFSContenuObjet") + Identifiant(objet.Id) + Entier(42));
    // Resetting to 0 proves that the 42 seen afterwards came from the stream.
    objet.Valeur = 0;
    auto lecteur = Lecteur(donnees);
    EXPECT_EQ(lecteur->LireObjet(nullptr), &objet);
    EXPECT_EQ(objet.Valeur, 42);
}

TEST_F(Formats, ContentWithoutALiveObjectIsAReadError) {
    const Octets donnees = Chaine("TObjetContenuEssai") + Chaine("TFSContenuObjet") +
                           Identifiant(NouvelIdentifiantReseau()) + Entier(42);
    // With no live object to receive them, the 4 content bytes would stay unread, so the format
    // raises instead of answering nullptr.
    EXPECT_THROW(Lecteur(donnees)->LireObjet(nullptr), plateforme::EReadError);
}

TEST_F(Formats, AnObjectWithoutTheInterfacesWritesNothingAfterTheNames) {
    TErreur* erreur = TErreur::Creer("x");
    // TErreur answers none of the formats' interfaces, so each format leaves it alone after the
    // class and format names.
    EXPECT_EQ(EcrireObjet(erreur, TFSDeclarationObjet::ClasseFormat()),
              Chaine("TErreur") + Chaine("TFSDeclarationObjet"));
    EXPECT_EQ(EcrireObjet(erreur, TFSObjetParReference::ClasseFormat()),
              Chaine("TErreur") + Chaine("TFSObjetParReference"));
}

TEST_F(Formats, UnknownFormatOrClassNamesAreReadErrors) {
    EXPECT_THROW(Lecteur(Chaine("TObjetContenuEssai") + Chaine("TFSInconnu"))->LireObjet(nullptr),
                 plateforme::EReadError);
    EXPECT_THROW(Lecteur(Chaine("TClasseInconnue") + Chaine("TFSObjetParReference"))->LireObjet(nullptr),
                 plateforme::EReadError);
    // Cut inside the identifier.
    EXPECT_THROW(Lecteur(Chaine("TObjetContenuEssai") + Chaine("TFSObjetParReference") + Octets(7, 1))
                     ->LireObjet(nullptr),
                 plateforme::EReadError);
}

}  // namespace
