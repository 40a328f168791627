// Fuzz target of the modification orders the database server pushes: the sample base read into the replica
// (replique_fuzz.h), a list of orders applied to it as the client data module applies them
// (AppliquerOrdreModification, each under the writers' lock), then every answer of the web spaces composed
// from it. What must hold: no crash, no sanitizer report, no endless walk, whatever the orders.
//
// Input: orders one after the other, each a 16-bit little-endian length then that many bytes of the order's
// data (kind u8, table i32, article i32, network record); a length past the input takes what is left. Seeds:
// the sample's own rows as orders (each table's first two rows modified with their own record and created
// again under a new number, the second deleted), and an order that makes the first space's publication
// folder node 0.
//
// Built two ways, as the other fuzz targets: with libFuzzer, or with TV_FUZZ_DRIVER as a plain program with
// its own driver (fixed seed, bounded count and time), run by the tests.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/publication/replique_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const replique_fuzz::Octets& flux = replique_fuzz::FluxEchantillon();
    if (!replique_fuzz::Charger(flux.data(), flux.size())) std::abort();
    for (std::size_t p = 0; p + 2 <= size;) {
        const std::size_t longueur = std::min<std::size_t>(data[p] | (data[p + 1] << 8), size - p - 2);
        replique_fuzz::AppliquerOrdre(data + p + 2, static_cast<std::uint32_t>(longueur));
        p += 2 + longueur;
    }
    replique_fuzz::ComposerReponses();
    replique_fuzz::Nettoyer();
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include "clientserver/codec/protocole.h"
#include "clientserver/data/custom_net_donnee.h"
#include "clientserver/data/net_xi.h"
#include "dataengines/xi/xi.h"
#include "platform/fuzz_pilote.h"

namespace {

using replique_fuzz::Octets;

void AjouterOrdre(Octets& Entree, std::uint8_t Genre, std::int32_t Table, std::uint32_t Article,
                  const Octets& Enregistrement) {
    Octets o{Genre};
    for (std::uint32_t v : {static_cast<std::uint32_t>(Table), Article})
        for (int i = 0; i < 4; ++i)
            o.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    o.insert(o.end(), Enregistrement.begin(), Enregistrement.end());
    Entree.push_back(static_cast<std::uint8_t>(o.size()));
    Entree.push_back(static_cast<std::uint8_t>(o.size() >> 8));
    Entree.insert(Entree.end(), o.begin(), o.end());
}

std::vector<Octets> Graines() {
    const Octets& flux = replique_fuzz::FluxEchantillon();
    if (!replique_fuzz::Charger(flux.data(), flux.size())) std::abort();
    // The tables' orders in four seeds, and the damaged folder alone.
    std::vector<Octets> graines(5);
    TVelNetBase& base = replique_fuzz::Base();
    for (std::int32_t t = 0; t < static_cast<std::int32_t>(base.Tables.size()); ++t) {
        auto* table = dynamic_cast<TNetXi*>(base.GetDonnee(t));
        if (table == nullptr || table->Table() == nullptr) continue;
        Octets& entree = graines[static_cast<std::size_t>(t) % 4];
        int lignes = 0;
        for (bool ok = XiPremier(table->Table(), 0); ok; ok = XiSuivant(table->Table(), 0)) {
            Octets enregistrement(static_cast<std::size_t>(table->TailleArticle));
            if (table->SerialiserArticle(table->Ligne(), enregistrement.data(), GM_Modification) != nullptr)
                continue;
            std::uint32_t article = 0;
            std::memcpy(&article, table->Ligne(), 4);
            // The first space's folder of the publication settings (node 19) made node 0.
            if (t == kNumeroTablePublication && enregistrement[0] == 19 && enregistrement[1] == 0 &&
                enregistrement[2] == 0 && enregistrement[3] == 0) {
                Octets boucle = enregistrement;
                boucle[0] = 0;
                AjouterOrdre(graines[4], GM_Modification, t, article, boucle);
            }
            if (lignes >= 2) continue;
            AjouterOrdre(entree, GM_Modification, t, article, enregistrement);
            AjouterOrdre(entree, GM_Creation, t,
                         article + 1000 * static_cast<std::uint32_t>(table->TailleArticle), enregistrement);
            if (lignes == 1) AjouterOrdre(entree, GM_Suppression, t, article, {});
            ++lignes;
        }
    }
    std::erase_if(graines, [](const Octets& g) { return g.empty(); });
    replique_fuzz::Nettoyer();
    return graines;
}

}  // namespace

int main(int argc, char** argv) {
    TMutationFuzz mutation;
    mutation.Interessants = {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF};
    mutation.Speciale = CopierMorceauFuzz;
    mutation.TailleMax = 1 << 16;
    const TPiloteFuzz pilote{"replique_ordres_fuzz", Graines, MuteurFuzz(std::move(mutation)), 66, 256};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
