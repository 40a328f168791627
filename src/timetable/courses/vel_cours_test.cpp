// The courses table: formats chosen on the version, the older records and the current one read from byte
// fixtures, the current one written back, the texts, the stamping, the operations on typology and site, the
// verifiers and the course pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "clientserver/codec/horloge.h"
#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "foundation/results/erreur.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/calendar/textes_traduits.h"
#include "timetable/courses/memos/memo_cours.h"
#include "timetable/courses/net_cours.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/passe_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/services_cours.h"
#include "timetable/courses/split/compactage_cours.h"
#include "timetable/courses/textes_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/curricula/vel_typologie_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/resources/ecriture_lignes.h"
#include "timetable/resources/essai_replique_test.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/ressource.h"
#include "timetable/resources/services_ressources.h"

namespace {

using Octets = std::vector<std::uint8_t>;

// Writes v as four little-endian bytes at p, low byte first. For example, 456 gives C8 01 00 00.
void I32(Octets& o, std::size_t p, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        o[p + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}
// Writes the low 16 bits of v at p, low byte first.
void I16(Octets& o, std::size_t p, std::int32_t v) {
    o[p] = static_cast<std::uint8_t>(v);
    o[p + 1] = static_cast<std::uint8_t>(v >> 8);
}
// A length byte followed by the characters, which is how short texts are laid out in records. The
// fixture must hold t.size() + 1 bytes from p.
void Texte(Octets& o, std::size_t p, const std::string& t) {
    o[p] = static_cast<std::uint8_t>(t.size());
    std::memcpy(o.data() + p + 1, t.data(), t.size());
}
// Copies the eight bytes of the double in host order.
void Reel(Octets& o, std::size_t p, double d) {
    std::memcpy(o.data() + p, &d, 8);
}
// The set of weeks De to A inclusive, which is empty when De > A.
TypeDomaineHebdomadaire SemainesCours(int De, int A) {
    TypeDomaineHebdomadaire d;
    for (int s = De; s <= A; ++s)
        d.Inclure(s);
    return d;
}
// Copies the first 7 bytes of the week set, which is the room a week set takes in the record
// fixtures; the current record keeps its two sets at offsets 2 and 9.
void Domaine(Octets& o, std::size_t p, const TypeDomaineHebdomadaire& d) {
    std::memcpy(o.data() + p, d.Octets.data(), 7);
}

class Cours : public essai_replique::TBaseEssai {
  protected:
    // Each test starts from a fresh replica, then adds the reference rows that records name. The
    // second argument of AjouterBrut is the network number a record carries: the fixtures write
    // 456 for the subject, 8 and 4 for the weightings, 84 for TD and 9 for the grouping. Reads
    // must turn these numbers into the record numbers kept here.
    void SetUp() override {
        TBaseEssai::SetUp();
        // The connected user: the code the data client identified with.
        ClientLocal->Identifier("ABC");
        // The clock answers Maintenant, so stamp dates can be compared exactly.
        DefinirHorlogeDateHeure([this] { return Maintenant; });
        // A default grid and a cleared base flag, so that the place labels and the weighting
        // layout do not depend on earlier tests.
        Grille() = TGrille{};
        ParametresBase().OptionCFA = 0;
        Aucun = AjouterBrut(10, 40, {0, 0, 0, 0, 5, 'A', 'u', 'c', 'u', 'n'});
        TD = AjouterBrut(10, 84, {0, 0, 0, 0, 2, 'T', 'D'});
        Neutre = AjouterBrut(1, 4, {0xA0, 0x8C, 0, 0});
        Double = AjouterBrut(1, 8, {0x40, 0x19, 0x01, 0});
        Matiere = AjouterBrut(11, 456);
        Groupe = AjouterBrut(25, 9);
    }
    void TearDown() override {
        DefinirHorlogeDateHeure(nullptr);
        TBaseEssai::TearDown();
    }

    // Adds a course (new-course defaults, then Changer) and answers its record number.
    template <class F>
    std::uint32_t AjouterCours(std::int32_t Numero, F Changer) {
        // The course starts from the new-course defaults in the current buffer, so fields that
        // Changer leaves alone keep those defaults. After XiAjouter the added row is current.
        ReinitialiserCours();
        LigneCours()->Numero = Numero;
        Changer(*LigneCours());
        EXPECT_TRUE(XiAjouter(VelCours::Table));
        return XiNumeroCourant(VelCours::Table);
    }
    // Reading makes that row current, and a copy of the buffer is returned.
    TypeArticleCours Lu(std::uint32_t Enregistrement) {
        EXPECT_TRUE(XiLireNumero(VelCours::Table, Enregistrement));
        return *LigneCours();
    }
    // The kinship row making Enfant a child of Parent (record numbers).
    void Parente(std::uint32_t Parent, std::uint32_t Enfant) {
        TypeArticleParenteCours* l = LigneParenteCours();
        // The buffer is zeroed so that no field of the previous kinship row carries over.
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = ++numeroParente_;
        l->Parent = Parent;
        l->Enfant = Enfant;
        EXPECT_TRUE(XiAjouter(VelRelationParenteCours::Table));
    }
    // A teacher with the week set Domaine; its record number.
    std::uint32_t Enseignant(const TypeDomaineHebdomadaire& Domaine) {
        TypeArticleRessource* l = URessource::Ligne();
        ReinitialiserLigneRessource(*l, GR_Enseignant, 0);
        // Name, code and external number all come from one counter, so each teacher added is
        // distinct.
        l->Numero = 900 + ++numeroRessource_;
        l->Nom.Affecter("E" + std::to_string(numeroRessource_));
        l->Code.Affecter("E" + std::to_string(numeroRessource_));
        l->NumeroExterne = static_cast<std::uint32_t>(numeroRessource_);
        l->Domaine = Domaine;
        EXPECT_TRUE(XiAjouter(URessource::Table));
        return XiNumeroCourant(URessource::Table);
    }
    // The relation of Ressource (a teacher) to Cours over Domaine.
    void Relation(std::uint32_t Ressource, std::uint32_t Cours_, const TypeDomaineHebdomadaire& Domaine) {
        TypeArticleRelationCours* l = LigneRelationCours();
        // The relation buffer is reset before each use, so only the fields set here differ from
        // the defaults.
        ReinitialiserLigneRelationCours(*l);
        l->Numero = ++numeroRelation_;
        l->Ressource = Ressource;
        l->Cours = Cours_;
        l->GenreRessource = GR_Enseignant;
        l->Domaine = Domaine;
        EXPECT_TRUE(XiAjouter(VelRelationCours::Table));
    }
    TypeDomaineHebdomadaire DomaineRessource(std::uint32_t Ressource) {
        // Makes that resource current and returns its week set.
        EXPECT_TRUE(XiLireNumero(URessource::Table, Ressource));
        return URessource::Ligne()->Domaine;
    }

    // The time the clock answers and the date that local stamps must carry.
    double Maintenant = 45600.25;
    std::uint32_t Aucun = 0, TD = 0, Neutre = 0, Double = 0, Matiere = 0, Groupe = 0;

  private:
    std::int32_t numeroParente_ = 0, numeroRessource_ = 0, numeroRelation_ = 0;
};

// Each case sits at a version boundary: 2.0.47 still maps to F2048 (64 bytes), 2.0.48 maps to
// F20119 (76 bytes), 4.0.98 maps to F4099 (103 bytes), and from 4.0.99 on the current 102-byte
// format is chosen.
TEST(FormatsCours, ChosenOnMajorMinorRelease) {
    struct Cas {
        std::uint32_t Ma, Mi, Re;
        TypeFormatCours Format;
        std::int32_t Taille;
    };
    for (const Cas& c :
         {Cas{2, 0, 47, TypeFormatCours::F2048, 64}, Cas{2, 0, 48, TypeFormatCours::F20119, 76},
          Cas{2, 0, 118, TypeFormatCours::F20119, 76}, Cas{2, 5, 0, TypeFormatCours::F300, 88},
          Cas{3, 0, 0, TypeFormatCours::F301, 108}, Cas{3, 0, 1, TypeFormatCours::F302, 108},
          Cas{3, 0, 4, TypeFormatCours::F305, 112}, Cas{3, 0, 5, TypeFormatCours::F306, 192},
          Cas{3, 0, 11, TypeFormatCours::F3012, 192}, Cas{3, 0, 26, TypeFormatCours::F3027, 200},
          Cas{3, 1, 6, TypeFormatCours::F317, 200}, Cas{4, 0, 98, TypeFormatCours::F4099, 103},
          Cas{4, 0, 99, TypeFormatCours::Courant, 102}, Cas{6, 0, 7, TypeFormatCours::Courant, 102}}) {
        const TypeFormatCours f = FormatCoursPourVersion(c.Ma, c.Mi, c.Re);
        EXPECT_EQ(f, c.Format) << c.Ma << "." << c.Mi << "." << c.Re;
        EXPECT_EQ(TailleFormatCours(f), c.Taille);
    }
}

// Setting the base version redeclares the table's network class. Version 3.0.10 lies after the
// 3.0.5 case and before 3.0.11, and it gets the 192-byte F3012 class. Going back to the test
// version restores the 102-byte current class, and TailleNet follows both times.
TEST_F(Cours, DeclaredClassFollowsTheBaseVersion) {
    TypeVersion v = essai_replique::Version607();
    v.Majeur = 3;
    v.Mineur = 0;
    v.Release = 10;
    Base.SetVersion(v);
    TCustomNetDonnee* t = Base.GetDonnee(NumerosTables()[kIndiceTableCours]);
    EXPECT_NE(dynamic_cast<TNetCours3012*>(t), nullptr);
    EXPECT_EQ(VelCours::TailleNet, 192);
    Base.SetVersion(essai_replique::Version607());
    EXPECT_NE(dynamic_cast<TNetCours*>(Base.GetDonnee(NumerosTables()[kIndiceTableCours])), nullptr);
    EXPECT_EQ(VelCours::TailleNet, 102);
}

TEST_F(Cours, A2048CourseIsSimpleWithEqualSetsAndItsWeeksCount) {
    Octets n(64, 0);
    // In this format the state is read from byte 7.
    n[7] = 1;
    // Weeks 3 to 9 at offset 0 are seven weeks, which is why NombreSemainesVoulu reads as 7 below.
    Domaine(n, 0, SemainesCours(3, 9));
    I16(n, 8, 12);
    I16(n, 10, 2);
    I32(n, 16, 456);
    I32(n, 20, 8);
    I32(n, 24, 84);
    I32(n, 36, -5);
    I32(n, 56, 77);
    TypeArticleCours l{};
    l.Numero = 31;
    // A null answer means the read succeeded. Numero is not in the record and keeps the 31 set
    // beforehand.
    ASSERT_EQ(LireCours(TypeFormatCours::F2048, n.data(), &l, GM_Creation), nullptr);
    EXPECT_EQ(l.Numero, 31);
    EXPECT_EQ(l.Genre, GC_Simple);
    EXPECT_EQ(l.Etat, 1);
    EXPECT_EQ(l.Domaine, SemainesCours(3, 9));
    EXPECT_EQ(l.DomainePotentiel, l.Domaine);
    EXPECT_EQ(l.NombreSemainesVoulu, 7);
    EXPECT_EQ(l.SemainesAuChoix, 0);
    EXPECT_EQ(l.Place, 12);
    EXPECT_EQ(l.Duree, 2);
    EXPECT_EQ(l.Matiere, Matiere);
    EXPECT_EQ(l.Ponderation1, Double);
    // The format carries no second weighting, so Ponderation2 is 1.
    EXPECT_EQ(l.Ponderation2, 1u);
    EXPECT_EQ(l.Typologie, TD);
    EXPECT_EQ(l.ValeurCours1, -5);
    EXPECT_EQ(l.ValeurCours3, 77);
    EXPECT_EQ(l.ValeurCours4, 0);
    EXPECT_EQ(l.Marque2, 1);  // the new-course defaults
    // Fields the format does not carry take the local stamp: the identified user, the clock's time
    // and the operation code 0x800100ff.
    EXPECT_EQ(l.CodeModificateur.Texte(), "ABC");
    EXPECT_EQ(l.DateModification, Maintenant);
    EXPECT_EQ(l.TraitementModification, 0x800100ffu);
}

// Every older format: the offsets of its fields in a fixture, and what it reads.
TEST_F(Cours, OlderFormatsReadTheirFieldsWithinTheirSize) {
    struct Cas {
        TypeFormatCours Format;
        // Byte offsets of each field in the fixture, with -1 where the format does not carry that
        // field. Place also locates duration at +2 and weeks wanted at +4, and Matiere locates the
        // first weighting at +4.
        int Etat, Place, Matiere, Pond2, Typo, Regroup, V1, V3, Prot, Memo, V4, Modif, Date, Trait;
        bool MemoTexte;
        std::uint8_t OptionsLues;  // the options byte 5 reads as
    };
    // The first two formats have the state at offset 15 and no genre or mode, and their week sets
    // start at 0 and 7 instead of 2 and 9.
    const Cas cas[] = {
        {TypeFormatCours::F20119, 15, 16, 24, -1, 32, -1, 44, 64, 69, -1, -1, -1, -1, -1, false, 0},
        {TypeFormatCours::F300, 15, 16, 24, -1, 32, -1, 44, 64, 69, -1, -1, 74, 80, -1, false, 0},
        {TypeFormatCours::F301, 1, 20, 28, -1, 36, -1, 44, 64, 69, 74, -1, -1, -1, -1, true, 0},
        {TypeFormatCours::F302, 1, 20, 28, -1, 36, -1, 44, 64, 69, 74, -1, -1, -1, -1, true, 2},
        {TypeFormatCours::F305, 1, 20, 28, -1, 36, -1, 44, 64, 69, 74, 108, -1, -1, -1, true, 2},
        {TypeFormatCours::F306, 1, 20, 28, -1, 36, -1, 44, 64, 69, 74, 108, 112, 120, -1, true, 2},
        {TypeFormatCours::F3012, 1, 20, 28, -1, 36, 44, 48, 68, 73, 78, 112, 116, 120, -1, true, 2},
        {TypeFormatCours::F3027, 1, 20, 28, 36, 40, 48, 52, 72, 77, 82, 116, 120, 128, -1, true, 2},
        {TypeFormatCours::F317, 1, 20, 28, 36, 40, 48, 52, 72, 77, 82, 116, 120, 128, -1, true, 5},
        {TypeFormatCours::F4099, 1, 20, 28, 36, 40, 48, 52, 69, 74, 79, 83, 87, 91, 99, false, 5},
    };
    // The memo of identifier 1000, which the records carrying a memo identifier name.
    ReinitialiserMemo();
    LigneMemo()->IdentifiantMemo = 1000;
    ASSERT_TRUE(XiAjouter(VelMemoCours::Table));
    // The record number that the formats carrying a memo identifier must resolve 1000 to.
    const std::uint32_t memoNomme = XiNumeroCourant(VelMemoCours::Table);
    for (const Cas& c : cas) {
        SCOPED_TRACE(static_cast<int>(c.Format));
        const std::uint32_t memosAvant = XiNombreArticles(VelMemoCours::Table);
        Octets n(static_cast<std::size_t>(TailleFormatCours(c.Format)), 0);
        // Formats with the state at 15 are the older layout, which has no genre byte and reads as
        // a simple course.
        const bool ancien = c.Etat == 15;
        if (!ancien) {
            n[0] = GC_Enfant;
            n[17] = 1;
            // F301 carries only the mode at byte 18. The later formats read bytes 18 and 19 as
            // options and mode, and OptionsLues gives what each of them makes of the options.
            if (c.Format != TypeFormatCours::F301) {
                n[18] = 5;
                n[19] = 2;
            } else {
                n[18] = 2;
            }
        }
        n[static_cast<std::size_t>(c.Etat)] = 2;
        Domaine(n, ancien ? 0 : 2, SemainesCours(2, 5));
        Domaine(n, ancien ? 7 : 9, SemainesCours(1, 10));
        // Place 30, duration 3 and 4 weeks wanted, with the two week sets of 4 and 10 weeks, from
        // which SemainesAuChoix 1 is expected.
        I16(n, static_cast<std::size_t>(c.Place), 30);
        I16(n, static_cast<std::size_t>(c.Place + 2), 3);
        I16(n, static_cast<std::size_t>(c.Place + 4), 4);
        I32(n, static_cast<std::size_t>(c.Matiere), 456);
        I32(n, static_cast<std::size_t>(c.Matiere + 4), 8);
        if (c.Pond2 >= 0) I32(n, static_cast<std::size_t>(c.Pond2), 4);
        I32(n, static_cast<std::size_t>(c.Typo), 84);
        if (c.Regroup >= 0) I32(n, static_cast<std::size_t>(c.Regroup), 9);
        I32(n, static_cast<std::size_t>(c.V1), 21);
        I32(n, static_cast<std::size_t>(c.V3), 22);
        // Protection flag 1 and its text "PRT" right after it, in every format.
        n[static_cast<std::size_t>(c.Prot)] = 1;
        Texte(n, static_cast<std::size_t>(c.Prot + 1), "PRT");
        if (c.Memo >= 0) {
            if (c.MemoTexte) {
                // A hostile length: clamped to the room before the next field.
                Texte(n, static_cast<std::size_t>(c.Memo), "note");
                // A length byte of 255 ahead of the four characters "note". The memo read must
                // stop at the next field, which is checked below against the offset of V4, or 108
                // when there is none.
                n[static_cast<std::size_t>(c.Memo)] = 255;
            } else {
                I32(n, static_cast<std::size_t>(c.Memo), 1000);
            }
        }
        if (c.V4 >= 0) I32(n, static_cast<std::size_t>(c.V4), 23);
        if (c.Modif >= 0) {
            Texte(n, static_cast<std::size_t>(c.Modif), "XYZ");
            Reel(n, static_cast<std::size_t>(c.Date), 40000.5);
        }
        // Only F4099 carries an operation code, which is expected back in place of the local
        // stamp.
        if (c.Trait >= 0) I32(n, static_cast<std::size_t>(c.Trait), static_cast<std::int32_t>(0x80190205u));

        TypeArticleCours l{};
        // A site value that the read is expected to replace with the no-site value.
        l.Site = 99;
        ASSERT_EQ(LireCours(c.Format, n.data(), &l, GM_Creation), nullptr);
        EXPECT_EQ(l.Genre, ancien ? GC_Simple : GC_Enfant);
        EXPECT_EQ(l.Etat, 2);
        EXPECT_EQ(l.Domaine, SemainesCours(2, 5));
        EXPECT_EQ(l.DomainePotentiel, SemainesCours(1, 10));
        EXPECT_EQ(l.SemainesAuChoix, 1);  // read, or derived: 10 weeks against 4 wanted
        EXPECT_EQ(l.Place, 30);
        EXPECT_EQ(l.Duree, 3);
        EXPECT_EQ(l.NombreSemainesVoulu, 4);
        EXPECT_EQ(l.OptionsCours, c.OptionsLues);
        if (!ancien) {
            EXPECT_EQ(l.ModeCours, 2);
        }
        EXPECT_EQ(l.Matiere, Matiere);
        EXPECT_EQ(l.Ponderation1, Double);
        EXPECT_EQ(l.Ponderation2, c.Pond2 >= 0 ? Neutre : 1u);
        EXPECT_EQ(l.Typologie, TD);
        EXPECT_EQ(l.Regroupement, c.Regroup >= 0 ? Groupe : 0u);
        EXPECT_EQ(l.ValeurCours1, 21);
        EXPECT_EQ(l.ValeurCours3, 22);
        EXPECT_EQ(l.Protege, 1);
        EXPECT_EQ(l.CodeProtection.Texte(), "PRT");
        if (c.MemoTexte) {
            // One memo created, holding the text.
            EXPECT_EQ(XiNombreArticles(VelMemoCours::Table), memosAvant + 1);
            ASSERT_NE(l.Memo, 0u);
            const std::string memo = TexteDuMemo(l.Memo);
            EXPECT_EQ(memo.substr(0, 4), "note");
            // The memo text is shorter than the room before the next field; for F305 that room is
            // 108 - 74 = 34 bytes.
            EXPECT_LT(static_cast<int>(memo.size()), c.V4 >= 0 ? c.V4 - c.Memo : 108 - c.Memo);
        } else {
            EXPECT_EQ(XiNombreArticles(VelMemoCours::Table), memosAvant);
            // A memo identifier resolves to the existing memo and creates none, while formats with
            // no memo leave Memo at 0.
            EXPECT_EQ(l.Memo, c.Memo >= 0 ? memoNomme : 0u);
        }
        EXPECT_EQ(l.ValeurCours4, c.V4 >= 0 ? 23 : 0);
        if (c.Modif >= 0) {
            EXPECT_EQ(l.CodeModificateur.Texte(), "XYZ");
            EXPECT_EQ(l.DateModification, 40000.5);
            // A format that carries the modifier and date keeps them, and takes the local
            // operation code unless it carries its own.
            EXPECT_EQ(l.TraitementModification, c.Trait >= 0 ? 0x80190205u : 0x800100ffu);
        } else {
            EXPECT_EQ(l.CodeModificateur.Texte(), "ABC");
            EXPECT_EQ(l.DateModification, Maintenant);
            EXPECT_EQ(l.TraitementModification, 0x800100ffu);
        }
        const bool sansSite = c.Format == TypeFormatCours::F3012 || c.Format == TypeFormatCours::F3027 ||
                              c.Format == TypeFormatCours::F317;
        EXPECT_EQ(l.Site, TSites::SiteIndefini);  // the no-site value, or the default of a created row
        EXPECT_EQ(l.Marque3, 1);
        // A modification keeps the fields the record does not carry, unless the format resets the row
        // (up to 3.0.6) or sets the no-site value (3.0.12 to 3.1.7).
        const bool reinitialise = c.Format <= TypeFormatCours::F306;
        // Site 99 and Marque1 7 are local values the record does not carry, set to see whether a
        // modification read keeps them.
        l.Site = 99;
        l.Marque1 = 7;
        ASSERT_EQ(LireCours(c.Format, n.data(), &l, GM_Modification), nullptr);
        EXPECT_EQ(l.Site, sansSite || reinitialise ? TSites::SiteIndefini : 99u);
        EXPECT_EQ(l.Marque1, reinitialise ? 0 : 7);
    }
}

// Under OptionCFA a format carrying one weighting puts it into Ponderation2 and leaves
// Ponderation1 at 1. Typology 0 in the record maps to the default typology, Aucun.
TEST_F(Cours, OneCarriedWeightingGoesSecondUnderTheBaseFlag) {
    Octets n(76, 0);
    I32(n, 24, 456);
    I32(n, 28, 8);
    ParametresBase().OptionCFA = 1;
    TypeArticleCours l{};
    ASSERT_EQ(LireCours(TypeFormatCours::F20119, n.data(), &l, GM_Creation), nullptr);
    EXPECT_EQ(l.Ponderation1, 1u);
    EXPECT_EQ(l.Ponderation2, Double);
    // Typology 0: the default one.
    EXPECT_EQ(l.Typologie, Aucun);
}

// The current format's record as the tests rely on it: genre at 0, state at 1, week sets at 2 and
// 9, place, duration and weeks wanted at 19, 21 and 23, subject and two weightings at 27, 31 and
// 35, typology at 39, grouping at 47, protection at 69 and 70, the modifier at 82, the date at 86
// and the operation code at 94.
Octets RecordCourant() {
    Octets n(102, 0);
    n[0] = GC_Enfant;
    n[1] = 5;
    Domaine(n, 2, SemainesCours(3, 8));
    Domaine(n, 9, SemainesCours(1, 20));
    n[16] = 1;
    n[17] = 4;
    n[18] = 2;
    I16(n, 19, 44);
    I16(n, 21, 3);
    I16(n, 23, 6);
    I32(n, 27, 456);
    I32(n, 31, 4);
    I32(n, 35, 8);
    I32(n, 39, 84);
    I32(n, 47, 9);
    I32(n, 51, -3);
    I32(n, 64, 1234);
    n[69] = 1;
    Texte(n, 70, "PRT");
    I32(n, 78, 55);
    Texte(n, 82, "KXF");
    Reel(n, 86, 45537.75);
    I32(n, 94, static_cast<std::int32_t>(0x8019021du));
    return n;
}

// Reading and then writing back must give the same 102 bytes. The 0xEE fill exposes any byte the
// writer leaves untouched.
TEST_F(Cours, CurrentRecordReadAndWrittenBackByteForByte) {
    const Octets n = RecordCourant();
    TypeArticleCours l{};
    // Marque2 is set beforehand to show that a creation read clears it.
    l.Marque2 = 1;
    ASSERT_EQ(LireCours(TypeFormatCours::Courant, n.data(), &l, GM_Creation), nullptr);
    EXPECT_EQ(l.Marque2, 0);  // cleared when an order creates the row
    EXPECT_EQ(l.Genre, GC_Enfant);
    EXPECT_EQ(l.Etat, 5);
    EXPECT_EQ(l.Matiere, Matiere);
    EXPECT_EQ(l.Ponderation1, Neutre);
    EXPECT_EQ(l.Ponderation2, Double);
    EXPECT_EQ(l.Typologie, TD);
    EXPECT_EQ(l.Regroupement, Groupe);
    EXPECT_EQ(l.Site, TSites::SiteIndefini);
    Octets ecrit(102, 0xEE);
    ASSERT_EQ(EcrireCours(&l, ecrit.data()), nullptr);
    EXPECT_EQ(ecrit, n);
}

// Subject 999, weighting 0, typology 998 and grouping 997 name no row. Each falls back to its
// default (1, 1, Aucun and 0), and while the base is loading each one raises a signal, four in
// all.
TEST_F(Cours, UnknownReferencesTakeTheirDefaultsAndSignal) {
    Octets n = RecordCourant();
    I32(n, 27, 999);
    I32(n, 31, 0);
    I32(n, 39, 998);
    I32(n, 47, 997);
    Base.AjouterEtat(EB_Chargement);
    TypeArticleCours l{};
    ASSERT_EQ(LireCours(TypeFormatCours::Courant, n.data(), &l, GM_Modification), nullptr);
    EXPECT_EQ(l.Matiere, 1u);
    EXPECT_EQ(l.Ponderation1, 1u);
    EXPECT_EQ(l.Typologie, Aucun);
    EXPECT_EQ(l.Regroupement, 0u);
    EXPECT_EQ(Signaux.size(), 4u);
    Base.RetirerEtat(EB_Chargement);
}

// A transient row is refused with a cancellation error, which the caller then owns and deletes.
TEST_F(Cours, ATransientCourseIsNeverWritten) {
    TypeArticleCours l{};
    l.Transitoire = 1;
    Octets n(102, 0);
    TErreur* e = EcrireCours(&l, n.data());
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(dynamic_cast<TErreurAnnulation*>(e) != nullptr);
    delete e;
}

// With their ranks: 0 (6) beats 3 (5), 1 (2) beats 4 (1), 3 (5) beats 2 (4), 2 (4) beats 5 (3),
// and 1 (2) beats 4 (1) whichever side it is on.
TEST_F(Cours, RanksCombineStates) {
    EXPECT_EQ(CombinerEtatsCours(0, 3), 0);
    EXPECT_EQ(CombinerEtatsCours(4, 1), 1);
    EXPECT_EQ(CombinerEtatsCours(2, 3), 3);
    EXPECT_EQ(CombinerEtatsCours(5, 2), 2);
    EXPECT_EQ(CombinerEtatsCours(1, 4), 1);
}

TEST_F(Cours, PlaceTexts) {
    // Each AjouterCours leaves its new row current, so every call of LibellePlaceCours() without a
    // row labels the course added last. This parent holds a place and still gets an empty label.
    const std::uint32_t parent = AjouterCours(1, [](TypeArticleCours& c) {
        c.Genre = GC_Parent;
        c.Etat = 1;
        c.Place = 3;
    });
    EXPECT_EQ(Lu(parent).Genre, GC_Parent);
    EXPECT_EQ(LibellePlaceCours(true), "");
    AjouterCours(2, [](TypeArticleCours& c) { c.Etat = 0; });
    EXPECT_EQ(LibellePlaceCours(false), TexteTraduit("VelConstNon_placé3", "Non placé"));
    AjouterCours(3, [](TypeArticleCours& c) { c.Etat = 4; });
    EXPECT_EQ(LibellePlaceCours(false), "");
    AjouterCours(4, [](TypeArticleCours& c) {
        c.Etat = 2;
        c.Place = 22;
        c.Duree = 2;
    });
    // Only the day and its space are compared, since the hour labels depend on the grid.
    const std::string jour = NomJour(ParametresBase().JourDePlace(22), true);
    EXPECT_EQ(LibellePlaceCours(false).substr(0, jour.size() + 1), jour + " ");
    EXPECT_NE(LibellePlaceCours(true).find(" - "), std::string::npos);
}

TEST_F(Cours, LocalChangesStampTheRow) {
    const std::uint32_t c =
        AjouterCours(1, [](TypeArticleCours& l) { l.DomainePotentiel = SemainesCours(1, 10); });
    {
        // While the guard lives, its code is the operation that local changes record. The user and
        // the time come from SetUp.
        TGardeTraitement externe(0x80990000u);
        ASSERT_TRUE(XiLireNumero(VelCours::Table, c));
        ASSERT_TRUE(ModifierTypologieCours(TD, ToutesSemaines()));
    }
    const TypeArticleCours l = Lu(c);
    EXPECT_EQ(l.Typologie, TD);
    EXPECT_EQ(l.CodeModificateur.Texte(), "ABC");
    EXPECT_EQ(l.DateModification, Maintenant);
    EXPECT_EQ(l.TraitementModification, 0x80990000u);
    // Already that typology: left as it is, but the answer is True.
    ASSERT_TRUE(XiLireNumero(VelCours::Table, c));
    EXPECT_TRUE(ModifierTypologieCours(TD, ToutesSemaines()));
    // An absent typology: False.
    EXPECT_FALSE(ModifierTypologieCours(999, ToutesSemaines()));
}

// A row written by record number while another row is current: the row written gets the stamp, the current
// row keeps its own (stored and in the buffer) and stays current; a deletion stamps nothing.
TEST_F(Cours, AWriteByNumberStampsTheRowWrittenNotTheCurrentOne) {
    // An old stamp, set on both rows, so the test can see which row a write changes.
    const auto ancien = [](TypeArticleCours& l) {
        l.CodeModificateur.Affecter("KXF");
        l.DateModification = 1.5;
        l.TraitementModification = 7;
    };
    const auto estampilleAncienne = [](const TypeArticleCours& l) {
        return l.CodeModificateur.Texte() == "KXF" && l.DateModification == 1.5 &&
               l.TraitementModification == 7;
    };
    TypeTableXi table = VelCours::Table;
    struct Cas {
        const char* Nom;
        TypeGenreModif Genre;
    };
    // Numbers keep rising across cases, so that each row added has a new Numero.
    std::int32_t numero = 100;
    for (const Cas& c : {Cas{"creation", GM_Creation}, Cas{"modification", GM_Modification},
                         Cas{"deletion", GM_Suppression}}) {
        SCOPED_TRACE(c.Nom);
        const std::uint32_t courant = AjouterCours(++numero, ancien);
        const std::uint32_t autre = AjouterCours(++numero, ancien);
        // The row named courant is made current before the write goes to the other row.
        ASSERT_TRUE(XiLireNumero(table, courant));
        std::uint32_t ecrit = 0;
        {
            TGardeTraitement externe(0x80990000u);
            TypeArticleCours l;
            // The other row is copied by record number without becoming current.
            ASSERT_TRUE(XiCopierArticle(table, autre, &l));
            switch (c.Genre) {
                case GM_Creation:
                    l.Numero = ++numero;
                    ecrit = XiAjouterArticle(table, &l);
                    ASSERT_NE(ecrit, 0u);
                    NoterChangementReplique(GM_Creation, kIndiceTableCours,
                                            static_cast<std::uint32_t>(l.Numero));
                    break;
                case GM_Modification:
                    l.Etat = 0;
                    ASSERT_TRUE(EcrireLigneNumero(table, kIndiceTableCours, autre, l));
                    ecrit = autre;
                    break;
                default:
                    ASSERT_TRUE(SupprimerLigneNumero<TypeArticleCours>(table, kIndiceTableCours, autre));
                    break;
            }
        }
        // After each kind of write the current row is the same one, and its buffer still holds the
        // old stamp.
        EXPECT_EQ(XiNumeroCourant(table), courant);
        EXPECT_TRUE(estampilleAncienne(*LigneCours()));
        TypeArticleCours stocke;
        ASSERT_TRUE(XiCopierArticle(table, courant, &stocke));
        EXPECT_TRUE(estampilleAncienne(stocke));
        // A deletion leaves no written row to check.
        if (ecrit == 0) continue;
        ASSERT_TRUE(XiCopierArticle(table, ecrit, &stocke));
        EXPECT_EQ(stocke.CodeModificateur.Texte(), "ABC");
        EXPECT_EQ(stocke.DateModification, Maintenant);
        EXPECT_EQ(stocke.TraitementModification, 0x80990000u);
    }
}

TEST_F(Cours, WeeksOutsideTheCourseChangeNothing) {
    const std::uint32_t c =
        AjouterCours(1, [](TypeArticleCours& l) { l.DomainePotentiel = SemainesCours(1, 10); });
    ASSERT_TRUE(XiLireNumero(VelCours::Table, c));
    // Weeks 20 to 30 miss the potential weeks 1 to 10, so the change answers false and the site
    // stays undefined.
    EXPECT_FALSE(ModifierSiteCours(3, SemainesCours(20, 30)));
    EXPECT_EQ(Lu(c).Site, TSites::SiteIndefini);
}

TEST_F(Cours, AChildsTypologyChangeReachesItsParent) {
    // The family of one child is left as it is (no compaction folding it back into a simple course).
    TGardeCompactage maintien;
    const std::uint32_t parent = AjouterCours(1, [](TypeArticleCours& l) { l.Genre = GC_Parent; });
    const std::uint32_t enfant = AjouterCours(2, [](TypeArticleCours& l) {
        l.Genre = GC_Enfant;
        l.DomainePotentiel = SemainesCours(1, 10);
    });
    Parente(parent, enfant);
    ASSERT_TRUE(XiLireNumero(VelCours::Table, enfant));
    // Changing the child's typology also sets its parent's.
    ASSERT_TRUE(ModifierTypologieCours(TD, ToutesSemaines()));
    EXPECT_EQ(Lu(enfant).Typologie, TD);
    EXPECT_EQ(Lu(parent).Typologie, TD);
    // A parent changes its children; with option bit 4 it is left unchanged.
    ASSERT_TRUE(XiLireNumero(VelCours::Table, parent));
    ASSERT_TRUE(ModifierTypologieCours(Aucun, ToutesSemaines()));
    EXPECT_EQ(Lu(enfant).Typologie, Aucun);
    ASSERT_TRUE(XiLireNumero(VelCours::Table, parent));
    // With option bit 4 on the parent, the children keep Aucun when the parent is changed to TD.
    LigneCours()->OptionsCours = kOptionCoursFamilleFigee;
    ASSERT_TRUE(XiModifier(VelCours::Table));
    ASSERT_TRUE(ModifierTypologieCours(TD, ToutesSemaines()));
    EXPECT_EQ(Lu(enfant).Typologie, Aucun);
}

TEST_F(Cours, SiteSelection) {
    // An empty selection: nothing pushed, nothing asked (in request mode, no request is even tried).
    int requetes = 0;
    ClientLocal->Client().OnPreRequeteAuServeur = [&requetes](TKsClient&, std::uint32_t&) { ++requetes; };
    TSelection vide;
    // Both modes answer false and a count of 0 for the empty selection.
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "local mode" : "request mode");
        ClientLocal->ModeLocal(local);
        std::int32_t nombre = -1;
        EXPECT_FALSE(ModifierSiteSelectionCours(vide, nombre, 2, ToutesSemaines()));
        EXPECT_EQ(nombre, 0);
    }
    EXPECT_EQ(requetes, 0);
    EXPECT_TRUE(Signaux.empty());
    std::int32_t nombre = -1;

