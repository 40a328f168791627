/*
 * Declares a three-level class chain with published properties on the two upper levels. It checks
 * that ProprietesPubliees reports them root first, with their declaring class, type name, kind,
 * class, index and stored flag. It also checks that classes without properties and nullptr give
 * nothing, and that the type table and kind names follow the run-time library's codes.
 */
#include "foundation/object/rtti.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TVehicule : public TObject {
    TV_DECLARER_CLASSE(TVehicule)
};
class TVoiture : public TVehicule {
    TV_DECLARER_CLASSE(TVoiture)
};
// Declares nothing of its own: inherits the list of TVoiture.
class TCabriolet : public TVoiture {
    TV_DECLARER_CLASSE(TCabriolet)
};

}  // namespace

// TVehicule takes indices 0 and 1 and TVoiture continues with 2 and 3; Cache has no index and is
// not stored.
TV_DEFINIR_CLASSE_PUBLIEE(TVehicule, TObject, Publiee("Roues", TypesPublies::Integer, 0),
                          Publiee("Nom", TypesPublies::String, 1))
TV_DEFINIR_CLASSE_PUBLIEE(TVoiture, TVehicule, Publiee("Remorque", TypesPublies::Classe<TVehicule>(), 2),
                          Publiee("Cache", TypesPublies::Boolean, kSansIndice, false),
                          Publiee("Ident", TypesPublies::Alias("TypeIdent", TypesPublies::Cardinal), 3))
TV_DEFINIR_CLASSE(TCabriolet, TVoiture)

TEST(Rtti, PropertiesComeRootFirstEachClassInDeclarationOrderWithTheirDeclaringClass) {
    struct Attendu {
        TClass declarante;
        std::string nom, type;
        TTypeKind kind;
        TClass classeObjet;
        int32_t indice;
        bool stocke;
    };
    // The expected order for TCabriolet is TVehicule's two, then TVoiture's three, and none of its
    // own. Non-class types report TObject as ClasseObjet, and the alias keeps the Cardinal kind
    // under its own name.
    const std::vector<Attendu> attendus = {
        {TVehicule::Classe(), "Roues", "Integer", tkInteger, TObject::Classe(), 0, true},
        {TVehicule::Classe(), "Nom", "String", tkLString, TObject::Classe(), 1, true},
        {TVoiture::Classe(), "Remorque", "TVehicule", tkClass, TVehicule::Classe(), 2, true},
        {TVoiture::Classe(), "Cache", "Boolean", tkEnumeration, TObject::Classe(), kSansIndice, false},
        {TVoiture::Classe(), "Ident", "TypeIdent", tkInteger, TObject::Classe(), 3, true},
    };
    // The query is made of TCabriolet, whose record declares nothing, so every entry comes from
    // its ancestors.
    const std::vector<TInfoPropriete> lues = ProprietesPubliees(TCabriolet::Classe());
    ASSERT_EQ(lues.size(), attendus.size());
    for (size_t i = 0; i < attendus.size(); ++i) {
        // Labels each failure with the property's name.
        SCOPED_TRACE(attendus[i].nom);
        EXPECT_EQ(lues[i].ClasseDeclarante, attendus[i].declarante);
        EXPECT_EQ(lues[i].Nom, attendus[i].nom);
        EXPECT_EQ(lues[i].NomDuType, attendus[i].type);
        EXPECT_EQ(lues[i].TypeKind, attendus[i].kind);
        EXPECT_EQ(lues[i].ClasseObjet, attendus[i].classeObjet);
        EXPECT_EQ(lues[i].Indice, attendus[i].indice);
        EXPECT_EQ(lues[i].Stocke, attendus[i].stocke);
    }
    // TVehicule stops at its own two: a descendant's properties never reach an ancestor.
    EXPECT_EQ(ProprietesPubliees(TVehicule::Classe()).size(), 2u);
}

TEST(Rtti, ClassesWithoutPublishedPropertiesAndNilGiveNothing) {
    // TObject's record has no property list, and the chain loop never runs for nullptr.
    EXPECT_TRUE(ProprietesPubliees(TObject::Classe()).empty());
    EXPECT_TRUE(ProprietesPubliees(nullptr).empty());
}

TEST(Rtti, TheTypeTableGivesTheRunTimeLibraryKinds) {
    struct Cas {
        TTypePropriete type;
        std::string nom;
        uint8_t kind;
    };
    // Objet has an empty name, since a class type takes its name from the class.
    const std::vector<Cas> cas = {
        {TypesPublies::Integer, "Integer", 1},
        {TypesPublies::LongInt, "LongInt", 1},
        {TypesPublies::Cardinal, "Cardinal", 1},
        {TypesPublies::Boolean, "Boolean", 3},
        {TypesPublies::Enumeration("TypeEtatInstance"), "TypeEtatInstance", 3},
        {TypesPublies::Double, "Double", 4},
        {TypesPublies::Real, "Real", 4},
        {TypesPublies::Single, "Single", 4},
        {TypesPublies::TDateTime, "TDateTime", 4},
        {TypesPublies::Objet, "", 7},
        {TypesPublies::String, "String", 10},
        {TypesPublies::WideString, "WideString", 11},
        {TypesPublies::DureeStockee, "TypeDureeStockee", 14},
        {TypesPublies::Record("TypeReferenceArticle"), "TypeReferenceArticle", 14},
        {TypesPublies::Interface("IResultat"), "IResultat", 15},
        {TypesPublies::Int64, "Int64", 16},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(c.type.NomDuType, c.nom);
        EXPECT_EQ(c.type.TypeKind, c.kind) << c.nom;
    }
    // The function pointer of Objet answers the root record itself.
    EXPECT_EQ(TypesPublies::Objet.ClasseObjet(), TObject::Classe());
}

TEST(Rtti, KindNamesFollowTheCodes) {
    const std::vector<std::string> noms = {
        "tkUnknown", "tkInteger", "tkChar",   "tkEnumeration", "tkFloat",   "tkString",
        "tkSet",     "tkClass",   "tkMethod", "tkWChar",       "tkLString", "tkWString",
        "tkVariant", "tkArray",   "tkRecord", "tkInterface",   "tkInt64",   "tkDynArray"};
    for (size_t i = 0; i < noms.size(); ++i)
        EXPECT_EQ(NomTypeKind(static_cast<uint8_t>(i)), noms[i]);
    // One past the table and the top of the byte range both fall back to decimal text.
    EXPECT_EQ(NomTypeKind(18), "18");
    EXPECT_EQ(NomTypeKind(255), "255");
}
