// The typed-parameter family: one class template, TTemplateParametre, and one named class per value type,
// each with its own class record so that it keeps its class name in streams.
//
// A member adds Valeur (zero, false, the empty text or nullptr at creation), read and replaced through the
// virtual GetValeur / SetValeur; texts are copied, objects referenced and never owned. After the base's Nom,
// Indice and Temporaire (custom_parametre.h), the member writes its value:
//
//   class                 value           encoding                                  type text     value text
//   TParametreBooleen     bool            EcrireBooleen, 1 byte                     "BOOLEAN" "True"/"False"
//   TParametreCardinal    uint32_t        EcrireCardinal, 4 bytes                   "CARDINAL"    unsigned
//   decimal TParametreDouble      double          EcrireDouble, 8 bytes                     "Double" general
//   float TParametreInt64       int64_t         EcrireInt64, 8 bytes                      "Int64" decimal
//   TParametreInteger     int32_t         EcrireEntier, 4 bytes                     "INTEGER"     decimal
//   TParametreObject      TObject*        EcrireObjet(value, ClasseFormat)          "TObject"     (see below)
//   TParametreReal        double          EcrireDouble, 8 bytes                     "Real"        general
//   float TParametreSingle      float           EcrireDouble of the value widened         "Single" general
//   float TParametreString      std::string     EcrireChaine                              "STRING"      the
//   text TParametreTDateTime   double (days)   EcrireDouble, 8 bytes                     "TDateTime"   date
//   and time TParametreWideString  std::u16string  EcrireChaineWide                          "WideString"
//   text in CP1252
// (TParametreDuree: parametre_duree.h.)
//
// General float: TexteNombreGeneral with the locale's decimal separator (texte_nombre.h); date and time:
// TexteDateHeure (texte_date_heure.h); decimals have no grouping. A Single is read as a double and narrowed;
// a double beyond the range of a Single reads as the infinity of its sign.
// TParametreObject reads its object with LireObjet and hands it to the garbage collector: the object read is
// temporary until its new owner makes it permanent. The elements of an object array read that does not own
// them (array_of_tobject.h) are handed to the collector with it, after it, so that a pass frees them first.
// Its trace is the object's own dump (Tracer with detail), nothing when the object is not traceable.
//
// Trace (TracerProprietes; nothing while the parameter's trace is off; the default tracer when none is
// given): OuvrirBloc("Parametre", type text), the level raised by one, the line "Valeur = <value text>" (the
// object's dump for TParametreObject), the level lowered by one, FermerBloc("Parametre").
//
// Assigner(Autre) copies Autre's Nom and value; Autre must belong to the member's class (EInvalidCast
// otherwise, nothing changed). Indice and Temporaire are not copied.
//
// InitialiserParametres is the start-up step of the family: it registers each member in the class-name
// registry and in the parameter-type registry (registre_types_parametre.h) under the names
//   BOOLEAN; CARDINAL, LONGCARD, UINT32; DOUBLE; TYPEDUREESTOCKEE (TParametreDuree); INT64; INTEGER, LONGINT;
//   TOBJECT; REAL; SINGLE; STRING; TDATETIME; WIDESTRING.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/parameters/custom_parametre.h"
#include "foundation/trace/traceur_par_defaut.h"

template <class Traits>
class TTemplateParametre : public TCustomParametre {
  public:
    using Type = typename Traits::Type;

    explicit TTemplateParametre(bool Temporaire = false) : TCustomParametre(Temporaire) {}
    TTemplateParametre(std::string Nom, bool Temporaire) : TCustomParametre(std::move(Nom), Temporaire) {}
    explicit TTemplateParametre(TConstructionVierge v) : TCustomParametre(v) {}

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override {
        TCustomParametre::Ecrire(Formatter, ClasseFormat);
        Traits::Ecrire(*Formatter, Valeur, ClasseFormat);
    }

    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override {
        TCustomParametre::Lire(Formatter, ClasseFormat);
        Traits::Lire(*Formatter, Valeur, ClasseFormat);
    }

    // REQUIRES: Autre belongs to this member's class (EInvalidCast otherwise, nothing changed).
    void Assigner(TCustomParametre& Autre) override {
        auto* source = dynamic_cast<TTemplateParametre*>(&Autre);
        if (source == nullptr) throw EInvalidCast();
        TCustomParametre::Assigner(Autre);
        SetValeur(source->GetValeur());
    }