    const std::uint32_t a =
        AjouterCours(1, [](TypeArticleCours& l) { l.DomainePotentiel = SemainesCours(1, 10); });
    const std::uint32_t b =
        AjouterCours(2, [](TypeArticleCours& l) { l.DomainePotentiel = SemainesCours(30, 40); });
    const std::uint32_t c = AjouterCours(3, [](TypeArticleCours& l) {
        l.DomainePotentiel = SemainesCours(1, 10);
        l.Site = 2;
    });
    TSelection s;
    // Course c already has site 2, and b's weeks 30 to 40 miss weeks 1 to 10, so only a changes.
    // The count is 1, the selection is reduced to a, b stays current, and a takes the selection
    // operation's code.
    s.Enregistrements = {c, b, a};
    s.Nombre = 3;
    ASSERT_TRUE(XiLireNumero(VelCours::Table, b));
    EXPECT_TRUE(ModifierSiteSelectionCours(s, nombre, 2, SemainesCours(1, 10)));
    EXPECT_EQ(nombre, 1);
    EXPECT_EQ(s.Enregistrements, std::vector<std::uint32_t>{a});
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), b);
    EXPECT_EQ(Lu(a).Site, 2u);
    EXPECT_EQ(Lu(a).TraitementModification, kModifierSiteSelectionCours);
}

