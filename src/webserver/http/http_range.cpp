/*
 * Parses a Range header value into ranges with 32-bit bounds. It can then judge whether a
 * satisfiable set overlaps or exceeds the document, and build a read-only stream serving the
 * chosen bytes. Amplifiees and CreateRangeStream both turn each range into a half-open span
 * [start, end) by the same rules, so they agree on what is unsatisfiable. CreateRangeStream lays
 * the spans out as consecutive parts with running offsets, adding part headers and a closing
 * boundary when there are several ranges. Read finds the part under its position by binary search,
 * then copies text or seeks into the document.
 */
#include "webserver/http/http_range.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "foundation/text/rogner.h"
#include "platform/streams/flux_erreurs.h"
#include "webserver/http/outils_http.h"

namespace {

// An optional sign and decimal digits that fit in 32 bits.
bool LireEntier32(std::string_view texte, std::int32_t& valeur) {
    // Only one leading '+' is dropped here; a '-' is left to from_chars, which reads it as a sign,
    // so "3--5" gives RangeTo -5.
    if (!texte.empty() && texte.front() == '+') texte.remove_prefix(1);
    if (texte.empty()) return false;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    // Fails on overflow (2147483648) and on any trailing character, so "12x" is rejected rather
    // than read as 12.
    return erreur == std::errc{} && fin == texte.data() + texte.size();
}

}  // namespace

std::string THttpRange::GetContentRangeString(std::int64_t TailleComplete) const {
    const std::string n = std::to_string(TailleComplete);
    const std::string dernier = std::to_string(TailleComplete - 1);
    // Suffix of k bytes: with k = 100 and N = 1000 the text is "900-999/1000".
    if (RangeFrom == -1) return std::to_string(TailleComplete - RangeTo) + "-" + dernier + "/" + n;
    if (RangeTo == -1) return std::to_string(RangeFrom) + "-" + dernier + "/" + n;
    return std::to_string(RangeFrom) + "-" + std::to_string(RangeTo) + "/" + n;
}

void THttpRangeList::InitFromString(std::string_view Valeur) {
    Items.clear();
    // The unit is skipped by position, never compared: "xxxxxx0-1" reads as 0-1, and a value of
    // six characters or fewer leaves an empty rest.
    std::string_view reste = RognerBlancs(Valeur.substr(std::min<std::size_t>(6, Valeur.size())));
    while (true) {
        const std::size_t virgule = reste.find(',');
        const std::string_view morceau = RognerBlancs(reste.substr(0, virgule));
        const std::size_t tiret = morceau.find('-');
        if (tiret != std::string_view::npos) {
            const std::string_view a = RognerBlancs(morceau.substr(0, tiret));
            const std::string_view b = RognerBlancs(morceau.substr(tiret + 1));
            THttpRange range;
            // Each side that is present must parse; one failing drops only this piece, and the
            // following pieces are still read.
            const bool valide = (a.empty() || LireEntier32(a, range.RangeFrom)) &&
                                (b.empty() || LireEntier32(b, range.RangeTo));
            // A lone "-" names no bytes and is dropped.
            if (valide && !(a.empty() && b.empty())) {
                if (a.empty()) range.RangeFrom = -1;
                if (b.empty()) range.RangeTo = -1;
                Items.push_back(range);
            }
        }
        if (virgule == std::string_view::npos) break;
        reste.remove_prefix(virgule + 1);
    }
    // The cap is applied after parsing, so nine valid ranges leave the list empty and the whole
    // document is served.
    if (Items.size() > kMaxRanges) Items.clear();
}

bool THttpRangeList::Amplifiees(std::int64_t TailleDocument) const {
    const std::int64_t n = TailleDocument;
    std::vector<std::pair<std::int64_t, std::int64_t>> etendues;
    std::int64_t total = 0;
    for (const THttpRange& range : Items) {
        std::int64_t debut = range.RangeFrom;
        // Widened before the +1 so that RangeTo = 2147483647 cannot overflow.
        std::int64_t fin = range.RangeTo == -1 ? n : std::int64_t{range.RangeTo} + 1;
        // A suffix with k <= 0 keeps debut at -1, which the check below rejects.
        if (range.RangeFrom == -1 && range.RangeTo > 0) {
            debut = n - range.RangeTo;
            fin = n;
        }
        // One unsatisfiable range makes the answer false even when the others would amplify,
        // because that request is answered with a 416.
        if (debut < 0 || debut > n || fin > n || debut >= fin) return false;
        total += fin - debut;
        etendues.emplace_back(debut, fin);
    }
    // For example 0-999,0-0 on 1000 bytes sums to 1001.
    if (total > n) return true;
    std::sort(etendues.begin(), etendues.end());
    // Once sorted by start, any overlap shows between neighbours: if no span starts before its
    // predecessor's end, each start is at or after every earlier end.
    for (std::size_t i = 1; i < etendues.size(); ++i)
        if (etendues[i].first < etendues[i - 1].second) return true;
    return false;
}