    std::string TracerProprietes(TCustomTraceur* Traceur) override {
        if (!GetTraceActive()) return {};
        if (Traceur == nullptr) Traceur = TraceurParDefaut();
        std::string texte = Traceur->OuvrirBloc("Parametre", Traits::TexteType);
        Traceur->SetNiveau(Traceur->Niveau() + 1);
        texte += Traits::TracerValeur(Valeur, *Traceur);
        Traceur->SetNiveau(Traceur->Niveau() - 1);
        texte += Traceur->FermerBloc("Parametre");
        return texte;
    }

    virtual Type GetValeur() { return Valeur; }
    virtual void SetValeur(const Type& NouvelleValeur) { Valeur = NouvelleValeur; }

    Type Valeur{};
};

namespace detail {

// The line "Valeur = Texte".
inline std::string TracerLigneValeur(TCustomTraceur& Traceur, std::string_view Texte) {
    return Traceur.TracerValeur("Valeur", Texte);
}

struct TraitsParametreBooleen {
    using Type = bool;
    static constexpr std::string_view TexteType = "BOOLEAN";
    static void Ecrire(IFormatter& f, const Type& v, TClasseFormat) { f.EcrireBooleen(v); }
    static void Lire(IFormatter& f, Type& v, TClasseFormat) { f.LireBooleen(v); }
    static std::string TracerValeur(const Type& v, TCustomTraceur& t) {
        return TracerLigneValeur(t, v ? "True" : "False");
    }
};

struct TraitsParametreCardinal {
    using Type = uint32_t;
    static constexpr std::string_view TexteType = "CARDINAL";
    static void Ecrire(IFormatter& f, const Type& v, TClasseFormat) { f.EcrireCardinal(v); }
    static void Lire(IFormatter& f, Type& v, TClasseFormat) { f.LireCardinal(v); }
    static std::string TracerValeur(const Type& v, TCustomTraceur& t) {
        return TracerLigneValeur(t, std::to_string(v));
    }
};

struct TraitsParametreInt64 {
    using Type = int64_t;
    static constexpr std::string_view TexteType = "Int64";
    static void Ecrire(IFormatter& f, const Type& v, TClasseFormat) { f.EcrireInt64(v); }
    static void Lire(IFormatter& f, Type& v, TClasseFormat) { f.LireInt64(v); }
    static std::string TracerValeur(const Type& v, TCustomTraceur& t) {
        return TracerLigneValeur(t, std::to_string(v));
    }
};

struct TraitsParametreInteger {
    using Type = int32_t;
    static constexpr std::string_view TexteType = "INTEGER";
    static void Ecrire(IFormatter& f, const Type& v, TClasseFormat) { f.EcrireEntier(v); }
    static void Lire(IFormatter& f, Type& v, TClasseFormat) { f.LireEntier(v); }
    static std::string TracerValeur(const Type& v, TCustomTraceur& t) {
        return TracerLigneValeur(t, std::to_string(v));
    }
};

// The float members differ only in their type text; each has its own traits so that each is its own class.
std::string TracerValeurFlottante(double v, TCustomTraceur& t);

template <class Etiquette>
struct TraitsParametreFlottant {
    using Type = double;
    static constexpr std::string_view TexteType = Etiquette::TexteType;
    static void Ecrire(IFormatter& f, const Type& v, TClasseFormat) { f.EcrireDouble(v); }
    static void Lire(IFormatter& f, Type& v, TClasseFormat) { f.LireDouble(v); }
    static std::string TracerValeur(const Type& v, TCustomTraceur& t) { return TracerValeurFlottante(v, t); }
};

struct EtiquetteDouble {
    static constexpr std::string_view TexteType = "Double";
};
struct EtiquetteReal {
    static constexpr std::string_view TexteType = "Real";
};

// A double narrowed to a Single; beyond the Single range, the infinity of its sign.
float VersSingle(double Valeur) noexcept;

struct TraitsParametreSingle {
    using Type = float;
    static constexpr std::string_view TexteType = "Single";
    static void Ecrire(IFormatter& f, const Type& v, TClasseFormat) {
        f.EcrireDouble(static_cast<double>(v));
    }
    static void Lire(IFormatter& f, Type& v, TClasseFormat) {
        double lu = static_cast<double>(v);
        f.LireDouble(lu);
        v = VersSingle(lu);
    }
    static std::string TracerValeur(const Type& v, TCustomTraceur& t) {
        return TracerValeurFlottante(static_cast<double>(v), t);
    }
};

struct TraitsParametreString {
    using Type = std::string;
    static constexpr std::string_view TexteType = "STRING";
    static void Ecrire(IFormatter& f, const Type& v, TClasseFormat) { f.EcrireChaine(v); }
    static void Lire(IFormatter& f, Type& v, TClasseFormat) { f.LireChaine(v); }
    static std::string TracerValeur(const Type& v, TCustomTraceur& t) { return TracerLigneValeur(t, v); }
};

struct TraitsParametreTDateTime {
    using Type = double;
    static constexpr std::string_view TexteType = "TDateTime";
    static void Ecrire(IFormatter& f, const Type& v, TClasseFormat) { f.EcrireDouble(v); }
    static void Lire(IFormatter& f, Type& v, TClasseFormat) { f.LireDouble(v); }
    static std::string TracerValeur(const Type& v, TCustomTraceur& t);
};

struct TraitsParametreWideString {
    using Type = std::u16string;
    static constexpr std::string_view TexteType = "WideString";
    static void Ecrire(IFormatter& f, const Type& v, TClasseFormat) { f.EcrireChaineWide(v); }
    static void Lire(IFormatter& f, Type& v, TClasseFormat) { f.LireChaineWide(v); }
    static std::string TracerValeur(const Type& v, TCustomTraceur& t);
};

struct TraitsParametreObject {
    using Type = TObject*;
    static constexpr std::string_view TexteType = "TObject";
    static void Ecrire(IFormatter& f, const Type& v, TClasseFormat c) { f.EcrireObjet(v, c); }
    // The object read joins the garbage collector.
    static void Lire(IFormatter& f, Type& v, TClasseFormat c);
    static std::string TracerValeur(const Type& v, TCustomTraceur& t);
    // Hands an object read (not null) to the collector: made temporary when it can be, else added; the
    // elements an object array read does not own go with it, after it, so that a pass frees them first.
    static void ConfierAuRamasseMiettes(TObject* Objet);
};

}  // namespace detail