TEST_F(Cours, TypologyVerifierReportsAndCorrects) {
    const std::uint32_t c = AjouterCours(1, [](TypeArticleCours& l) {
        l.Typologie = 0;
        l.DomainePotentiel = SemainesCours(1, 10);
    });
    ASSERT_TRUE(XiLireNumero(VelCours::Table, c));
    TVerificateurTypologieCours v;
    // Default scope and options are enough to check the current row.
    TOptionsVerificationArticle o(TypePorteeVerification{}, TypeOptionsVerification{});
    // Typology 0 names no row and is reported.
    TErreur* e = v.VerifierArticle(&o);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetMessage(), "Impossible d'accèder au type no = 0");
    delete e;
    o.Continuer = false;
    // The correction sets the default typology and sets Continuer to true, after which a second
    // check finds nothing.
    EXPECT_EQ(v.CorrigerArticle(&o), nullptr);
    EXPECT_TRUE(o.Continuer);
    EXPECT_EQ(Lu(c).Typologie, Aucun);
    EXPECT_EQ(v.VerifierArticle(&o), nullptr);
}

TEST_F(Cours, WeeksVerifierReportsAndCorrects) {
    const std::uint32_t c = AjouterCours(1, [](TypeArticleCours& l) {
        l.Domaine = SemainesCours(0, 3);
        l.DomainePotentiel = SemainesCours(50, 54);
    });
    ASSERT_TRUE(XiLireNumero(VelCours::Table, c));
    TVerificateurDomainesCours v;
    TOptionsVerificationArticle o(TypePorteeVerification{}, TypeOptionsVerification{});
    // Weeks outside 1 to 52 are reported.
    TErreur* e = v.VerifierArticle(&o);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetMessage(), "Problème avec du domaine cours ou potentiel non compris dans [1..52]");
    delete e;
    o.Continuer = false;
    // The correction clips both sets to 1 to 52: weeks 0 to 3 become 1 to 3 and weeks 50 to 54
    // become 50 to 52.
    EXPECT_EQ(v.CorrigerArticle(&o), nullptr);
    EXPECT_TRUE(o.Continuer);
    EXPECT_EQ(Lu(c).Domaine, SemainesCours(1, 3));
    EXPECT_EQ(Lu(c).DomainePotentiel, SemainesCours(50, 52));
    EXPECT_EQ(v.VerifierArticle(&o), nullptr);
}

