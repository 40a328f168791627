#include "i18n/entites_html.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "i18n/entites_html_par_defaut.h"

namespace {

// Every entity of the table, in code order.
std::vector<std::pair<std::uint32_t, std::string>> Contenu(TEntitesHtml& entites) {
    std::vector<std::pair<std::uint32_t, std::string>> contenu;
    std::uint32_t code = 0;
    TypeChaineCourte entite;
    for (bool encore = entites.PremiereAssociation(code, entite); encore;
         encore = entites.AssociationSuivante(code, entite))
        contenu.emplace_back(code, std::string(entite.Texte()));
    return contenu;
}

TEST(EntitesHtml, LesQuatreDeBalisageEtLes248DeHtml4) {
    TEntitesHtml entites;
    EXPECT_EQ(entites.ClassName(), "TEntitesHtml");
    EXPECT_TRUE(entites.InheritsFrom(TEntitesSgml::Classe()));
    const auto contenu = Contenu(entites);
    ASSERT_EQ(contenu.size(), 4 + TEntitesHtml::NombreEntitesHtml);
    EXPECT_EQ(TEntitesHtml::NombreEntitesHtml, 248u);

    std::set<std::string> noms;
    std::size_t latin1 = 0;
    for (const auto& [code, entite] : contenu) {
        // Each entity is "&" name ";" with a name of ASCII letters and digits, and reads back to its code.
        ASSERT_GE(entite.size(), 4u) << code;
        EXPECT_EQ(entite.front(), '&');
        EXPECT_EQ(entite.back(), ';');
        for (std::size_t i = 1; i + 1 < entite.size(); ++i)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(entite[i]))) << entite;
        std::uint32_t lu = 0;
        ASSERT_TRUE(entites.CodeEntite(entite, lu)) << entite;
        EXPECT_EQ(lu, code);
        noms.insert(entite);
        if (code >= 160 && code <= 255) ++latin1;
        EXPECT_TRUE(code <= 8364 || (code >= 8465 && code <= 9830)) << code;
    }
    EXPECT_EQ(noms.size(), contenu.size());
    EXPECT_EQ(latin1, 96u);
    EXPECT_EQ(contenu.front(), (std::pair<std::uint32_t, std::string>{34, "&quot;"}));
    EXPECT_EQ(contenu.back(), (std::pair<std::uint32_t, std::string>{9830, "&diams;"}));
}

TEST(EntitesHtml, EntitesDeChaqueJeu) {
    const TEntitesHtml entites;
    const std::pair<std::uint32_t, std::string_view> cas[] = {
        {38, "&amp;"},      {160, "&nbsp;"},   {169, "&copy;"},     {201, "&Eacute;"},   {233, "&eacute;"},
        {255, "&yuml;"},    {338, "&OElig;"},  {376, "&Yuml;"},     {402, "&fnof;"},     {710, "&circ;"},
        {913, "&Alpha;"},   {962, "&sigmaf;"}, {977, "&thetasym;"}, {8211, "&ndash;"},   {8230, "&hellip;"},
        {8364, "&euro;"},   {8465, "&image;"}, {8482, "&trade;"},   {8501, "&alefsym;"}, {8660, "&hArr;"},
        {8704, "&forall;"}, {8901, "&sdot;"},  {9001, "&lang;"},    {9674, "&loz;"},     {9830, "&diams;"}};
    for (const auto& [code, entite] : cas) {
        EXPECT_EQ(entites.EntiteCode(code), entite) << code;
        std::uint32_t lu = 0;
        EXPECT_TRUE(entites.CodeEntite(entite, lu));
        EXPECT_EQ(lu, code) << entite;
    }
    // Codes without a name in HTML 4.
    for (const std::uint32_t code : {39u, 128u, 159u, 256u, 930u, 8363u, 65535u})
        EXPECT_EQ(entites.EntiteCode(code), "") << code;
}

TEST(EntitesHtmlParDefaut, UneTablePartageeRecreeeApresLaFinalisation) {
    TEntitesHtml& premiere = EntitesHtmlParDefaut();
    EXPECT_EQ(&EntitesHtmlParDefaut(), &premiere);
    EXPECT_EQ(EntitesHtmlParDefaut().EntiteCode(8364), "&euro;");
    EXPECT_EQ(TEntitesHtmlParDefaut::Classe()->Parent, TClasseFinalisable::Classe());

    TEntitesHtmlParDefaut::Finaliser();
    TEntitesHtmlParDefaut::Finaliser();  // nothing left to free
    EXPECT_EQ(EntitesHtmlParDefaut().EntiteCode(233), "&eacute;");
}

TEST(EntitesHtmlParDefaut, PremiersAppelsSimultanesDonnentLaMemeTable) {
    TEntitesHtmlParDefaut::Finaliser();
    constexpr int kFils = 8;
    std::vector<const TEntitesHtml*> vues(kFils, nullptr);
    std::vector<std::string> relus(kFils);
    std::vector<std::thread> fils;
    for (int i = 0; i < kFils; ++i)
        fils.emplace_back([&, i] {
            const TEntitesHtml& entites = EntitesHtmlParDefaut();
            vues[i] = &entites;
            for (int n = 0; n < 200; ++n)
                relus[i] = entites.EntitesNommeesEnNumeriques(std::string_view("&eacute;&lt;&euro;"));
        });
    for (std::thread& f : fils)
        f.join();
    for (int i = 0; i < kFils; ++i) {
        EXPECT_EQ(vues[i], vues[0]);
        EXPECT_EQ(relus[i], "&#233;&#60;&#8364;");
    }
}

}  // namespace
