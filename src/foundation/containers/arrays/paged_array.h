// TTemplatePagedArray<M>: the paged array of the array family whose element methods are M. Its slots live
// in a list of pages of ElementsParPage slots each; every page is an array of the family's named sparse
// class (M::TypeArray, e.g. TArrayOfCardinal) built with (ElementsParPage, Dynamique true, LibererElements
// false, Temporaire false). Slot s lives in page s div ElementsParPage at local slot s mod ElementsParPage.
// Growing adds pages and never moves the elements already stored.
//
// How a family declares its named paged class (after its sparse class, whose header must be included):
//
//   // header                                           // source
//   class TPagedArrayOfCardinal                         TV_DEFINIR_CLASSE_VIERGE(TPagedArrayOfCardinal,
//       : public TTemplatePagedArray<TMethodesCardinal> {                        TCustomArray)
//       TV_DECLARER_CLASSE(TPagedArrayOfCardinal)
//       using TTemplatePagedArray::TTemplatePagedArray;
//   };
//
// and its start-up function registers it after the sparse class:
// EnregistrerClasse(TPagedArrayOfCardinal::Classe()). The sparse class must be registered too: the pages are
// written under its name.
//
// Capacity: NombrePages x ElementsParPage; the element count is the sum of the pages' counts.
//   SetNombreTotalElements(N)  ceil(N / ElementsParPage) pages: new pages are created empty, surplus pages
//                              are destroyed from the last one down; their elements are dropped without
//                              LibererElement.
//   AjusterTaille              drops the trailing pages that hold no element.
// Slot operations go through the page of the slot:
//   LirePlace(P)       the page's local slot; a slot its page does not cover (the page shrank) reads as
//                      M::ValeurVide(). REQUIRES: 0 <= P < capacity (std::out_of_range).
//   EcrirePlace(V, P)  grows to cover P first, then the page stores V (a new slot is counted; a replaced
//                      element is never released); ToujoursTrie is not switched off here.
//   ViderPlace(P)      the page's Effacer(local, by place): the slot emptied, nothing released, the page
//                      shrinks to its last occupied slot. Nothing outside the pages.
//   EstPlaceLibre, PremierePlaceLibre, PlaceLibreSuivante  the pages' answers, page by page; a slot beyond
//                      the storage of its page is empty; the capacity when no empty slot is found.
//   IndiceVersPlace(I) walks the pages' counts; -1 when there is no page, I < 0 or I >= the count.
//   PlaceVersIndice(P) the counts of the pages before P's page plus that page's answer.
//   SupprimerPlace, InsererPlace  the generic forms of custom_array_template.h: elements move one slot at a
//                      time through EcrirePlace and Effacer, holes with them. Inserting shifts only up to the
//                      first empty slot at or after the place.
// Ownership: with LibererElements the paged array releases elements through its own LibererElement in
// Effacer and Vider; a page never releases anything. The destructor runs Vider when LibererElements, then
// destroys the pages.
//
// Stream form, through the formatter (after the class name and format marker when written as an object):
//   offset  size  content
//   0       20    the array header of array_stream.h
//   20      4     Int32 NombrePages
//   24      ...   each page in order, written with EcrireObjet(page, ClasseFormat): the page's class name,
//                 its format marker, then the sparse body of array_stream.h
// A paged array without pages writes 24 bytes. Reading trusts nothing: besides the header checks of
// array_stream.h, a page count that is negative, that differs from the header's capacity in pages, whose
// capacity does not fit an Int32 or that the bytes left cannot hold, a "NIL" page, a page of another class
// than M::TypeArray (exactly), and a page with another ElementsParPage, a capacity above ElementsParPage or
// LibererElements set are each a read error (plateforme::EReadError). The pages are read into a new list and
// the array changes only once all of them are read: on an error the array is left as it was (for the object
// family, the elements of the pages read are destroyed: see array_of_tobject.h). An array that
// already holds elements is emptied (Vider) before it takes what was read. The page reader's limit on page
// sizes (array_stream.h) holds for the pages: with more than kElementsParPageMaximumLu slots per page, a page
// that has shrunk below a whole page does not read back.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/containers/arrays/array_stream.h"
#include "foundation/containers/arrays/custom_array_template.h"