// Declares a named member of the family: the template over its traits, with the class record of its name.
#define TV_DECLARER_PARAMETRE(Nom, Traits)                                        \
    class Nom : public TTemplateParametre<Traits> {                               \
        TV_DECLARER_CLASSE(Nom)                                                   \
        explicit Nom(bool Temporaire = false) : TTemplateParametre(Temporaire) {} \
        Nom(std::string NomParametre, bool Temporaire)                            \
            : TTemplateParametre(std::move(NomParametre), Temporaire) {}          \
        explicit Nom(TConstructionVierge v) : TTemplateParametre(v) {}            \
    };

TV_DECLARER_PARAMETRE(TParametreBooleen, detail::TraitsParametreBooleen)
TV_DECLARER_PARAMETRE(TParametreCardinal, detail::TraitsParametreCardinal)
TV_DECLARER_PARAMETRE(TParametreDouble, detail::TraitsParametreFlottant<detail::EtiquetteDouble>)
TV_DECLARER_PARAMETRE(TParametreInt64, detail::TraitsParametreInt64)
TV_DECLARER_PARAMETRE(TParametreInteger, detail::TraitsParametreInteger)
TV_DECLARER_PARAMETRE(TParametreObject, detail::TraitsParametreObject)
TV_DECLARER_PARAMETRE(TParametreReal, detail::TraitsParametreFlottant<detail::EtiquetteReal>)
TV_DECLARER_PARAMETRE(TParametreSingle, detail::TraitsParametreSingle)
TV_DECLARER_PARAMETRE(TParametreString, detail::TraitsParametreString)
TV_DECLARER_PARAMETRE(TParametreTDateTime, detail::TraitsParametreTDateTime)
TV_DECLARER_PARAMETRE(TParametreWideString, detail::TraitsParametreWideString)

// Start-up step of the family (see above).
void InitialiserParametres();