std::unique_ptr<THttpRangeStream> THttpRangeList::CreateRangeStream(
    std::unique_ptr<plateforme::TStream>& Document, std::string_view ContentType,
    std::int64_t TailleDocument) const {
    const std::int64_t n = TailleDocument;
    // With a single range the body is its bytes alone, with no part header or boundary.
    const bool plusieurs = Items.size() > 1;
    std::vector<THttpPartStream> parts;
    std::int64_t decalage = 0;
    // Each offset is the sum of the sizes before it, so the parts tile [0, total) with no gap, as
    // Read's binary search requires.
    auto ajouter = [&](THttpPartStream part) {
        part.Taille = part.DuDocument ? part.Fin - part.Debut : static_cast<std::int64_t>(part.Texte.size());
        part.Decalage = decalage;
        decalage += part.Taille;
        parts.push_back(std::move(part));
    };
    for (std::size_t i = 0; i < Items.size(); ++i) {
        const THttpRange& range = Items[i];
        if (plusieurs) {
            THttpPartStream entete;
            // The CRLF that ends the previous part's bytes is written as the start of the next
            // header, which is why the first header has none.
            entete.Texte = std::string(i > 0 ? "\r\n" : "") + "--" + std::string(kHttpBoundary) +
                           "\r\nContent-Type: " + std::string(ContentType) + "\r\nContent-Range: bytes " +
                           range.GetContentRangeString(n) + "\r\n\r\n";
            ajouter(std::move(entete));
        }
        THttpPartStream donnees;
        donnees.DuDocument = true;
        if (range.RangeFrom == -1 && range.RangeTo > 0) {
            donnees.Debut = n - range.RangeTo;
            donnees.Fin = n;
        } else {
            donnees.Debut = range.RangeFrom;
            donnees.Fin = range.RangeTo == -1 ? n : std::int64_t{range.RangeTo} + 1;
        }
        // Returning here leaves Document with the caller: it is moved only at the end, after every
        // range has passed.
        if (donnees.Debut < 0 || donnees.Debut > n || donnees.Fin > n || donnees.Debut >= donnees.Fin)
            return nullptr;
        ajouter(std::move(donnees));
    }
    if (plusieurs) {
        THttpPartStream fin;
        fin.Texte = "\r\n--" + std::string(kHttpBoundary) + "--\r\n\r\n";
        ajouter(std::move(fin));
    }
    // For "bytes=2-4,-3" on 20 bytes the parts are header, [2,5), header, [17,20), closing; an
    // empty list gives no parts and size 0.
    return std::make_unique<THttpRangeStream>(std::move(Document), std::move(parts));
}

THttpRangeStream::THttpRangeStream(std::unique_ptr<plateforme::TStream> Document,
                                   std::vector<THttpPartStream> Parts)
    : document_(std::move(Document)), parts_(std::move(Parts)) {
    for (const THttpPartStream& part : parts_)
        taille_ += part.Taille;
}

std::int64_t THttpRangeStream::Read(void* buffer, std::int64_t count) {
    VerifierNombre(count);
    auto* sortie = static_cast<char*>(buffer);
    std::int64_t lus = 0;
    // The first part that ends after the position.
    auto part =
        std::upper_bound(parts_.begin(), parts_.end(), position_,
                         [](std::int64_t p, const THttpPartStream& x) { return p < x.Decalage + x.Taille; });
    // A position at or past the end finds no part, so the read returns 0.
    for (; part != parts_.end() && lus < count; ++part) {
        // Only the first part found can be entered midway; after it, position_ equals the next
        // part's offset and dansPart is 0.
        const std::int64_t dansPart = position_ - part->Decalage;
        const std::int64_t aLire = std::min(count - lus, part->Taille - dansPart);
        if (aLire <= 0) continue;
        std::int64_t obtenus = 0;
        if (part->DuDocument) {
            // The document is shared by all data parts, so every read seeks to an absolute offset
            // instead of relying on where the last read stopped.
            document_->Seek(part->Debut + dansPart, plateforme::soBeginning);
            obtenus = document_->Read(sortie + lus, aLire);
        } else {
            std::memcpy(sortie + lus, part->Texte.data() + dansPart, static_cast<std::size_t>(aLire));
            obtenus = aLire;
        }
        lus += obtenus;
        position_ += obtenus;
        // A short document read ends the call so that position_ counts only bytes delivered and
        // the next call resumes there.
        if (obtenus < aLire) break;
    }
    return lus;
}

std::int64_t THttpRangeStream::Write(const void*, std::int64_t) {
    throw plateforme::EStreamError("Stream is readonly");
}

std::int64_t THttpRangeStream::Seek(std::int64_t offset, plateforme::TSeekOrigin origin) {
    position_ = CalculerPosition(offset, origin, position_, taille_);
    return position_;
}