template <class M>
class TTemplatePagedArray : public TTemplateCustomArray<M> {
    using Base = TTemplateCustomArray<M>;

  public:
    using T = typename M::Type;
    using TPage = typename M::TypeArray;

    // Create: no page. REQUIRES: ElementsParPage >= 1 (std::invalid_argument otherwise).
    TTemplatePagedArray(int32_t ElementsParPage_, bool Dynamique_, bool LibererElements_, bool Temporaire)
        : Base(ElementsParPage_, Dynamique_, LibererElements_, Temporaire) {}
    explicit TTemplatePagedArray(TConstructionVierge v) : Base(v) {}

    ~TTemplatePagedArray() override {
        if (this->LibererElements) this->Vider();
        Pages.clear();
        this->NombreTotalElements = 0;
    }

    int32_t GetNombrePages() const noexcept { return static_cast<int32_t>(Pages.size()); }
    // The page k, or nullptr outside the list.
    TPage* GetPage(int32_t k) const noexcept {
        return k >= 0 && k < GetNombrePages() ? Pages[static_cast<size_t>(k)].get() : nullptr;
    }

    int32_t GetNombreTotalElements() override { return this->NombreTotalElements; }

    int32_t GetNombreElements() override {
        int32_t n = 0;
        for (const auto& page : Pages)
            n += page->GetNombreElements();
        return n;
    }

    // REQUIRES: N >= 0 (std::out_of_range); the capacity in whole pages fits in an Int32 (std::length_error).
    void SetNombreTotalElements(int32_t N) override {
        if (N < 0) throw std::out_of_range("Tableau : capacité négative (" + std::to_string(N) + ")");
        const int64_t pages = PagesPour(N, this->ElementsParPage);
        if (pages * this->ElementsParPage > std::numeric_limits<int32_t>::max())
            throw std::length_error("Tableau : capacité trop grande (" +
                                    std::to_string(pages * this->ElementsParPage) + ")");
        RedimensionnerPages(static_cast<size_t>(pages));
    }

    int32_t IndiceVersPlace(int32_t Indice) override {
        if (Pages.empty() || Indice < 0) return -1;
        for (size_t k = 0; k < Pages.size(); ++k) {
            const int32_t n = Pages[k]->GetNombreElements();
            if (Indice < n)
                return static_cast<int32_t>(k) * this->ElementsParPage + Pages[k]->IndiceVersPlace(Indice);
            Indice -= n;
        }
        return -1;
    }

    int32_t PlaceVersIndice(int32_t Place) override {
        if (Place < 0) return -1;
        const int32_t k = Place / this->ElementsParPage;
        if (k >= GetNombrePages()) return GetNombreElements() - 1;
        int32_t avant = 0;
        for (int32_t j = 0; j < k; ++j)
            avant += Pages[static_cast<size_t>(j)]->GetNombreElements();
        TPage& page = *Pages[static_cast<size_t>(k)];
        const int32_t capacitePage = page.GetNombreTotalElements();
        if (capacitePage == 0) return avant - 1;
        const int32_t local = std::min(Place % this->ElementsParPage, capacitePage - 1);
        return avant + page.PlaceVersIndice(local);
    }

    void AjusterTaille() override {
        size_t k = Pages.size();
        while (k > 0 && Pages[k - 1]->GetNombreElements() == 0)
            --k;
        RedimensionnerPages(k);
    }

    void ViderPlace(int32_t Place) override {
        TPage* page = PageDe(Place);
        if (page == nullptr) return;
        const int32_t local = Place % this->ElementsParPage;
        if (local < page->GetNombreTotalElements()) page->Effacer(local, true);
    }

