#include "webserver/crypto/chiffre_blocs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/code_page_erreur.h"

namespace {

// Made with OpenSSL's command line: openssl enc -aes-128-ecb -nopad -K <md5 of "cle"> on the block.
constexpr const char* kBloc = "0123456789ABCDEF";
constexpr const char* kBlocChiffre = "2698656FCBCEB7B97A94F65FDB910C8A";

TEST(ChiffreBlocs, BlocConnu) {
    EXPECT_EQ(ChiffrerBlocHexa("cle", kBloc), kBlocChiffre);
    EXPECT_EQ(DechiffrerBlocHexa("cle", kBlocChiffre), "30313233343536373839414243444546");
    EXPECT_EQ(DechiffrerBlocHexa("cle", "2698656fcbceb7b97a94f65fdb910c8a"),
              "30313233343536373839414243444546");
}

TEST(ChiffreBlocs, BlocCourtCompleteDeZerosEtBlocDechiffreDeLongueurFausse) {
    EXPECT_EQ(ChiffrerBlocHexa("k", "abc"), ChiffrerBlocHexa("k", "abc0000000000000"));
    EXPECT_EQ(ChiffrerBlocHexa("k", ""), ChiffrerBlocHexa("k", "0000000000000000"));
    EXPECT_EQ(ChiffrerBlocHexa("k", "0123456789ABCDEFxyz"), ChiffrerBlocHexa("k", kBloc));
    EXPECT_THROW(DechiffrerBlocHexa("cle", "2698656F"), EConvertError);
    EXPECT_THROW(DechiffrerBlocHexa("cle", "2698656FCBCEB7B97A94F65FDB910CXX"), EConvertError);
}

// Each thread keeps the last key and the key schedule of each direction: alternating keys and directions
// must never reuse the wrong one.
TEST(ChiffreBlocs, ClesEtSensAlternes) {
    for (int tour = 0; tour < 3; ++tour) {
        EXPECT_EQ(ChiffrerBlocHexa("cle", kBloc), kBlocChiffre);
        EXPECT_NE(ChiffrerBlocHexa("cl", kBloc), kBlocChiffre);
        EXPECT_EQ(DechiffrerBlocHexa("cle", kBlocChiffre), "30313233343536373839414243444546");
        EXPECT_NE(DechiffrerBlocHexa("cle2", kBlocChiffre), "30313233343536373839414243444546");
        EXPECT_EQ(ChiffrerBlocHexa("cle", kBloc), kBlocChiffre);
        EXPECT_EQ(DechiffrerBlocHexa("cle", kBlocChiffre), "30313233343536373839414243444546");
    }
}

// More keys than the per-thread caches hold, used in turns: every block comes out as with a fresh key.
TEST(ChiffreBlocs, ClesPlusNombreusesQueLesEntreesRetenues) {
    std::vector<std::string> chiffres;
    for (int i = 0; i < 300; ++i)
        chiffres.push_back(ChiffrerBlocHexa("cle" + std::to_string(i), kBloc));
    EXPECT_EQ(chiffres[0], ChiffrerBlocHexa("cle0", kBloc));
    for (int tour = 0; tour < 2; ++tour)
        for (int i = 299; i >= 0; i -= 7) {
            const std::string cle = "cle" + std::to_string(i);
            EXPECT_EQ(ChiffrerBlocHexa(cle, kBloc), chiffres[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(DechiffrerBlocHexa(cle, chiffres[static_cast<std::size_t>(i)]),
                      "30313233343536373839414243444546")
                << i;
        }
    EXPECT_EQ(ChiffrerBlocHexa("cle", kBloc), kBlocChiffre);
}

TEST(ChiffreBlocs, ChainesParBlocsIndependants) {
    // ECB: the same block gives the same digits wherever it stands.
    const std::string deux = ChiffrerChaineHexa(std::string(kBloc) + kBloc, "cle");
    EXPECT_EQ(deux, std::string(kBlocChiffre) + kBlocChiffre);
    EXPECT_EQ(ChiffrerChaineHexa("", "cle"), "");
    EXPECT_EQ(ChiffrerChaineHexa("abc", "k"), ChiffrerBlocHexa("k", "abc"));
    EXPECT_EQ(DechiffrerChaineHexa(deux, "cle"), std::string(kBloc) + kBloc);
    const std::string octets("\x00\xFF#\x01 tout octet passe\x80", 22);
    EXPECT_EQ(DechiffrerChaineHexa(ChiffrerChaineHexa(octets, ""), ""), octets + "0000000000");
}

TEST(ChiffreBlocs, DechiffrementRefuseLesLongueursHorsBlocs) {
    EXPECT_EQ(DechiffrerChaineHexa(std::string(kBlocChiffre).substr(0, 30), "cle"), "");
    EXPECT_EQ(DechiffrerChaineHexa(std::string(kBlocChiffre) + "00", "cle"), "");
    EXPECT_EQ(DechiffrerChaineHexa("", "cle"), "");
    EXPECT_THROW(DechiffrerChaineHexa(std::string(31, '0') + "G", "cle"), EConvertError);
}

}  // namespace