TEST_F(Cours, CoursePassOnAnEmptyTable) {
    // An empty table has nothing to revalidate and raises no signal.
    RevaliderPlacesCoursApresChargement();
    EXPECT_TRUE(Signaux.empty());
}

TEST_F(Cours, CoursePassRepairsCoursesWithoutDuration) {
    // With 24 places per day, course a is placed with no duration and b is placed with a duration.
    Grille().PlacesParJour = 24;
    const std::uint32_t a = AjouterCours(1, [](TypeArticleCours& l) {
        l.Etat = 2;
        l.Place = 30;
        l.Duree = 0;
        l.Marque2 = 0;
    });
    const std::uint32_t b = AjouterCours(2, [](TypeArticleCours& l) {
        l.Etat = 5;
        l.Place = 31;
        l.Duree = 4;
        l.Marque2 = 0;
        l.Domaine = SemainesCours(2, 3);
    });
    const TypeArticleCours avant = Lu(b);
    // The pass leaves no current row. Course a comes out not placed, with a duration of 24 (one
    // day's places), its place kept, Marque2 set back to 1 and one signal raised, while b is
    // unchanged byte for byte.
    RevaliderPlacesCoursApresChargement();
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), 0u);
    const TypeArticleCours ra = Lu(a);
    EXPECT_EQ(ra.Etat, 0);
    EXPECT_EQ(ra.Duree, 24);
    EXPECT_EQ(ra.Place, 30);
    EXPECT_EQ(ra.Marque2, 1);
    EXPECT_EQ(Signaux.size(), 1u);
    const TypeArticleCours rb = Lu(b);
    EXPECT_EQ(std::memcmp(&rb, &avant, sizeof rb), 0);
}