    bool EstPlaceLibre(int32_t Place) override {
        TPage* page = PageDe(Place);
        return page == nullptr || page->EstPlaceLibre(Place % this->ElementsParPage);
    }

    int32_t PremierePlaceLibre() override {
        for (size_t k = 0; k < Pages.size(); ++k) {
            const int32_t local = LibreDansPage(*Pages[k], -1);
            if (local >= 0) return static_cast<int32_t>(k) * this->ElementsParPage + local;
        }
        return this->NombreTotalElements;
    }

    // From page Place div ElementsParPage at its local slot, then every later page from its start.
    int32_t PlaceLibreSuivante(int32_t Place) override {
        const int32_t capacite = this->NombreTotalElements;
        if (Place >= capacite - 1) return capacite;
        if (Place < -1) Place = -1;
        const int32_t epp = this->ElementsParPage;
        size_t k = Place < 0 ? 0 : static_cast<size_t>(Place / epp);
        int32_t local = Place < 0 ? -1 : Place % epp;
        for (; k < Pages.size(); ++k, local = -1) {
            const int32_t libre = LibreDansPage(*Pages[k], local);
            if (libre >= 0) return static_cast<int32_t>(k) * epp + libre;
        }
        return capacite;
    }

    T LirePlace(int32_t Place) override {
        if (Place < 0 || Place >= this->NombreTotalElements)
            throw std::out_of_range("Tableau : place " + std::to_string(Place) + " hors de la capacité " +
                                    std::to_string(this->NombreTotalElements));
        TPage& page = *Pages[static_cast<size_t>(Place / this->ElementsParPage)];
        const int32_t local = Place % this->ElementsParPage;
        if (local >= page.GetNombreTotalElements()) return M::ValeurVide();
        return page.LirePlace(local);
    }

    void EcrirePlace(const T& Valeur, int32_t Place) override {
        if (Place < 0)
            throw std::out_of_range("Tableau : écriture à la place négative " + std::to_string(Place));
        if (Place >= this->NombreTotalElements) {
            if (Place == std::numeric_limits<int32_t>::max())
                throw std::length_error("Tableau : capacité trop grande");
            const T valeur = Valeur;  // Valeur may be an element of this array
            SetNombreTotalElements(Place + 1);
            Pages[static_cast<size_t>(Place / this->ElementsParPage)]->EcrirePlace(
                valeur, Place % this->ElementsParPage);
            return;
        }
        Pages[static_cast<size_t>(Place / this->ElementsParPage)]->EcrirePlace(Valeur,
                                                                               Place % this->ElementsParPage);
    }

