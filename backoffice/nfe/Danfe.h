#pragma once

#include "common/fb/Value.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QWidget;

namespace dolvero {
class Relatorio;
}

namespace dolvero::retaguarda {

// What the DANFE shows of an NF-e, read from the XML stored in XMLNFE: a
// procNFe (the note with its authorisation) or the signed NFe alone. Names
// are those of the layout; amounts and quantities are the exact decimals of
// their text (never through double), empty when the XML has none.
struct ItemDanfe
{
    QString cProd;
    QString xProd;
    QString NCM;
    QString CST; // the origin and the CST ("000") or the CSOSN ("0102")
    QString CFOP;
    QString uCom;
    fb::Value qCom;
    fb::Value vUnCom;
    fb::Value vProd;
    fb::Value vDesc;
    fb::Value vBC;
    fb::Value vICMS;
    fb::Value pICMS;
};

struct ParteDanfe // the issuer, the recipient or the carrier
{
    QString xNome;
    QString xFant;
    QString documento; // the CNPJ or the CPF
    QString IE;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    QString xMun;
    QString UF;
    QString CEP;
    QString fone;
    QString email;
};

struct NotaDanfe
{
    QString chave; // the 44 characters of the access key
    QString natOp;
    QString serie;
    QString nNF;
    QString tpNF;  // "0" entry, "1" exit
    QString tpAmb; // "1" production, "2" homologation
    QString dhEmi; // as written ("2026-12-31T10:15:00-03:00")
    QString dhSaiEnt;
    ParteDanfe emitente;
    ParteDanfe destinatario;
    ParteDanfe transportador;
    QString modFrete;
    std::vector<ItemDanfe> itens;
    fb::Value vBC, vICMS, vBCST, vST, vProd, vFrete, vSeg, vDesc, vOutro, vIPI, vNF;
    QString infCpl;
    // The authorisation of a procNFe (empty for an NFe alone).
    QString nProt;
    QString dhRecbto;
};

// Reads the note of the XML; PrintingError, with the reason, when it is no
// XML or holds no NFe.
NotaDanfe leNotaDanfe(const QByteArray &xml);

// The DANFE on one A4 portrait sheet or more: the receipt stub, the issuer
// with the key in Code 128 and its digits, the nature of the operation and
// the authorisation protocol (number, date and time), the recipient, the
// taxes, the carrier, one line per item and the additional data. A note of
// the homologation environment says it has no fiscal value.
Relatorio relatorioDanfe(const NotaDanfe &nota);

// The DANFE of the stored XML in the report preview, from which it is
// printed or saved (modal, through DialogHost).
void visualizaDanfe(const QByteArray &xml, QWidget *parent = nullptr);

// The DANFE of several notes (a batch's) in one preview, each note's pages
// after the previous one's.
void visualizaDanfes(const std::vector<QByteArray> &xmls, QWidget *parent = nullptr);

// The DANFE of the stored XML as a PDF in memory (the mail's attachment).
QByteArray pdfDanfe(const QByteArray &xml);

} // namespace dolvero::retaguarda