TEST_F(Cours, SessionNumberCountsTheGroupingsWeeks) {
    AjouterCours(1, [this](TypeArticleCours& l) {
        l.Etat = 1;
        l.Place = 10;
        l.Domaine = SemainesCours(1, 3);
        l.Regroupement = Groupe;
    });
    const std::uint32_t b = AjouterCours(2, [this](TypeArticleCours& l) {
        l.Etat = 1;
        l.Place = 20;
        l.Domaine = SemainesCours(2, 4);
        l.Regroupement = Groupe;
    });
    ASSERT_TRUE(XiLireNumero(VelCours::Table, b));
    // Week 3: a's weeks 1, 2 and 3 (placed before), b's week 2 and itself.
    EXPECT_EQ(NumeroSeanceCours(SemainesCours(3, 3)), 5);
    // Weeks 3 and 4 together answer 0.
    EXPECT_EQ(NumeroSeanceCours(SemainesCours(3, 4)), 0);
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), b);
    const std::uint32_t seule = AjouterCours(3, [](TypeArticleCours& l) {
        l.Etat = 1;
        l.Domaine = SemainesCours(7, 7);
    });
    // The course just added has no grouping and is current, and over its single week 7 it answers
    // 0.
    EXPECT_EQ(NumeroSeanceCours(SemainesCours(7, 7)), 0);
    ASSERT_TRUE(XiLireNumero(VelCours::Table, seule));
    LigneCours()->Domaine = SemainesCours(6, 7);
    ASSERT_TRUE(XiModifier(VelCours::Table));
    // Once its weeks are 6 and 7, weeks 7 to 9 answer 2, and the call keeps the current row.
    EXPECT_EQ(NumeroSeanceCours(SemainesCours(7, 9)), 2);
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), seule);
}

}  // namespace

