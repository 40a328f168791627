<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- Shows a resource export (ETUDIANT rows) as a table; the last column links each row to its direct
     timetable page (a relative "krn?" link written by the server; any other value is shown as text). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="ISO-8859-1" indent="yes" doctype-system="about:legacy-compat"/>

  <xsl:template match="/">
    <html lang="fr">
      <head>
        <title>&#201;tudiants</title>
        <style type="text/css">
          body { font-family: Verdana, Arial, sans-serif; font-size: 12px; margin: 8px; }
          h1 { font-size: 15px; }
          table { border-collapse: collapse; }
          th, td { border: 1px solid #A0A0A0; padding: 2px 6px; text-align: left; }
          th { background-color: #E4E4E4; }
          tr.impair td { background-color: #F6F6F6; }
        </style>
      </head>
      <body>
        <h1>&#201;tudiants (<xsl:value-of select="count(/LISTE/ETUDIANT)"/>)</h1>
        <table>
          <tr>
            <th>Nom</th>
            <th>Pr&#233;nom</th>
            <th>Date&#160;de&#160;naissance</th>
            <th>Emploi du temps</th>
          </tr>
          <xsl:apply-templates select="/LISTE/ETUDIANT"/>
        </table>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="ETUDIANT">
    <tr>
      <xsl:if test="position() mod 2 = 0">
        <xsl:attribute name="class">impair</xsl:attribute>
      </xsl:if>
      <td><xsl:value-of select="NOM"/></td>
      <td><xsl:value-of select="PRENOM"/></td>
      <td><xsl:value-of select="DATENAISSANCE"/></td>
      <td>
        <xsl:call-template name="lien">
          <xsl:with-param name="cible" select="IDENTIFIANTTORVENDALIQUE"/>
        </xsl:call-template>
      </td>
    </tr>
  </xsl:template>

  <xsl:template name="lien">
    <xsl:param name="cible"/>
    <xsl:choose>
      <xsl:when test="starts-with($cible, 'krn?')">
        <a href="{$cible}">
          <xsl:choose>
            <xsl:when test="contains($cible, 'genre=LISTEETUDIANT')">Liste des &#233;tudiants</xsl:when>
            <xsl:otherwise>Emploi du temps</xsl:otherwise>
          </xsl:choose>
        </a>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$cible"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
