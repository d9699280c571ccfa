/*
 * Writes the text of an NF-e from a handful of settable fields, with its amounts and key agreeing
 * with each other. chave builds the 43 digits and chaveComDigito adds the last; xml uses that key
 * for the Id, the cDV and the protocol's chNFe, and derives the totals from the number of items.
 * Field texts go in unescaped, so they must already be fit for XML. Set the fields before calling
 * xml, since it reads them at each call.
 */
#pragma once

// The XML of an NF-e as XMLNFE stores it, for the DANFE, the mail and the
// maintenance form: a note of layout 4.00 of a shop in São Paulo to a
// customer, with its authorisation (procNFe) or without (the NFe alone).

#include <QString>
#include <QStringList>

namespace dolvero::test {

// The key's check digit: modulus 11 over the 43 characters, weights 2 to 9
// from the right, a rest of 0 or 1 giving 0.
inline QString chaveComDigito(const QString &sem)
{
    // For the default note the weighted sum of the 43 digits is 648; 648 mod 11 is 10, so the
    // digit is 1. The subtraction of '0' below takes digits only.
    int soma = 0;
    int peso = 2;
    for (qsizetype i = sem.size() - 1; i >= 0; --i) {
        soma += (sem[i].unicode() - u'0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Without the special case a rest of 0 or 1 would append 11 or 10, two characters, and the key
    // would have 45.
    return sem + QString::number(resto < 2 ? 0 : 11 - resto);
}

struct NotaXmlTeste
{
    int nNF = 42;
    QString cnpjEmitente = QStringLiteral("12345678000195");
    QString destinatario = QStringLiteral("MARIA DA SILVA");
    QString cpfDestinatario = QStringLiteral("12345678909");
    // Empty drops the whole email element from the XML.
    QString email = QStringLiteral("maria@exemplo.com.br");
    QString infCpl = QStringLiteral("Pedido 7781. Entregar na portaria.");
    int itens = 2;
    // With the authorisation: a procNFe with this protocol.
    QString protocolo = QStringLiteral("135260000012345");
    QString dhRecbto = QStringLiteral("2026-12-31T10:15:30-03:00");

    QString chave() const
    {
        // 6 + 14 + 5 + 9 + 1 + 8 = 43 characters, so cnpjEmitente must have 14 digits and nNF at
        // most nine; 42 becomes 000000042. The prefix and the closing 12345678 repeat what xml
        // writes as cUF, the month of dhEmi and cNF, so a change there has to be made here too.
        return chaveComDigito(QStringLiteral("352612") + cnpjEmitente + QStringLiteral("55001")
                              + QString::number(nNF).rightJustified(9, u'0') + QStringLiteral("1")
                              + QStringLiteral("12345678"));
    }

    QByteArray xml() const
    {
        QString det;
        // Each item is 2 x 8.50 = 17.00 less 1.00, a base of 16.00, and 18% of it is 2.88. The
        // second arg pads the number to five places: item 1 has the code 7891000100001.
        for (int i = 1; i <= itens; ++i)
            det += QStringLiteral(
                       "<det nItem=\"%1\"><prod><cProd>78910001%2</cProd><cEAN>SEM GTIN</cEAN>"
                       "<xProd>DIPIRONA 500MG 10 COMP ITEM %1</xProd><NCM>30049099</NCM><CFOP>5102</CFOP>"
                       "<uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>8.5000000000</vUnCom><vProd>17.00</vProd>"
                       "<cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>2.0000</qTrib>"
                       "<vUnTrib>8.5000000000</vUnTrib><vDesc>1.00</vDesc><indTot>1</indTot></prod>"
                       "<imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>16.00</vBC>"
                       "<pICMS>18.00</pICMS><vICMS>2.88</vICMS></ICMS00></ICMS>"
                       "<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS>"
                       "</imposto></det>")
                       .arg(i)
                       .arg(i, 5, 10, QLatin1Char('0'));
        // Serves vBC, vNF and vPag alike: 16.00 an item, so 32.00 for two.
        const QString total = QString::number(16 * itens) + QStringLiteral(".00");
        // The first arg call fills %1 to %9 in one pass, the second %10 to %13 over the text
        // already filled, so a field must not hold a percent sign with a number. vICMS is counted
        // in centavos: two items give 576, written 5.76, with the remainder padded to two digits.
        // vProd of 34.00 less vDesc of 2.00 is the 32.00 of vNF.
        const QString nfe =
            QStringLiteral(
                "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe%1\">"
                "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA AO CONSUMIDOR</natOp><mod>55</mod><serie>1</serie>"
                "<nNF>%2</nNF><dhEmi>2026-12-31T09:40:00-03:00</dhEmi><dhSaiEnt>2026-12-31T09:40:00-03:00</dhSaiEnt>"
                "<tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis>"
                "<cDV>%3</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres>"
                "<procEmi>0</procEmi><verProc>Ortiven</verProc></ide>"
                "<emit><CNPJ>%4</CNPJ><xNome>DROGARIA SAO JOAO LTDA</xNome><xFant>DROGARIA SAO JOAO</xFant>"
                "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
                "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01010000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais>"
                "<fone>1133334444</fone></enderEmit><IE>111222333444</IE><CRT>3</CRT></emit>"
                "<dest><CPF>%5</CPF><xNome>%6</xNome><enderDest><xLgr>AV. PAULISTA</xLgr><nro>1000</nro>"
                "<xCpl>APTO 12</xCpl><xBairro>BELA VISTA</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>"
                "<UF>SP</UF><CEP>01310100</CEP><cPais>1058</cPais><xPais>BRASIL</xPais><fone>11999998888</fone>"
                "</enderDest><indIEDest>9</indIEDest>%7</dest>%8"
                "<total><ICMSTot><vBC>%9</vBC><vICMS>%10</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
                "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet>"
                "<vProd>%11</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>%12</vDesc><vII>0.00</vII>"
                "<vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS>"
                "<vOutro>0.00</vOutro><vNF>%9</vNF></ICMSTot></total>"
                "<transp><modFrete>9</modFrete></transp>"
                "<pag><detPag><indPag>0</indPag><tPag>01</tPag><vPag>%9</vPag></detPag></pag>"
                "<infAdic><infCpl>%13</infCpl></infAdic></infNFe></NFe>")
                .arg(chave(), QString::number(nNF), chave().right(1), cnpjEmitente, cpfDestinatario,
                     destinatario, email.isEmpty() ? QString() : QStringLiteral("<email>%1</email>").arg(email), det,
                     total)
                .arg(QStringLiteral("%1.%2").arg(288 * itens / 100).arg(288 * itens % 100, 2, 10, QLatin1Char('0')),
                     QString::number(17 * itens) + QStringLiteral(".00"),
                     QString::number(itens) + QStringLiteral(".00"), infCpl);
        // The declaration is put on here and not in nfe, because in a procNFe it has to come
        // before the outer element.
        if (protocolo.isEmpty())
            return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + nfe).toUtf8();
        // The arg call applies to the last literal only, so nothing in nfe is searched for places
        // again.
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                               "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">")
                + nfe
                + QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                                 "<chNFe>%1</chNFe><dhRecbto>%2</dhRecbto><nProt>%3</nProt>"
                                 "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal><cStat>100</cStat>"
                                 "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>")
                      .arg(chave(), dhRecbto, protocolo))
            .toUtf8();
    }
};

} // namespace dolvero::test