namespace {

TEST_F(Cours, TheSitesHooksReachTheCourses) {
    const std::uint32_t a = AjouterCours(1, [](TypeArticleCours& l) {
        l.Site = 2;
        l.DomainePotentiel = SemainesCours(1, 10);
    });
    const std::uint32_t b = AjouterCours(2, [](TypeArticleCours& l) {
        l.Site = 3;
        l.DomainePotentiel = SemainesCours(1, 10);
    });
    const std::uint32_t c = AjouterCours(3, [](TypeArticleCours& l) {
        l.Site = 2;
        l.DomainePotentiel = SemainesCours(5, 6);
    });
    ASSERT_TRUE(XiLireNumero(VelCours::Table, b));
    EXPECT_EQ(SiteDuCours(), 3u);

    TypeListeNumeros liste;
    ListeNumerosInitialiser(liste);
    // The courses of site 2 are handed one by one to InsererNumeroCours, which fills the list with
    // a and then c.
    ParcourirCoursDuSite(2, &InsererNumeroCours, &liste);
    ASSERT_EQ(liste.Nombre, 2u);
    EXPECT_EQ(liste.Elements[0], a);
    EXPECT_EQ(liste.Elements[1], c);
    ListeNumerosLiberer(liste);

    // Only the courses of site 2 lose their site, and b keeps site 3.
    RetirerSiteDesCours(2);
    EXPECT_EQ(Lu(a).Site, TSites::SiteIndefini);
    EXPECT_EQ(Lu(c).Site, TSites::SiteIndefini);
    EXPECT_EQ(Lu(b).Site, 3u);
}

TEST_F(Cours, ResourceWeekSetsFollowAPlacedCourse) {
    // Two teachers related to a course that is not placed, over weeks 2-6 and 4-9.
    const std::uint32_t r5 = Enseignant(SemainesCours(1, 20));
    const std::uint32_t r6 = Enseignant(SemainesCours(1, 20));
    const std::uint32_t c = AjouterCours(1, [](TypeArticleCours& l) {
        l.Etat = 3;
        l.Domaine = SemainesCours(1, 10);
    });
    Relation(r5, c, SemainesCours(2, 6));
    Relation(r6, c, SemainesCours(4, 9));
    ASSERT_TRUE(XiLireNumero(VelCours::Table, c));
    EtendreDomainesRessourcesCours(1, {}, false);  // not placed, not forced: nothing
    EXPECT_EQ(DomaineRessource(r5), SemainesCours(1, 20));
    EXPECT_EQ(DomaineRessource(r6), SemainesCours(1, 20));
    // Forced removal: each resource loses the weeks given met with its relation's.
    ASSERT_TRUE(XiLireNumero(VelCours::Table, c));
    // For r5, weeks 1 to 5 met with 2 to 6 give 2 to 5, leaving week 1 and weeks 6 to 20. For r6,
    // weeks 1 to 5 met with 4 to 9 give 4 and 5, leaving weeks 1 to 3 and 6 to 20.
    EtendreDomainesRessourcesCours(0, SemainesCours(1, 5), true);
    EXPECT_EQ(DomaineRessource(r5), SemainesCours(1, 1) + SemainesCours(6, 20));
    EXPECT_EQ(DomaineRessource(r6), SemainesCours(1, 3) + SemainesCours(6, 20));
    // A placed course's resources take their relations' weeks (the base lets week sets grow).
    ParametresBase().AjoutSemainesRessources = 1;
    const std::uint32_t place = AjouterCours(2, [](TypeArticleCours& l) {
        l.Etat = 1;
        l.Domaine = SemainesCours(1, 10);
    });
    Relation(r5, place, SemainesCours(2, 6));
    TypeListeNumeros liste;
    ListeNumerosInitialiser(liste);
    ListeNumerosInserer(place, liste);
    // r5 gets back weeks 2 to 6 and so covers 1 to 20 again, while r6 has no relation to this
    // course and is unchanged.
    EtendreDomainesRessourcesListe(liste);
    ListeNumerosLiberer(liste);
    EXPECT_EQ(DomaineRessource(r5), SemainesCours(1, 20));
    EXPECT_EQ(DomaineRessource(r6), SemainesCours(1, 3) + SemainesCours(6, 20));
}

TEST_F(Cours, AParentsStateIsDerivedFromItsChildren) {
    const std::uint32_t parent = AjouterCours(1, [](TypeArticleCours& l) {
        l.Genre = GC_Parent;
        l.Etat = 3;
    });
    const std::uint32_t e1 = AjouterCours(2, [](TypeArticleCours& l) {
        l.Genre = GC_Enfant;
        l.Etat = 1;
    });
    const std::uint32_t e2 = AjouterCours(3, [](TypeArticleCours& l) {
        l.Genre = GC_Enfant;
        l.Etat = 2;
    });
    Parente(parent, e1);
    Parente(parent, e2);
    ASSERT_TRUE(XiLireNumero(VelCours::Table, e1));
    // The parent's state is derived from its children while e1 stays current.
    EtatParentDepuisEnfants();
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), e1);
    EXPECT_EQ(Lu(parent).Etat, 2);  // rank of 2 (4) above that of 1 (2) and of the start 4 (1)
}