    // The header, the page count, then each page as an object.
    void Serialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) override {
        if (Formatter == nullptr) throw std::invalid_argument("Tableau : formatter absent");
        this->SerialiserEntete(*Formatter);
        Formatter->EcrireEntier(GetNombrePages());
        for (const auto& page : Pages)
            Formatter->EcrireObjet(page.get(), ClasseFormat);
    }

    // Reads the form above with its checks; see the header comment.
    void Deserialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) override {
        if (Formatter == nullptr) throw std::invalid_argument("Tableau : formatter absent");
        IFormatter& f = *Formatter;
        const detail::TEnteteArray entete = detail::LireEnteteArray(f);
        const int32_t epp = entete.ElementsParPage;
        const int32_t nombrePages = detail::LireEntierArray(f);
        const int64_t attendues = PagesPour(entete.NombreTotalElements, epp);
        if (nombrePages < 0 || nombrePages != attendues)
            detail::ErreurLectureArray("tableau paginé de " + std::to_string(nombrePages) +
                                       " pages pour une capacité de " +
                                       std::to_string(entete.NombreTotalElements));
        const int64_t restants = detail::OctetsRestantsArray(f);
        if (int64_t{nombrePages} * epp > std::numeric_limits<int32_t>::max() ||
            int64_t{nombrePages} * kOctetsMinimauxPage > restants)
            detail::ErreurLectureArray("tableau paginé de " + std::to_string(nombrePages) + " pages pour " +
                                       std::to_string(restants) + " octets restants");

        std::vector<std::unique_ptr<TPage>> lues;
        lues.reserve(static_cast<size_t>(nombrePages));
        try {
            for (int32_t k = 0; k < nombrePages; ++k)
                lues.push_back(LirePage(f, ClasseFormat, epp, k));
        } catch (...) {
            // The pages never release anything: the elements of the pages already read belong to this
            // reading, which destroys them (a failing page has destroyed its own).
            if constexpr (detail::ElementsLusPossedes<M>) {
                for (const auto& page : lues)
                    for (int32_t p = 0; p < page->GetNombreTotalElements(); ++p)
                        if (!page->EstPlaceLibre(p)) {
                            T valeur = page->LirePlace(p);
                            M::LibererLu(valeur);
                        }
            }
            throw;
        }

        if (!Pages.empty()) this->Vider();
        this->AppliquerEntete(entete);
        Pages = std::move(lues);
        this->NombreTotalElements = nombrePages * epp;
    }

  protected:
    int32_t DernierePlaceOccupee() override {
        for (size_t k = Pages.size(); k > 0; --k) {
            TPage& page = *Pages[k - 1];
            if (page.GetNombreElements() > 0)
                return static_cast<int32_t>(k - 1) * this->ElementsParPage +
                       page.IndiceVersPlace(page.GetNombreElements() - 1);
        }
        return -1;
    }

  private:
    // A page object on a stream takes at least the 7 bytes of "NIL".
    static constexpr int64_t kOctetsMinimauxPage = 7;

    static int64_t PagesPour(int32_t N, int32_t ElementsParPage_) {
        if (N <= 0) return 0;
        return (int64_t{N} + ElementsParPage_ - 1) / ElementsParPage_;
    }

    // The page of Place, or nullptr when Place lies outside the pages.
    TPage* PageDe(int32_t Place) const noexcept {
        if (Place < 0) return nullptr;
        return GetPage(Place / this->ElementsParPage);
    }

    // The lowest empty local slot of Page after Local, below ElementsParPage; -1 when none.
    int32_t LibreDansPage(TPage& Page, int32_t Local) {
        const int32_t debut = Local + 1;
        if (debut >= this->ElementsParPage) return -1;
        const int32_t capacitePage = Page.GetNombreTotalElements();
        if (debut >= capacitePage) return debut;
        const int32_t libre = Page.PlaceLibreSuivante(Local);
        if (libre < capacitePage) return libre;
        return capacitePage < this->ElementsParPage ? capacitePage : -1;
    }

    void RedimensionnerPages(size_t Nombre) {
        while (Pages.size() > Nombre)
            Pages.pop_back();
        while (Pages.size() < Nombre)
            Pages.push_back(M::CreerArray(this->ElementsParPage, true, false, false));
        this->NombreTotalElements = static_cast<int32_t>(Pages.size()) * this->ElementsParPage;
    }

    static std::unique_ptr<TPage> LirePage(IFormatter& f, TClasseFormat ClasseFormat, int32_t epp,
                                           int32_t k) {
        std::unique_ptr<TObject> objet(f.LireObjet(ClasseFormat, TPage::Classe()));
        if (objet == nullptr) detail::ErreurLectureArray("page " + std::to_string(k) + " absente");
        if (objet->ClassType() != TPage::Classe())
            detail::ErreurLectureArray("page " + std::to_string(k) + " de classe " +
                                       std::string(objet->ClassName()));
        std::unique_ptr<TPage> page(dynamic_cast<TPage*>(objet.release()));
        if (page->GetElementsParPage() != epp || page->GetNombreTotalElements() > epp ||
            page->GetLibererElements())
            detail::ErreurLectureArray("page " + std::to_string(k) + " incompatible avec son tableau");
        return page;
    }

    std::vector<std::unique_ptr<TPage>> Pages;
};