TEST_F(Cours, MemoOfTheCurrentCourse) {
    const std::uint32_t c = AjouterCours(1, [](TypeArticleCours&) {});
    const std::uint32_t memosAvant = XiNombreArticles(VelMemoCours::Table);
    // An empty text on a course without a memo answers true and creates no memo.
    EXPECT_TRUE(DefinirMemoCours(""));  // no memo, no text: nothing
    EXPECT_EQ(XiNombreArticles(VelMemoCours::Table), memosAvant);
    EXPECT_TRUE(DefinirMemoCours("un"));
    const std::uint32_t memo = Lu(c).Memo;
    ASSERT_NE(memo, 0u);
    EXPECT_EQ(TexteDuMemo(memo), "un");
    // A second text reuses the same memo row.
    EXPECT_TRUE(DefinirMemoCours("deux"));
    EXPECT_EQ(Lu(c).Memo, memo);
    EXPECT_EQ(TexteDuMemo(memo), "deux");
    // An empty text on a course with a memo deletes the memo and clears the reference, so the memo
    // count returns to where it started.
    EXPECT_TRUE(DefinirMemoCours(""));
    EXPECT_EQ(Lu(c).Memo, 0u);
    EXPECT_FALSE(XiLireNumero(VelMemoCours::Table, memo));
    EXPECT_EQ(XiNombreArticles(VelMemoCours::Table), memosAvant);
}

}  // namespace

namespace {

TEST_F(Cours, DurationAndTypologyTexts) {
    AjouterCours(1, [this](TypeArticleCours& l) {
        l.Ponderation1 = Double;
        l.Typologie = TD;
    });
    // Option 1 selects the format of the weighting label for Double.
    EXPECT_EQ(LibelleDureeCours(1), "72000");
    EXPECT_EQ(LibelleTypologieCours(), "TD");
    // Changing the buffer without writing is enough, since the label reads the current buffer.
    LigneCours()->Typologie = 0;
    EXPECT_EQ(LibelleTypologieCours(), "");
}

}  // namespace
